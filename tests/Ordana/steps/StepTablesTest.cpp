#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "Ordana/engine/StepFactory.h"

namespace {

// Flipped when the last step family lands: from then on a page or action row without a class
// fails the build's tests instead of being listed.
constexpr bool kFailOnUnbuiltRows = false;

// Every page and action row of the type table is registered by at most one family row, and the
// factory accepts every linked table; the rows no family registers yet are listed.
TEST(StepTables, EveryRowRegisteredAtMostOnce) {
  std::map<std::string_view, std::vector<std::string_view>> families;  // class -> families naming it
  for (const StepFamily* family : RegisteredStepFamilies())
    for (const StepRow& row : family->rows) families[row.className].push_back(family->name);
  for (const auto& [className, names] : families) {
    EXPECT_TRUE(StepFactory::CodeOfClass(className).has_value()) << className << " is not in the type table";
    EXPECT_EQ(names.size(), 1u) << className << " is registered by " << names.size() << " rows";
  }

  StepServices services;
  StepFactory factory(services);
  ASSERT_NO_THROW(factory.RegisterLinkedFamilies());

  std::string unbuilt;
  int unbuiltCount = 0;
  const auto& table = StepTypeTable();
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (table[code].kind == StepKind::None) continue;
    EXPECT_EQ(factory.IsRegistered(static_cast<uint16_t>(code)), families.count(table[code].className) == 1)
        << code;
    if (factory.IsRegistered(static_cast<uint16_t>(code))) continue;
    ++unbuiltCount;
    unbuilt += "  " + std::to_string(code) + " " + std::string(table[code].typeName) + " " +
               std::string(table[code].className) + "\n";
  }
  std::cout << "Step types without a class yet: " << unbuiltCount << "\n" << unbuilt;
  if (kFailOnUnbuiltRows) {
    EXPECT_EQ(unbuiltCount, 0);
  }
}

}  // namespace
