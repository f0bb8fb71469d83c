// The step families stand side by side: a family includes only the bases, the shared folder and
// its own files, the shared folder only the bases and itself, the bases only themselves. An
// include across families would make one family's build and tests depend on another's.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// The folders under Ordana/steps/ that folder may include from.
std::set<std::string> AllowedFolders(const std::string& folder) {
  if (folder == "base") return {"base"};
  if (folder == "shared") return {"base", "shared"};
  return {"base", "shared", folder};
}

// Every include of another step folder that folder's rule refuses, as "file:line: text", the file
// relative to stepsDir.
std::vector<std::string> RefusedIncludes(const fs::path& stepsDir, const std::string& folder) {
  static const std::regex include(R"(^\s*#\s*include\s*["<]Ordana/steps/([^/">]+)/)");
  const std::set<std::string> allowed = AllowedFolders(folder);
  std::vector<std::string> refused;
  for (const auto& entry : fs::recursive_directory_iterator(stepsDir / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream source(entry.path());
    std::string line;
    for (int number = 1; std::getline(source, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, include) && !allowed.contains(match[1].str()))
        refused.push_back(fs::relative(entry.path(), stepsDir).string() + ":" +
                          std::to_string(number) + ": " + line);
    }
  }
  return refused;
}

std::vector<std::string> StepFolders(const fs::path& stepsDir) {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(stepsDir))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  return folders;
}

TEST(FamilyIncludes, NoStepFolderIncludesAnotherFamily) {
  const fs::path stepsDir = fs::path(build_paths::kSourceDir) / "Ordana" / "steps";
  const std::vector<std::string> folders = StepFolders(stepsDir);
  // A wrong source path would otherwise pass with nothing scanned.
  for (const char* expected : {"base", "shared", "router"})
    ASSERT_NE(std::find(folders.begin(), folders.end(), expected), folders.end()) << expected;
  for (const std::string& folder : folders)
    for (const std::string& include : RefusedIncludes(stepsDir, folder))
      ADD_FAILURE() << include << "\n  " << folder
                    << "/ may include only Ordana/steps/ base/, shared/ and its own files";
}

// The rule over a small tree: what each kind of folder may and may not include.
struct IncludeCase {
  const char* folder;
  const char* line;
  bool refused;
};

class FamilyIncludeRule : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(FamilyIncludeRule, RefusesOnlyForeignFolders) {
  const IncludeCase& c = GetParam();
  const fs::path stepsDir =
      fs::path(testing::TempDir()) / ("family_includes_" + std::to_string(::getpid()));
  fs::remove_all(stepsDir);
  fs::create_directories(stepsDir / c.folder / "sub");
  // A nested file counts as the family's own, and the offending line is not the first.
  std::ofstream(stepsDir / c.folder / "sub" / "Step.cpp") << "#include <string>\n\n"
                                                          << c.line << "\n";
  const std::vector<std::string> refused = RefusedIncludes(stepsDir, c.folder);
  fs::remove_all(stepsDir);
  if (c.refused)
    EXPECT_EQ(refused,
              (std::vector<std::string>{std::string(c.folder) + "/sub/Step.cpp:3: " + c.line}));
  else
    EXPECT_TRUE(refused.empty()) << refused.front();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FamilyIncludeRule,
    ::testing::Values(
        IncludeCase{"wifi", "#include \"Ordana/steps/wifi/TSAIsWLANPresent.h\"", false},
        IncludeCase{"wifi", "#include \"Ordana/steps/base/ConsoleAction.h\"", false},
        IncludeCase{"wifi", "#include \"Ordana/steps/shared/WanPlan.h\"", false},
        IncludeCase{"wifi", "#include \"Ordana/engine/TSetup.h\"", false},
        IncludeCase{"wifi", "#include \"Ordana/steps/wan/TSAStaticRouteSetup.h\"", true},
        IncludeCase{"wifi", "  #  include <Ordana/steps/router/ManualPages.h>", true},
        IncludeCase{"shared", "#include \"Ordana/steps/base/ConsoleAction.h\"", false},
        IncludeCase{"shared", "#include \"Ordana/steps/router/TSADiag.h\"", true},
        IncludeCase{"base", "#include \"Ordana/steps/shared/WanPlan.h\"", true}));

}  // namespace
