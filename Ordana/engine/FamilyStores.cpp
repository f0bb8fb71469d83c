/*
 * Keeps each step family's stores under its family name, at most one object per family, in the
 * order they were kept. Lookup is a linear scan by name. Destruction and Clear release the stores
 * last kept first.
 */
#include "Ordana/engine/FamilyStores.h"

// Clear releases the stores in reverse order; the vector's own destructor does not promise any
// order.
FamilyStoreSet::~FamilyStoreSet() { Clear(); }

void FamilyStoreSet::Keep(std::string_view family, std::unique_ptr<FamilyStores> stores) {
  // An earlier entry for the family is destroyed first, so the replacement moves to the end of the
  // order.
  for (auto it = stores_.begin(); it != stores_.end(); ++it) {
    if (it->first != family) continue;
    stores_.erase(it);
    break;
  }
  // Null stores only remove the family's earlier entry.
  if (stores) stores_.emplace_back(std::string(family), std::move(stores));
}

FamilyStores* FamilyStoreSet::Find(std::string_view family) const {
  for (const auto& [name, stores] : stores_)
    if (name == family) return stores.get();
  return nullptr;
}

// pop_back destroys the stores last kept first.
void FamilyStoreSet::Clear() {
  while (!stores_.empty()) stores_.pop_back();
}

void FamilyStoreSet::Missing(std::string_view family) {
  throw FamilyStoresMissing("the stores of the " + std::string(family) +
                            " step family are not set up");
}
