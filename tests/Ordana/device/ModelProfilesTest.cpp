// The simulated consoles of the sample models against the sample device.xml: both are made from
// one source per model, and this checks that every console text of the newest firmware is known
// to the model's console and that the replies carry the database's reply constants.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "tests/tools/devsim/RawClient.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace {

std::string ProfilePath(std::string model) {
  std::replace(model.begin(), model.end(), ' ', '_');
  return std::string(build_paths::kDevsimModelProfileDir) + "/" + model + ".profile";
}

// A console line as the command builder makes it, every placeholder filled.
std::string Filled(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto close = line[i] == '<' ? line.find('>', i) : std::string::npos;
    if (close == std::string::npos) {
      out += line[i];
    } else {
      out += "1";
      i = close;
    }
  }
  return out;
}

const std::set<std::string> kNotCommands = {"CONST", "CH_INTERNET_ANSWER", "MODULATIONS", "SCRIPT",
                                            "PORT_MAPPING_V2"};

class ModelProfiles : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    db = std::make_unique<TXMLDevice>(*state);
    InitReplyLabels();
  }
  std::unique_ptr<TXMLDevice> db;
};

TEST_F(ModelProfiles, EveryModelHasAConsoleThatKnowsItsCommands) {
  ASSERT_EQ(db->Models().size(), 14u);
  for (const auto& model : db->Models()) {
    SCOPED_TRACE(model.Name);
    const auto profile = devsim::DeviceProfile::Load(ProfilePath(model.Name));
    const auto& newest = model.Firmwares.back();
    int lines = 0;
    for (const auto& section : newest.Sections) {
      if (kNotCommands.count(section.NameUpper)) continue;
      for (const auto& entry : section.Entries) {
        std::size_t start = 0;
        for (;;) {
          const auto dollar = entry.Text.find('$', start);
          const std::string line = Filled(entry.Text.substr(
              start, dollar == std::string::npos ? std::string::npos : dollar - start));
          if (!line.empty()) {
            const auto* rule = profile.FindCommand(line);
            ASSERT_NE(rule, nullptr) << section.Name << "/" << entry.Key << ": " << line;
            if (section.NameUpper == "EXIT") {
              EXPECT_EQ(rule->action, devsim::CommandAction::Close) << line;
            }
            ++lines;
          }
          if (dollar == std::string::npos) break;
          start = dollar + 1;
        }
      }
    }
    EXPECT_GT(lines, 0);
    const auto* atsh = profile.FindCommand("sys atsh");
    ASSERT_NE(atsh, nullptr);
    EXPECT_NE(atsh->reply.find("Product Model          : " + model.Name + "\r\n"),
              std::string::npos);
    // The version is the device variable "firmware", which an uploaded image changes.
    EXPECT_NE(atsh->reply.find(ReplyLabels.RasVersion + " %firmware%\r\n"), std::string::npos);
    std::string firmware;
    for (const auto& variable : profile.variables)
      if (variable.name == "firmware") firmware = variable.value;
    EXPECT_EQ(firmware, newest.Version);
  }
}

TEST_F(ModelProfiles, StatusRepliesCarryTheReplyConstants) {
  for (const auto& model : db->Models()) {
    SCOPED_TRACE(model.Name);
    const auto profile = devsim::DeviceProfile::Load(ProfilePath(model.Name));
    state->Model = model.Name;
    state->TargetFirmware = model.Firmwares.back().Version;
    TDevice record;
    db->GetDevice(model.Name, record);
    // A powerline bridge has no Internet link to report.
    if (!record.LINK_TYPE_ADSL && !record.LINK_TYPE_WAN) continue;
    if (const auto* status = profile.FindCommand("wan adsl status")) {
      // Each line is label, one character, value: what the event-driven session hands on.
      state->AdslState = 0;
      const std::string& label = ReplyConstant("Cstate");
      const auto at = status->reply.find(label);
      ASSERT_NE(at, std::string::npos);
      const auto end = status->reply.find('\r', at);
      ParseReplyLine(*state, label,
                     status->reply.substr(at + label.size() + 1, end - at - label.size() - 1));
      EXPECT_EQ(state->AdslState, 5);
      EXPECT_NE(status->reply.find(ReplyConstant("Ccurrent_modem_status")), std::string::npos);
    } else {
      const auto* wan = profile.FindCommand("wan status");
      ASSERT_NE(wan, nullptr);
      EXPECT_NE(wan->reply.find(ReplyConstant("PPPOE_1")), std::string::npos);
    }
  }
}

TEST_F(ModelProfiles, TheMenuConsoleOfTheAdslRouter) {
  const auto profile = devsim::DeviceProfile::Load(ProfilePath("R-5300"));
  EXPECT_EQ(profile.loginStyle, devsim::LoginStyle::Menu);
  EXPECT_EQ(profile.prompt, "ras> ");
  EXPECT_EQ(profile.password, "6381");
}

// The golden script sent to the simulated R-5300 as the event-driven session sends it: the blind
// menu login, then one line per prompt. Every line, the provider's own two included, is a command
// the router knows: the sample router and the sample provider agree.
TEST_F(ModelProfiles, TheSetUpScriptRunsOnTheSimulatedRouter) {
  CopySample("provider.xml");
  TDev device;
  device.Model = "R-5300";
  state->CurrentDevice = &device;
  state->Model = "R-5300";
  for (const auto& model : db->Models())
    if (model.Name == "R-5300") state->TargetFirmware = model.Firmwares.back().Version;
  state->ChannelLogin = "user1";
  state->ChannelPassword = "secret";
  TXMLProvider providers(*state, *db);
  platform::xml::XmlElement tariff;
  providers.FindTariff("Россия", "Москва", "Example ISP", QString::fromUtf8("Базовый + ТВ"),
                       tariff);
  providers.LoadChannels(tariff);
  TComList commands(*state, *db, providers);
  const auto script = commands.BuildSetupScript();
  state->CurrentDevice = nullptr;

  devsim::ConsoleServer router(devsim::DeviceProfile::Load(ProfilePath("R-5300")));
  router.Start();
  RawClient client(router.Port());
  ASSERT_TRUE(client.Connected());
  client.ReadUntil("Password: ");
  client.Send("6381\r24\r8\r");
  ASSERT_NE(client.ReadUntil("ras> ").find("ras> "), std::string::npos);
  std::vector<std::string> unknown;
  for (const auto& line : script) {
    client.Send(line + "\r");
    const std::string reply = client.ReadUntil("ras> ");
    ASSERT_NE(reply.find("ras> "), std::string::npos) << line;
    if (reply.find("Invalid command") != std::string::npos) unknown.push_back(line);
  }
  EXPECT_EQ(unknown, std::vector<std::string>{});
  for (const char* line : {"ip dns server 10.0.0.53", "sys domainname isp.example.invalid"})
    EXPECT_NE(std::find(script.begin(), script.end(), line), script.end()) << line;
  EXPECT_NE(router.Journal().Received().find("wan node ppp password secret\r"), std::string::npos);
  router.Stop();
}

}  // namespace
