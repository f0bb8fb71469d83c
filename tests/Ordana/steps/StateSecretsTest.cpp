// The secrets of the wizard state: every field whose name says password, key, NMK or DAK is on
// the log's secret list, and none of them reaches the wizard's own files while the device set-up,
// the channel login save and the Wi-Fi set-up run against a simulated device of a sample model.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/router/DiagRig.h"
#include "tests/BuildPaths.h"

namespace {

// A field of the state that holds a secret, by its path ("WanPppoe.Password"; a list or an
// optional of a structure by the structure's field: "DakList.Key"), and how a test puts a text
// into it.
struct SecretField {
  const char* path;
  std::function<void(TSetup&, const std::string&)> set;
};

TWLAN NetworkWithKey(const std::string& key) {
  TWLAN network;
  network.Ssid = "Neighbour";
  network.Key = key;
  return network;
}

// Every secret field of TSetup. A new field whose name says password, key, NMK or DAK makes
// EveryFieldNamedLikeASecretIsInTheTable fail until it has a row here (and its place in
// TSetup::Secrets(), which EveryRowIsOnTheLogsSecretList checks).
const std::vector<SecretField>& SecretFields() {
  static const std::vector<SecretField> fields = {
      {"ChannelPassword", [](TSetup& s, const std::string& v) { s.ChannelPassword = v; }},
      {"SipPassword", [](TSetup& s, const std::string& v) { s.SipPassword = v; }},
      {"NewDevicePassword", [](TSetup& s, const std::string& v) { s.NewDevicePassword = v; }},
      {"NewDevicePasswordRepeat",
       [](TSetup& s, const std::string& v) { s.NewDevicePasswordRepeat = v; }},
      {"FactoryPassword", [](TSetup& s, const std::string& v) { s.FactoryPassword = v; }},
      {"GatewayFtpPassword", [](TSetup& s, const std::string& v) { s.GatewayFtpPassword = v; }},
      {"WlanKey", [](TSetup& s, const std::string& v) { s.WlanKey = v; }},
      {"Nmk", [](TSetup& s, const std::string& v) { s.Nmk = v; }},
      {"DefaultNmk", [](TSetup& s, const std::string& v) { s.DefaultNmk = v; }},
      {"PrevNmk", [](TSetup& s, const std::string& v) { s.PrevNmk = v; }},
      {"DakEntry", [](TSetup& s, const std::string& v) { s.DakEntry = v; }},
      {"DakErrors", [](TSetup& s, const std::string& v) { s.DakErrors.push_back(v); }},
      {"DakList.Key",
       [](TSetup& s, const std::string& v) {
         s.DakList.push_back(std::make_unique<TDAK>());
         s.DakList.back()->Key = v;
       }},
      {"PowerlineDaks", [](TSetup& s, const std::string& v) { s.PowerlineDaks.push_back(v); }},
      {"WlanSec3", [](TSetup& s, const std::string& v) { s.WlanSec3 = v; }},
      {"ResultPassword", [](TSetup& s, const std::string& v) { s.ResultPassword = v; }},
      {"WanPppoe.Password", [](TSetup& s, const std::string& v) { s.WanPppoe.Password = v; }},
      {"WanVpn.Password", [](TSetup& s, const std::string& v) { s.WanVpn.Password = v; }},
      {"Wan8021xLogin.Password",
       [](TSetup& s, const std::string& v) { s.Wan8021xLogin.Password = v; }},
      {"WlanNetworks.Key",
       [](TSetup& s, const std::string& v) {
         s.WlanNetworks.emplace().push_back(NetworkWithKey(v));
       }},
      {"WlanScanResult.Key",
       [](TSetup& s, const std::string& v) {
         s.WlanScanResult.emplace().push_back(NetworkWithKey(v));
       }},
      {"CurrentWlan.Key",
       [](TSetup& s, const std::string& v) { s.CurrentWlan = NetworkWithKey(v); }},
  };
  return fields;
}

// A distinct text per secret, none a part of another, valid as a Wi-Fi key and a console value.
std::string Marker(std::size_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "sEcR%02zutMk", index);
  return text;
}

bool NamedLikeASecret(const std::string& name) {
  static const std::regex secret("password|key|nmk|dak", std::regex::icase);
  return std::regex_search(name, secret);
}

