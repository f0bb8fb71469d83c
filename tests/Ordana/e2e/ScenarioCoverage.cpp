// Every step type that the sample scenario places is run by some end-to-end walk.
//
// The walks record the names of the steps their wizards ran (E2eWalkRecordFolder, one file per
// test); this check runs after them (ctest orders it behind every walk), reads the records of the
// walks that exist now (the walks' own list, so a record left by a renamed walk counts for
// nothing), maps the names to their step types through the scenario and names every type of the
// scenario that no walk ran. A type still waiting for its walk stands in kKnownGaps; the check
// fails on any other unreached type, and on a listed gap that a walk now reaches, so the list
// stays the truth.

#include <QFile>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Platform/process/ChildProcess.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/e2e/E2eWalkRecord.h"
#include "tests/netlab/NetLab.h"

namespace {

// Step types of the sample scenario that no walk reaches yet, each with what it waits for.
const std::map<std::string, std::string> kKnownGaps = {
    // The EXIT buttons close the window without running their target; only an action's outcome
    // or a menu line could run the exit step, and none of the scenario ends the wizard on its own.
    {"algoritm_exit", "EXIT closes the window itself; no outcome leads to the exit step"},
    // No outcome of the search steps names the node list, and the page keeps the node grid as
    // hidden as the search left it: reached only by a button it would show nothing for.
    {"new_list_ip", "no transition of the scenario leads to its step (NodeList)"},
};

// Step name -> step type, of every step of the scenario.
std::map<std::string, std::string> ScenarioSteps(const std::string& path) {
  std::map<std::string, std::string> steps;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return steps;
  QXmlStreamReader xml(&file);
  // The scenario names its steps in "xmlns" attributes: read as plain attributes.
  xml.setNamespaceProcessing(false);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("head"))
      continue;
    const auto attributes = xml.attributes();
    steps[attributes.value("xmlns").toString().toStdString()] =
        attributes.value("TYPE_STEP").toString().toStdString();
  }
  return xml.hasError() ? std::map<std::string, std::string>() : steps;
}

// The record names (<suite>-<test>, "/" as "_") of the walks the walk program holds.
std::set<std::string> WalkNames(const std::string& listing) {
  std::set<std::string> names;
  std::istringstream lines(listing);
  std::string line, suite;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      if (line.back() == '.') suite = line.substr(0, line.size() - 1);
      continue;
    }
    std::string test = line.substr(line.find_first_not_of(' '));
    test = test.substr(0, test.find(' '));
    std::string name = suite + "-" + test;
    for (char& c : name)
      if (c == '/') c = '_';
    names.insert(name);
  }
  return names;
}

std::string Joined(const std::set<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += "\n  " + item;
  return text;
}

TEST(ScenarioCoverage, EveryPlacedStepTypeIsRunByAWalk) {
  NETLAB_REQUIRE_LAB();
  const auto steps = ScenarioSteps(std::string(build_paths::kSourceDir) + "/data/steps.xml");
  ASSERT_GT(steps.size(), 100u) << "the sample scenario could not be read";

  const auto listed = platform::process::RunProcess(
      {{build_paths::kE2eTests, "--gtest_list_tests"}, {}, true}, std::chrono::seconds(60));
  ASSERT_TRUE(listed && listed.value().exitCode == 0) << "the walks could not be listed";
  const std::set<std::string> walks = WalkNames(listed.value().output);
  ASSERT_FALSE(walks.empty());

  std::set<std::string> reached, missingRecords;
  for (const std::string& walk : walks) {
    std::ifstream record(std::filesystem::path(E2eWalkRecordFolder()) / (walk + ".steps"));
    if (!record) {
      missingRecords.insert(walk);
      continue;
    }
    for (std::string name; std::getline(record, name);)
      if (const auto step = steps.find(name); step != steps.end()) reached.insert(step->second);
  }
  ASSERT_TRUE(missingRecords.empty())
      << "walks without a record (run them first; ctest does):" << Joined(missingRecords);

  std::map<std::string, std::string> unreachedSteps;  // type -> its steps
  for (const auto& [name, type] : steps)
    if (!reached.count(type) && !kKnownGaps.count(type)) unreachedSteps[type] += " " + name;
  std::set<std::string> unreached, gapsReached;
  for (const auto& [type, names] : unreachedSteps) unreached.insert(type + " (steps" + names + ")");
  for (const auto& [gap, waitsFor] : kKnownGaps)
    if (reached.count(gap)) gapsReached.insert(gap);

  EXPECT_TRUE(unreached.empty()) << "step types of the sample scenario that no walk runs:"
                                 << Joined(unreached);
  EXPECT_TRUE(gapsReached.empty())
      << "listed as not reached, but a walk runs them now:" << Joined(gapsReached);
}

}  // namespace
