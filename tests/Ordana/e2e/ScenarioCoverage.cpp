// Every step type that the sample scenario places is run by some end-to-end walk, and every step
// type with a class is placed in the sample scenario or says why a scenario of its shape has no
// place for it.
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

#include "Ordana/engine/StepTypeTable.h"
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
    // The carrier page offers no box for typed access codes (the dial rules dial with the plan's
    // own prefixes), so its decision never names Manual: the access-code page and its check
    // wait for rules that take typed codes.
    {"vog_sip_dial_ldi_manual", "the carrier page offers no box for typed access codes"},
    {"vog_sip_sa_ch2_dial_ldi_manual", "the carrier page offers no box for typed access codes"},
};

// Step types with a class that the sample scenario places nowhere, because a scenario of this
// shape has no place for them, each with why.
const std::map<std::string, std::string> kNotPlaced = {
    // Types that name no outcome: a chain reaching them would end there, with nothing on screen.
    {"algoritm_device_search", "names no outcome; the search of this scenario is new_a_adscom"},
    {"algoritm_device_search_2", "names no outcome: the chain would end at it"},
    {"algoritm_second_device_search", "names no outcome: the chain would end at it"},
    {"algoritm_check_device_setup", "names no outcome: the chain would end at it"},
    {"algoritm_wan_sroute_add", "names no outcome; the route list adds through its own page"},
    {"algoritm_wan_sroute_delete", "names no outcome; the route list deletes on its own page"},
    // Runs the chain behind ON and then the one behind OFF; every chain of this scenario ends on a
    // page that waits for the user, whose page the second chain would take away at once.
    {"pfa_set_upnp_on_off", "runs two chains one after the other; each ends on a waiting page"},
    // The gateway branch of this scenario is its menu of single items (Main_Menu_EthernetSip):
    // there is no whole gateway sequence for All to lead into.
    {"vog_sa_check_type_master", "chooses between a whole gateway sequence and one menu item"},
    // CheckPVC2 asks for a second port page for a service with several ports; the one port page
    // of this scenario gives each service its ports itself.
    {"algoritm_check_pvc", "its CheckPVC2 leads to a second port page this scenario does without"},
    // Every WAN set-up of this scenario (the Ethernet routers', the 720, 9108 and HQL lines', the
    // Wi-Fi uplink's) writes the route list in its own script with the gateway it learns; a second
    // writer behind it would clear the routes and write them again.
    {"algoritm_wan_sroute_get_gate", "the WAN set-ups learn the provider's gateway themselves"},
    {"algoritm_wan_sroute_setup", "the WAN set-ups write the route list in their own scripts"},
    // The ADSL probe learns the provider's gateway and writes its route itself, naming only Next;
    // no step after it reads a gateway typed on this page.
    {"static_route_gate", "the ADSL probe writes the route with the gateway it learns itself"},
    // Both Internet checks of the HQL line answer whether the Internet works after its set-up;
    // this scenario runs the full one, whose fourteen outcomes include the router's own pings.
    {"hql_sa_check_internet",
     "the HQL set-up ends on the full check, which pings from the router itself too"},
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

TEST(ScenarioCoverage, EveryStepTypeWithAClassIsPlacedOrSaysWhyNot) {
  const auto steps = ScenarioSteps(std::string(build_paths::kSourceDir) + "/data/steps.xml");
  ASSERT_GT(steps.size(), 100u) << "the sample scenario could not be read";
  std::set<std::string> placed;
  for (const auto& [name, type] : steps) placed.insert(type);

  std::set<std::string> unplaced, listedButPlaced, listedUnknown;
  std::set<std::string> withClass;
  for (const StepTypeRow& row : StepTypeTable()) {
    if (row.className.empty()) continue;
    const std::string type(row.typeName);
    withClass.insert(type);
    if (!placed.count(type) && !kNotPlaced.count(type)) unplaced.insert(type);
  }
  for (const auto& [type, why] : kNotPlaced) {
    if (placed.count(type)) listedButPlaced.insert(type);
    if (!withClass.count(type)) listedUnknown.insert(type);
  }
  EXPECT_TRUE(unplaced.empty())
      << "step types with a class that the sample scenario places nowhere:" << Joined(unplaced);
  EXPECT_TRUE(listedButPlaced.empty())
      << "listed as having no place, but the scenario places them:" << Joined(listedButPlaced);
  EXPECT_TRUE(listedUnknown.empty())
      << "listed, but no type with a class:" << Joined(listedUnknown);
}

// Two branches that each add a step can pick the same id or name; the reader then finds only one of
// them, and a walk lands on a page the scenario never meant. Every id and every name stands once.
TEST(ScenarioCoverage, EveryStepIdAndNameStandsOnce) {
  QFile file(QString::fromStdString(std::string(build_paths::kSourceDir) + "/data/steps.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  xml.setNamespaceProcessing(false);
  std::map<std::string, int> ids, names, transitions;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string value = xml.attributes().value("xmlns").toString().toStdString();
    if (xml.name() == QLatin1String("step")) ++ids[value];
    if (xml.name() == QLatin1String("head")) ++names[value];
    if (xml.name() == QLatin1String("trans")) ++transitions[value];
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  ASSERT_GT(ids.size(), 100u) << "the sample scenario could not be read";
  for (const auto* counted : {&ids, &names, &transitions})
    for (const auto& [value, count] : *counted)
      EXPECT_EQ(count, 1) << "\"" << value << "\" stands " << count << " times in the scenario";
}

}  // namespace
