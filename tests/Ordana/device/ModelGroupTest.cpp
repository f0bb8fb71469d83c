#include "Ordana/device/store/ModelGroup.h"

#include <gtest/gtest.h>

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

}  // namespace
