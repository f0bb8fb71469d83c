// The words of the Russian texts a user reads (the scenario's language texts, the HTML pages and
// the program's own texts): one word for one thing, and the user's word rather than a maker's or
// a developer's. A product's own name (a model's DEVICE_FULL_NAME) and the dialling codes' area
// names (DialCodes.xml), which the dial rules and the lists match, are kept as they are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

struct Word {
  const char* found;  // the text that must not appear
  const char* used;   // the word the texts use instead
};

// Each row: a form the texts once mixed with another, or a word no user says.
const Word kWords[] = {
    {"SIP-телефони", "IP-телефония"}, {"Безопасная сеть", "Защищённая сеть"},
    {"Защищенн", "Защищённая"},       {"населенн", "населённый"},
    {"нтернет-центр", "роутер"},      {"времени ожидания консоли", "настройки шлюза"},
};

std::vector<fs::path> TextFiles() {
  const fs::path top(build_paths::kSourceDir);
  std::vector<fs::path> files = {top / "data" / "steps.xml"};
  for (const auto& entry : fs::directory_iterator(top / "data" / "html"))
    if (entry.path().extension() == ".htm") files.push_back(entry.path());
  for (const auto& entry : fs::recursive_directory_iterator(top / "Ordana"))
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
      files.push_back(entry.path());
  return files;
}

TEST(UserWords, OneWordForOneThingAndTheUsersOwn) {
  const std::vector<fs::path> files = TextFiles();
  ASSERT_GT(files.size(), 100u);
  for (const Word& word : kWords) {
    SCOPED_TRACE(word.found);
    for (const fs::path& file : files) {
      std::ifstream in(file);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find("DEVICE_FULL_NAME") != std::string::npos ||
            line.find("пункты республиканского подчинения") != std::string::npos ||
            line.find("пункты с московскими номерами") != std::string::npos)
          continue;
        EXPECT_EQ(line.find(word.found), std::string::npos)
            << file.filename().string() << ":" << number << " says \"" << word.found
            << "\" where the texts say \"" << word.used << "\"";
      }
    }
  }
}

}  // namespace
