#pragma once
// The list shape the port-forwarding catalogues share: an owned list of shared records and one
// cursor (First, Next, Eof, Current). One cursor per list, so walks of one list never nest.
// Records are shared because a rule refers to a host and a service of the other lists.

#include "Ordana/engine/TextCase.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The lists compare service names and MAC addresses in upper case (Cyrillic names included).
inline bool EqualInUpperCase(const std::string& a, const std::string& b) {
  return CaptionUpper(a) == CaptionUpper(b);
}

template <class T>
class CursorList {
 public:
  int GetCount() const { return static_cast<int>(items_.size()); }
  // Throws std::out_of_range for an index outside the list.
  const std::shared_ptr<T>& Items(int index) const {
    return items_.at(static_cast<std::size_t>(index));
  }
  void Add(std::shared_ptr<T> item) { items_.push_back(std::move(item)); }
  void Clear() {
    items_.clear();
    cursor_ = 0;
  }

  // Removes every record pred holds for; the cursor goes back to the first record. The number
  // removed.
  template <class Pred>
  int RemoveIf(Pred pred) {
    const auto removed =
        std::erase_if(items_, [&](const std::shared_ptr<T>& item) { return pred(*item); });
    cursor_ = 0;
    return static_cast<int>(removed);
  }

  void First() {
    if (!items_.empty()) cursor_ = 0;
  }
  void Next() { ++cursor_; }
  bool Eof() const { return cursor_ < 0 || cursor_ >= GetCount(); }
  // The record under the cursor; null at Eof.
  std::shared_ptr<T> Current() const {
    return Eof() ? nullptr : items_[static_cast<std::size_t>(cursor_)];
  }

 protected:
  std::vector<std::shared_ptr<T>> items_;
  int cursor_ = 0;
};
