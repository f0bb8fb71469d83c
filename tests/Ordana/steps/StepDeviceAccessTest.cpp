// Steps reach the device layer through accessors and the console scope only: no step reads a
// model command directly, reads a raw part of the device context, reconnects, disconnects or
// logs the connection lines by hand, and only the device search takes the raw session over
// Kestrum (its rounds log in to many devices, below the steps). No step compares or spells a
// model name: what a model does its own way is a field of its record (ModelDialectOf).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Ordana/device/store/ModelGroup.h"
#include "tests/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

struct Rule {
  const char* why;
  std::regex pattern;
  // A folder of Ordana/steps/ where the pattern is the folder's own job (empty: none).
  std::string allowedIn;
  // Texts of which every match holds one: a line with none of them is passed without the regex,
  // which would otherwise take most of the scan's time over the many lines that match nothing.
  std::vector<std::string> anyOf;
};

bool Caught(const Rule& rule, const std::string& code) {
  const bool candidate = std::any_of(rule.anyOf.begin(), rule.anyOf.end(), [&](const auto& text) {
    return code.find(text) != std::string::npos;
  });
  return candidate && std::regex_search(code, rule.pattern);
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"reads a model command directly (ModelCommand, DeviceContext::ModelCommand)",
       std::regex(R"(\bGetCommand\s*\()"),
       "",
       {"GetCommand"}},
      {"reads a raw part of the device context (its accessors)",
       std::regex(R"((Devices\(\)|\bdevices)\s*(\.|->)\s*(models|providers|channels|sipProviders|)"
                  R"(commands|wlan|replyLabels|search|ftp|kestrum|blocking|events)\b)"),
       "",
       {"Devices()", "devices"}},
      {"checks a part by a bare call (the accessor raises where the part is used)",
       std::regex(R"(^\s*Devices\(\)\.\w+\(\);)"),
       "",
       {"Devices()."}},
      {"reconnects by hand (the scope's Reopen or ReopenByRounds)",
       std::regex(R"(\bLastParams\s*\(|\bGetTelnetParams\s*\(|(\.|->)\s*Connect\s*\()"),
       "",
       {"LastParams", "GetTelnetParams", "Connect"}},
      {"disconnects by hand (the scope leaves the device; LeaveKeptBlocking, LeaveEvents)",
       std::regex(R"((\.|->)\s*Disconnect(With)?\s*\()"),
       "",
       {"Disconnect"}},
      {"logs the connection lines by hand (ConnectPolicy::logConnection)",
       std::regex(R"("(Dis)?[Cc]onnected")"),
       "",
       {"onnected\""}},
      {"takes the raw session over Kestrum (a console scope)",
       std::regex(R"(\bSearchSession\s*\()"),
       "search",
       {"SearchSession"}},
      {"compares a model name (a field of the model's record, ModelDialectOf)",
       std::regex(R"([Mm]odel\w*\s*(\(\s*\))?\s*(==|!=)\s*("|(\w+::)*k\w*Model\b)|)"
                  R"(("|\bk\w*Model)\s*(==|!=)\s*[\w.>()-]*[Mm]odel)"),
       "",
       {"odel"}},
  };
  return rules;
}

// The model names a line of code spells as a whole text: each belongs in its record.
std::vector<std::string> SpelledModels(const std::string& code) {
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  std::vector<std::string> spelled;
  if (code.find('"') == std::string::npos) return spelled;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
       it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[1].str();
    if (!text.empty() && ModelDialectOf(text).model == text) spelled.push_back(text);
  }
  return spelled;
}

// Lines of the job code that match a rule for another reason, with it.
bool Excepted(const std::string& file, const std::string& line) {
  // The diagnostic archive's FTP client, no console session.
  return file == "router/TSADiag.cpp" && line.find("ftp.Disconnect()") != std::string::npos;
}