// The body of each class and struct of a header, by name, with comments and the bodies of inline
// functions removed.
std::map<std::string, std::string> ClassBodies(std::string text) {
  text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
  text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), "");
  std::map<std::string, std::string> bodies;
  static const std::regex head(R"(\b(class|struct)\s+(\w+)\s*(:[^;{]*)?\{)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator();
       ++it) {
    const std::size_t open = it->position(0) + it->length(0) - 1;
    std::string body;
    int depth = 0;
    bool functionBody = false;
    for (std::size_t i = open; i < text.size(); ++i) {
      if (text[i] == '{') {
        if (++depth == 2) {
          // A function's body ends its declaration; a brace initializer follows a name.
          const std::string before = std::regex_replace(body, std::regex(R"(\s+$)"), "");
          functionBody = std::regex_search(before, std::regex(R"((\)|\bconst|\boverride)$)"));
        }
      } else if (text[i] == '}') {
        if (--depth == 0) break;
        if (depth == 1) body += functionBody ? "; " : " ";
      } else if (depth == 1) {
        body += text[i];
      }
    }
    bodies[(*it)[2]] = body;
  }
  return bodies;
}

// Removes the template arguments of a declaration, keeping what stands outside them.
std::string WithoutTemplateArguments(const std::string& text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '<') ++depth;
    if (depth == 0) out += c;
    if (c == '>' && depth > 0) --depth;
  }
  return out;
}

struct Member {
  std::string name;
  std::string type;  // the declaration's text before the names, template arguments included
};

// The data members of a class body: declarations without a parenthesis outside template
// arguments, split at the commas between names, initializers dropped.
std::vector<Member> DataMembers(const std::string& body) {
  std::vector<Member> members;
  std::stringstream statements(body);
  for (std::string statement; std::getline(statements, statement, ';');) {
    statement =
        std::regex_replace(statement, std::regex(R"(\b(public|private|protected)\s*:)"), "");
    const std::string flat = WithoutTemplateArguments(statement);
    if (flat.find('(') != std::string::npos || flat.find('~') != std::string::npos) continue;
    if (std::regex_search(flat, std::regex(R"(^\s*(static|using|friend|class|struct|enum)\b)")))
      continue;
    static const std::regex identifier(R"(\w+)");
    std::stringstream parts(flat);
    std::string type;
    bool first = true;
    for (std::string part; std::getline(parts, part, ',');) {
      part = part.substr(0, part.find('='));
      part = part.substr(0, part.find('{'));
      std::string last;
      for (auto it = std::sregex_iterator(part.begin(), part.end(), identifier);
           it != std::sregex_iterator(); ++it)
        last = it->str();
      if (last.empty()) continue;
      if (first) {
        // The type as written, template arguments included, up to the first name.
        const std::size_t at = statement.rfind(last, statement.find(','));
        type = statement.substr(0, at);
        first = false;
      }
      members.push_back({last, type});
    }
  }
  return members;
}

// A flag or a number cannot hold a secret; a text or a list of texts can.
bool HoldsText(const Member& member) {
  static const std::regex text(R"(\b(std::string|QString|QByteArray|char)\b)");
  return std::regex_search(member.type, text);
}

// The secret fields of TSetup as its header declares them: its own text members named like a
// secret, and the text members named like a secret of the header's structures it holds (by
// value, in a list or an optional).
std::set<std::string> SecretPathsOfTheHeader() {
  std::ifstream in(std::string(build_paths::kSourceDir) + "/Ordana/engine/TSetup.h");
  std::stringstream text;
  text << in.rdbuf();
  const auto bodies = ClassBodies(text.str());
  std::set<std::string> paths;
  const auto state = bodies.find("TSetup");
  if (state == bodies.end()) return paths;
  for (const Member& member : DataMembers(state->second)) {
    bool held = false;
    for (const auto& [name, body] : bodies) {
      if (name == "TSetup" || !std::regex_search(member.type, std::regex("\\b" + name + "\\b")))
        continue;
      held = true;
      for (const Member& inner : DataMembers(body))
        if (NamedLikeASecret(inner.name) && HoldsText(inner))
          paths.insert(member.name + "." + inner.name);
    }
    if (!held && NamedLikeASecret(member.name) && HoldsText(member)) paths.insert(member.name);
  }
  return paths;
}

