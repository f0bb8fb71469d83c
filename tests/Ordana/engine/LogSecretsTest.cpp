/*
 * Tests that LogSecrets::Collect lists the non-empty texts of each Entry alive now, and that
 * moving an Entry carries its texts to the new owner.
 */
#include "Ordana/engine/LogSecrets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Lists the texts of all live entries and looks for an exact match.
bool Listed(const std::string& text) {
  std::vector<std::string> secrets;
  LogSecrets::Collect(secrets);
  return std::find(secrets.begin(), secrets.end(), text) != secrets.end();
}

TEST(LogSecrets, AnEntryCountsWhileItsOwnerLivesAndKeepsItsTextsWhenMoved) {
  std::optional<LogSecrets::Entry> moved;
  {
    LogSecrets::Entry entry;
    entry.Set({"first-key", ""});
    EXPECT_TRUE(Listed("first-key"));
    EXPECT_FALSE(Listed("")) << "empty texts are left out";
    entry.Set({"second-key"});
    EXPECT_FALSE(Listed("first-key")) << "a replaced text is no longer listed";
    moved.emplace(std::move(entry));
  }
  EXPECT_TRUE(Listed("second-key")) << "the moved-from entry took nothing with it";
  moved.reset();
  EXPECT_FALSE(Listed("second-key"));
}

}  // namespace
