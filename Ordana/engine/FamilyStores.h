#pragma once
// The stores a step family keeps for the whole run (the powerline key file, the SIP account
// file, the port-forwarding lists ...), made by the family's own store maker when the program is
// built (StepFamily::makeStores) and kept in the step context by the family's name, so the
// engine and the shell never name a family's classes. A family derives its stores from
// FamilyStores and names its family in kFamily:
//
//     struct PowerlineStores : FamilyStores {
//       static constexpr std::string_view kFamily = "powerline";
//       TXMLPW XmlPw;
//     };
//
// and its steps reach them through TStep::FamilyStoresOf<PowerlineStores>().

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FamilyStores {
 public:
  virtual ~FamilyStores() = default;
};

// A family's stores asked for but not made (no maker ran for the family, or it made another
// class).
class FamilyStoresMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stores of every family that keeps some, by family name, in the order they were made; they
// go in the reverse order.
class FamilyStoreSet {
 public:
  FamilyStoreSet() = default;
  FamilyStoreSet(const FamilyStoreSet&) = delete;
  FamilyStoreSet& operator=(const FamilyStoreSet&) = delete;
  ~FamilyStoreSet();

  // Keeps the family's stores; a family's earlier stores go first. Null: the family keeps none.
  void Keep(std::string_view family, std::unique_ptr<FamilyStores> stores);
  // The stores the family keeps, or null.
  FamilyStores* Find(std::string_view family) const;
  // The stores of Stores::kFamily as that class; throws FamilyStoresMissing naming the family
  // when it keeps none or keeps another class.
  template <class Stores>
  Stores& Of() const {
    auto* stores = dynamic_cast<Stores*>(Find(Stores::kFamily));
    if (!stores) Missing(Stores::kFamily);
    return *stores;
  }
  // Lets every family's stores go, the last made first.
  void Clear();

 private:
  [[noreturn]] static void Missing(std::string_view family);

  std::vector<std::pair<std::string, std::unique_ptr<FamilyStores>>> stores_;
};