bool Holds(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(StateSecrets, TheHeaderReaderFindsTheKnownSecretFields) {
  // A reader that finds nothing would let every new field through.
  const std::set<std::string> paths = SecretPathsOfTheHeader();
  for (const char* known : {"ChannelPassword", "WanPppoe.Password", "Wan8021xLogin.Password",
                            "DakList.Key", "WlanNetworks.Key", "CurrentWlan.Key", "Nmk"})
    EXPECT_TRUE(paths.count(known)) << known;
  EXPECT_FALSE(paths.count("WanPppoe.Login"));
  EXPECT_FALSE(paths.count("WanVpn.MppeKey")) << "a function is not a field";
  EXPECT_FALSE(paths.count("FactoryPasswordReset")) << "a flag holds no secret";
}

TEST(StateSecrets, EveryFieldNamedLikeASecretIsInTheTable) {
  std::set<std::string> rows;
  for (const SecretField& field : SecretFields()) rows.insert(field.path);
  for (const std::string& path : SecretPathsOfTheHeader())
    EXPECT_TRUE(rows.count(path)) << "TSetup's " << path
                                  << " is named like a secret: add it to TSetup::Secrets() and a "
                                     "row to SecretFields()";
  // A row may also name a secret field whose name does not say so (WlanSec3, the key line).
  std::set<std::string> declared = SecretPathsOfTheHeader();
  std::ifstream in(std::string(build_paths::kSourceDir) + "/Ordana/engine/TSetup.h");
  std::stringstream header;
  header << in.rdbuf();
  const auto bodies = ClassBodies(header.str());
  if (const auto state = bodies.find("TSetup"); state != bodies.end())
    for (const Member& member : DataMembers(state->second)) declared.insert(member.name);
  for (const std::string& row : rows)
    EXPECT_TRUE(declared.count(row)) << row << " is no longer a field of TSetup";
}

TEST(StateSecrets, EveryRowIsOnTheLogsSecretList) {
  for (std::size_t i = 0; i < SecretFields().size(); ++i) {
    const SecretField& field = SecretFields()[i];
    StepRig rig;
    field.set(rig.Setup(), Marker(i));
    EXPECT_TRUE(Holds(rig.Setup().Secrets(), Marker(i)))
        << field.path << " is not on the log's secret list (TSetup::Secrets)";
    ::Setup = &rig.Setup();
    EXPECT_EQ(CleanLogText("value " + Marker(i) + " end"), "value  end") << field.path;
    ::Setup = nullptr;
  }
}

// The powerline part echoes a device key in the upper case it was sent in: that form is cut too.
TEST(StateSecrets, DeviceKeysAreCutInTheirSentForm) {
  for (const SecretField& field : SecretFields()) {
    const std::string path = field.path;
    if (path != "DakEntry" && path != "DakErrors" && path != "DakList.Key" &&
        path != "PowerlineDaks")
      continue;
    StepRig rig;
    field.set(rig.Setup(), "abcd-efgh-ijkl-mnop");
    ::Setup = &rig.Setup();
    EXPECT_EQ(CleanLogText("plc dak add ABCD-EFGH-IJKL-MNOP end"), "plc dak add  end") << path;
    ::Setup = nullptr;
  }
}

// The sample R-5320W (ADSL and Wi-Fi) with the console sessions, the channel and Wi-Fi stores
// pointed at its simulated console, the "Базовый" tariff loaded and every secret of the state
// and the device's password set to a marker.
struct SecretsRig : ConsoleStepsRig {
  std::unique_ptr<TXMLChannel> channels;
  std::unique_ptr<TOvTel> session;
  std::unique_ptr<TXML_WLAN> wlan;
  std::vector<std::string> markers;

  SecretsRig(devsim::DeviceProfile profile, const std::string& devicePassword)
      : ConsoleStepsRig("R-5320W", std::move(profile)) {
    Waits().scale = 0.005;
    device.Firmware = "V2.0(AB.1) | 01/06/2009";
    device.Password = devicePassword;
    ChooseTariff("Базовый");
    EXPECT_EQ(Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"}).outcome,
              std::optional<std::string>("AlgorithmIsNeedPVC"));
    channels = std::make_unique<TXMLChannel>(Setup(), *providers);
    XMLChannel = channels.get();
    for (std::size_t i = 0; i < SecretFields().size(); ++i) {
      markers.push_back(Marker(i));
      SecretFields()[i].set(Setup(), markers.back());
    }
    markers.push_back(devicePassword);
    Setup().ChannelLogin = "alice";
    Setup().WlanSecurity = 0;
    Setup().WlanSsid = "Home-Net";
    Setup().WlanChannel = "6";
    Setup().DesktopDir = ProgramDir().toStdString();
    session = std::make_unique<TOvTel>(Setup().FactoryPassword);
    session->SetPort(console.Port());
    OvTel = session.get();
    wlan = std::make_unique<TXML_WLAN>(Setup());
    XmlWlan = wlan.get();
  }
  ~SecretsRig() {
    XmlWlan = nullptr;
    OvTel = nullptr;
    XMLChannel = nullptr;
  }
  // The page files the wizard wrote under its program folder, with their text.
  std::map<std::string, std::string> PageFiles() const {
    std::map<std::string, std::string> files;
    QDirIterator it(ProgramDir(), {"tmp.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (file.open(QIODevice::ReadOnly)) files[file.fileName().toStdString()] = file.readAll();
    }
    return files;
  }
};

struct DeviceCase {
  const char* what;
  std::function<void(devsim::DeviceProfile&)> change;  // of the model's console
  std::vector<std::string> outcomes;  // of the device set-up, the login save, the Wi-Fi set-up
  const char* logged;                 // a text the log holds once the steps ran
  const char* refused;  // the start of a line kept as refused for the result page, if any
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.what; }

class SecretsInTheFiles : public KestrumSteps, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(SecretsInTheFiles, NoSecretOfTheStateReachesTheLogOrThePageFile) {
  const DeviceCase& c = GetParam();
  const std::string devicePassword = "dEvPw77tMk";
  devsim::DeviceProfile profile = ModelProfile("R-5320W");
  profile.password = devicePassword;
  c.change(profile);
  SecretsRig rig(std::move(profile), devicePassword);

  const StepRun setup =
      rig.Run("algoritm_device_setup", {"ASetInternetSettings", "DeviceNotResponse"});
  const StepRun login =
      rig.Run("algoritm_save_login_password", {"DiagADSLStatus", "DeviceNotResponse"});
  const StepRun wifi = rig.Run("algoritm_wlan_setup", {"Next", "Off", "DeviceNotResponse"});
  EXPECT_EQ((std::vector<std::optional<std::string>>{setup.outcome, login.outcome, wifi.outcome}),
            (std::vector<std::optional<std::string>>(c.outcomes.begin(), c.outcomes.end())));
  for (const StepRun* run : {&setup, &login, &wifi}) EXPECT_EQ(run->error, "");

  // The secrets the device needs did reach it: the test saw them pass through the wizard.
  rig.console.Journal().WaitFor("wlan save\r", std::chrono::seconds(5));
  const std::string received = rig.console.Journal().Received();
  for (const std::string& needed :
       {devicePassword, rig.Setup().ChannelPassword, rig.Setup().WlanKey})
    EXPECT_NE(received.find(needed), std::string::npos) << needed << " was not sent";

  // The result page of the set-up, which lists the lines the device refused, through the
  // page file the wizard writes for it.
  QDir().mkpath(rig.ProgramDir() + "html");
  QFile::copy(QString(build_paths::kProgramDir) + "/html/inet_ok.htm",
              rig.ProgramDir() + "html/inet_ok.htm");
  EXPECT_NE(rig.Run("html", {"Next"}, "html/inet_ok.htm").step, nullptr);
  std::map<std::string, std::string> files = rig.PageFiles();
  EXPECT_EQ(files.size(), 1u) << "the page was written to its file";
  const std::vector<std::string>& refused = rig.Setup().RefusedSetupLines;
  if (*c.refused) {
    EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [&c](const std::string& line) {
      return line.rfind(c.refused, 0) == 0;
    })) << ::testing::PrintToString(refused);
  }

  const std::string log = rig.LogText();
  EXPECT_NE(log.find(c.logged), std::string::npos) << "the steps wrote their log";
  files["LOG.TXT"] = log;
  for (const std::string& line : refused) files["the refused lines"] += line;
  for (const auto& [name, content] : files)
    for (const std::string& marker : rig.markers)
      EXPECT_EQ(content.find(marker), std::string::npos) << marker << " in " << name;
}

// The device echoes every line, and answers the lines that carry the channel password and the
// Wi-Fi key with the value it refuses.
void EchoAndRefuseTheSecrets(devsim::DeviceProfile& profile) {
  profile.echo = true;
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command.rfind("wan node ppp password", 0) == 0 ||
        rule.command.rfind("wlan security wpa2", 0) == 0) {
      rule.capture = "refused";
      rule.reply = "Invalid command %refused%";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SecretsInTheFiles,
    ::testing::Values(DeviceCase{"a device that takes every line",
                                 [](devsim::DeviceProfile&) {},
                                 {"ASetInternetSettings", "DiagADSLStatus", "Next"},
                                 "Disconnected",
                                 ""},
                      // Refused lines are logged, and kept for the result page, with the
                      // device's answer.
                      DeviceCase{"a device that echoes every line and shows the secrets it "
                                 "refuses",
                                 EchoAndRefuseTheSecrets,
                                 {"ASetInternetSettings", "DiagADSLStatus", "Next"},
                                 "Invalid command",
                                 "wan node ppp password"}));

}  // namespace
