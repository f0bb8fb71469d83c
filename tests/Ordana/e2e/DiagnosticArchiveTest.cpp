// The diagnostic archive from the main menu, with the whole wizard in the lab's PC namespace and
// the simulated VRX718S EE at 192.168.1.1: the archive holds the device's files fetched over FTP,
// its console report and the PC's reports, and never the device password; the web diagnostics
// companion of the program folder asks for the device's start page inside each web trace.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/Ordana/steps/ZipMembers.h"

using netlab::NetLab;

namespace {

class DiagnosticArchive : public E2eFolderPickingTest {};

// The trace switch, the trace commands and the web requests for the start page, in the order the
// device's journal has them (a console line counts where its last byte came).
std::vector<std::string> TraceEvents(const std::string& journal) {
  const std::vector<std::string> commands = {"sys trcp sw on", "sys trcd par", "sys trcd disp"};
  std::vector<std::string> events;
  std::string console;
  std::vector<std::size_t> seen(commands.size(), 0);
  std::istringstream in(journal);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" web GET \"/\" ") != std::string::npos) {
      events.push_back("web GET /");
      continue;
    }
    // The bytes of one read, escaped; the commands looked for hold nothing that is escaped.
    static const std::regex read("^\\+\\d+ #\\d+ \"(.*)\"$");
    std::smatch bytes;
    if (!std::regex_match(line, bytes, read)) continue;
    console += bytes[1].str();
    for (std::size_t i = 0; i < commands.size(); ++i) {
      std::size_t count = 0;
      for (std::size_t at = console.find(commands[i]); at != std::string::npos;
           at = console.find(commands[i], at + 1))
        ++count;
      for (; seen[i] < count; ++seen[i]) events.push_back(commands[i]);
    }
  }
  return events;
}

TEST_F(DiagnosticArchive, HoldsTheFetchedDeviceFilesAndTheConsoleReport) {
  E2eWalk walk("VRX718S EE");
  walk.Run([&](E2eWizard& wizard) {
    const QString archives = PickArchiveFolder(wizard);
    ASSERT_TRUE(wizard.Start());
    for (int32_t page : {10, 11}) {
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(wizard.WaitForPage(page));
    }
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the search finds and identifies the device";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Diagnostics"));
    ASSERT_TRUE(E2eOnPage(wizard, "DiagPath"));
    EXPECT_TRUE(wizard.Field("laDIAGNOTE")->property("text").toString().contains("конфигурации"))
        << "the page says what the archive holds";
    const QString folder = QDir::currentPath();
    QTest::mouseClick(qobject_cast<QPushButton*>(wizard.Field("btPATH")), Qt::LeftButton);
    wizard.Shot("diag-folder");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "DiagDone", 240000));
    wizard.Shot("diag-done");
    EXPECT_EQ(QDir::currentPath(), folder) << "the process's folder never changes";

    const QStringList made = QDir(archives).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1) << made.join(" ").toStdString();
    const QByteArray archiveName = made[0].toUtf8();
    E2eExpectPageSays(wizard, {archiveName.constData()});
    EXPECT_TRUE(QRegularExpression("^LX\\d{12}\\.ZIP$").match(made[0]).hasMatch())
        << made[0].toStdString();
    std::map<std::string, std::string> members;
    for (auto& [name, content] : ZipMembers((archives + "/" + made[0]).toStdString()))
      members[name] = content;
    const std::map<std::string, std::string> holding = {
        {"txt.rom", "rom-t of VRX718S EE"},
        {"bin.rom", "rom-0 of VRX718S EE"},
        {"Sivrel1.log", "trace parameters"},
        {"Sivrel2.log", "GET /config.dat 200"},
        {"commandspc.txt", "Reply from 192.168.1.1"},
        {"adapsett.txt", "[Routes]"},
        // the console report: the model's diagnostic lines and the powerline report
        {"log.txt", "near-end interleaved channel bit rate: 24000"}};
    for (const auto& [member, text] : holding) {
      ASSERT_EQ(members.count(member), 1u) << member;
      EXPECT_NE(members.at(member).find(text), std::string::npos) << member << ":\n"
                                                                  << members.at(member);
    }
    EXPECT_NE(members.at("log.txt").find("link ok, 98 Mbit/s"), std::string::npos);
    for (const auto& [member, content] : members)
      EXPECT_EQ(content.find("6381"), std::string::npos) << "the device password in " << member;
    EXPECT_TRUE(wizard.messages.empty()) << wizard.messages.front().toStdString();
    wizard.Exit();
  });
  EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(),
                              {"sys trcp sw on", "sys trcd par", "sys trcp sw off", "sys trcd disp",
                               "plc disp", "plc status", "plc status 00:11:22:33:44:55",
                               "plc status 00:11:22:33:44:66", "sys atsh", "exit"}),
            "")
      << E2eListing(walk.device.Lines());
  EXPECT_EQ(TraceEvents(walk.device.Journal()),
            (std::vector<std::string>{"sys trcp sw on", "web GET /", "sys trcd par",
                                      "sys trcp sw on", "web GET /", "sys trcd disp"}))
      << walk.device.Journal();
}

}  // namespace