std::vector<std::string> Refused(const fs::path& stepsDir) {
  std::vector<std::string> refused;
  for (const auto& entry : fs::recursive_directory_iterator(stepsDir)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), stepsDir).generic_string();
    const std::string folder = file.substr(0, file.find('/'));
    std::ifstream source(entry.path());
    std::string line;
    for (int number = 1; std::getline(source, line); ++number) {
      // Comments may name what code must not do.
      const std::size_t comment = line.find("//");
      const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
      for (const Rule& rule : Rules())
        if (Caught(rule, code) && folder != rule.allowedIn && !Excepted(file, code))
          refused.push_back(file + ":" + std::to_string(number) + ": " + line + "\n  " + rule.why);
      for (const std::string& model : SpelledModels(code))
        refused.push_back(file + ":" + std::to_string(number) + ": " + line + "\n  spells \"" +
                          model + "\" (a field of the model's record, ModelDialectOf)");
    }
  }
  return refused;
}

TEST(StepDeviceAccess, StepsReachTheDeviceLayerThroughAccessorsAndTheConsoleScopeOnly) {
  const fs::path stepsDir = fs::path(build_paths::kSourceDir) / "Ordana" / "steps";
  // A wrong source path would otherwise pass with nothing scanned.
  ASSERT_TRUE(fs::exists(stepsDir / "router" / "TSADeviceSetup.cpp")) << stepsDir;
  for (const std::string& line : Refused(stepsDir)) ADD_FAILURE() << line;
}

// The rules over lines a step once wrote.
TEST(StepDeviceAccess, TheRulesCatchTheOldHandWork) {
  const auto caught = [](const std::string& code) {
    for (const Rule& rule : Rules())
      if (Caught(rule, code)) return true;
    return false;
  };
  for (const char* code :
       {"  if (devices.models) devices.models->GetCommand(section, key, text);",
        "  if (!Devices().kestrum) {", "  Devices().Blocking();",
        "    session_->Connect(session_->LastParams());",
        "  Devices().Blocking().Disconnect(policy.exitCommand);",
        "  Services().writeLog(\"Connected\");", "  TOvTel& session = Devices().SearchSession();",
        "    if (device.Model == \"R860HN EE\") waits.Wait(15000);",
        "  return model == \"VRX718S EE\" || model == \"VRX724W EE\";",
        "  const int pages = console.ModelName() == \"R860HN EE\" ? 2 : 1;",
        "  if (Device().Model != kModesModel) return StepResult::Outcome(\"Next\");",
        "  const bool homePlug = model == iptv::kHomePlugModel;",
        "  if (\"R-720W\" == state.CurrentDevice->Model) return;"})
    EXPECT_TRUE(caught(code)) << code;
  for (const char* code : {"  const std::string exit = ExitCommand();",
                           "  Consoles().LeaveKeptBlocking(ExitCommand());",
                           "  if (!console.Reopen()) return StepResult::Outcome(\"X\");",
                           "  TXMLDevice& models = Devices().Models();",
                           "  if (ModelDialectOf(device.Model).wlanModeNBySetwmode) {",
                           "  if (ModelGroupOf(model) == ModelGroup::R720W) return;",
                           "  if (!host.Name.empty() && host.Name != \"-\") return host.Name;"})
    EXPECT_FALSE(caught(code)) << code;
}

// Any model of the records spelled as a whole text is caught, in a table as in a comparison; a
// text that only holds a model name (a page's sentence) is not.
TEST(StepDeviceAccess, AModelNameSpelledInCodeIsCaught) {
  EXPECT_EQ(SpelledModels("    {\"SALVANTO LITE\", \"VRX9108\"},"),
            std::vector<std::string>{"SALVANTO LITE"});
  EXPECT_EQ(SpelledModels("  const std::string name = node.Comment == \"KDX-520\" ? \"x\" : y;"),
            std::vector<std::string>{"KDX-520"});
  EXPECT_TRUE(SpelledModels("  Log(\"the R-720W answers\");").empty());
  EXPECT_TRUE(SpelledModels("  Log(\"Salvanto\");").empty());
  for (const ModelDialect& record : ModelDialects())
    EXPECT_EQ(SpelledModels("x == \"" + std::string(record.model) + "\""),
              std::vector<std::string>{std::string(record.model)});
}

}  // namespace
