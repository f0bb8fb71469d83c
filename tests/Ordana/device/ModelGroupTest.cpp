#include "Ordana/device/store/ModelGroup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct GroupCase {
  const char* model;
  ModelGroup group;
};

// The whole name decides, case included: near names are ordinary models.
const GroupCase kCases[] = {
    {"R-720W", ModelGroup::R720W},
    {"SALVANTO", ModelGroup::Salvanto},
    {"SALVANTO 4G", ModelGroup::Salvanto},
    {"SALVANTO LITE", ModelGroup::Salvanto},
    {"VRX960N EE", ModelGroup::Ordinary},
    {"", ModelGroup::Ordinary},
    {"r-720w", ModelGroup::Ordinary},
    {"R-720W ", ModelGroup::Ordinary},
    {"Salvanto", ModelGroup::Ordinary},
    {"SALVANTO 5", ModelGroup::Ordinary},
    {"SALVANTO 4G EE", ModelGroup::Ordinary},
    {" SALVANTO", ModelGroup::Ordinary},
};

TEST(ModelGroup, TheWholeCaseSensitiveNameChoosesTheGroup) {
  for (const GroupCase& c : kCases) {
    EXPECT_EQ(ModelGroupOf(c.model), c.group) << '"' << c.model << '"';
    EXPECT_EQ(IsSalvantoFamily(c.model), c.group == ModelGroup::Salvanto) << '"' << c.model << '"';
  }
}

// Each model has one record, found by its whole name; a near name gets the ordinary record.
TEST(ModelGroup, EachModelHasOneRecordFoundByItsWholeName) {
  std::set<std::string_view> names;
  for (const ModelDialect& record : ModelDialects()) {
    ASSERT_FALSE(record.model.empty());
    EXPECT_TRUE(names.insert(record.model).second) << record.model;
    EXPECT_EQ(&ModelDialectOf(record.model), &record) << record.model;
    const std::string near = std::string(record.model) + " ";
    EXPECT_TRUE(ModelDialectOf(near).model.empty()) << near;
    EXPECT_EQ(ModelDialectOf(near).natSetPages, 1);
  }
  EXPECT_TRUE(ModelDialectOf("").model.empty());
}

// The HQL line's groups each have their texts; the ordinary group pings by its own command.
TEST(ModelGroup, EachGroupHasItsRecord) {
  for (const ModelGroup group : {ModelGroup::R720W, ModelGroup::Salvanto, ModelGroup::Ordinary})
    EXPECT_EQ(GroupDialectOf(group).group, group);
  EXPECT_FALSE(GroupDialectOf(ModelGroup::Ordinary).pingCommand.empty());
  EXPECT_TRUE(GroupDialectOf(ModelGroup::Salvanto).pingCommand.empty());
}

}  // namespace
