/*
 * Keeps a locked, process-wide map from entry id to secret texts. Each Entry takes a new id when
 * built, fills its slot through Set and erases the slot when destroyed. A moved-from Entry holds
 * id 0 and owns no slot. Collect copies every slot's texts for the log under the same mutex.
 */
#include "Ordana/engine/LogSecrets.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// The log is written from worker threads too, while owners change their texts.
std::mutex& ListMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::uint64_t, std::vector<std::string>>& List() {
  static std::map<std::uint64_t, std::vector<std::string>> list;
  return list;
}

}  // namespace

LogSecrets::Entry::Entry() {
  // Ids only grow and are never reused, so iterating the ordered map visits the oldest entry
  // first.
  static std::uint64_t lastId = 0;
  std::lock_guard lock(ListMutex());
  id_ = ++lastId;
  // Creates an empty slot, so the entry is listed even before Set.
  List()[id_];
}

LogSecrets::Entry::~Entry() {
  // A moved-from entry owns no slot and must not erase one.
  if (id_ == 0) return;
  std::lock_guard lock(ListMutex());
  List().erase(id_);
}

LogSecrets::Entry::Entry(Entry&& other) noexcept : id_(other.id_) { other.id_ = 0; }

LogSecrets::Entry& LogSecrets::Entry::operator=(Entry&& other) noexcept {
  if (this != &other) {
    // old takes this entry's former id, and its destructor erases that slot when the block ends.
    Entry old(std::move(*this));
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void LogSecrets::Entry::Set(std::vector<std::string> texts) {
  // Empty strings are dropped so that no empty text ever reaches the cutting.
  texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
  std::lock_guard lock(ListMutex());
  // Set on a moved-from entry, which has id 0, does nothing.
  if (id_ != 0) List()[id_] = std::move(texts);
}

void LogSecrets::Collect(std::vector<std::string>& secrets) {
  std::lock_guard lock(ListMutex());
  // The texts are appended; secrets is not cleared first.
  for (const auto& [id, texts] : List()) secrets.insert(secrets.end(), texts.begin(), texts.end());
}
