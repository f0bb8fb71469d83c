// The SIP adapter's set-up, diagnosis and password steps against the sample R-5300 TMV's
// simulated console in the network lab's device namespace, with the real Pelix.so and the
// program's device layer in the PC namespace. The device's console lines are read from its
// journal, per session, the menu login (password, "24", "8") left out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/DeviceFacts.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/xml/XmlDocument.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/Ordana/steps/UsageReport.h"
#include "tests/netlab/NetLab.h"
#include "tools/xmlcodec/XmlCodecTree.h"

using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;

namespace {

const std::vector<std::string> kSetupOutcomes = {"OK", "PPPoE", "ConnectError"};
const std::vector<std::string> kDiagOutcomes = {
    "Yes",           "No",           "PasswordError", "LoginError",
    "InternetError", "TrafficError", "WaitServer",    "ConnectError"};
const std::vector<std::string> kPasswordOutcomes = {"Next", "DeviceLoginPassError"};

constexpr const char* kModel = "R-5300 TMV";
constexpr const char* kAdapterMac = "02:52:4c:00:00:0a";
constexpr const char* kFactoryPassword = "6381";
// The adapter's console password before the set-up, and the account typed.
constexpr const char* kOldPassword = "Old123";
constexpr const char* kSipPassword = "S1pSecret";
constexpr const char* kPhone = "100200";
// The waits of the steps and of the device run at this fraction of their time.
constexpr double kScale = 0.01;

std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'r')
      out += '\r';
    else if (c == 'n')
      out += '\n';
    else if (c == 't')
      out += '\t';
    else if (c == '0')
      out += '\0';
    else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

// Every session's console lines after its login (the name and the password), sessions in order,
// once the device has journaled the end of `closed` sessions (it reads on threads of its own; at
// most five seconds).
std::vector<std::vector<std::string>> Sessions(const std::string& journalFile, int closed = 0) {
  for (int i = 0; i < 100; ++i) {
    const std::string text = ReadWholeFile(journalFile);
    int closes = 0;
    for (std::size_t at = text.find(" close "); at != std::string::npos;
         at = text.find(" close ", at + 1))
      ++closes;
    if (closes >= closed) break;
    std::this_thread::sleep_for(50ms);
  }
  std::map<int, std::string> received;
  std::ifstream in(journalFile);
  const std::regex entry(R"re(^\+\d+ #(\d+) "(.*)"$)re");
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, match, entry))
      received[std::stoi(match[1].str())] += Unescaped(match[2].str());
  std::vector<std::vector<std::string>> sessions;
  for (const auto& [session, bytes] : received) {
    std::vector<std::string> lines;
    std::string current;
    for (const char c : bytes) {
      if (c != '\r' && c != '\n') {
        current += c;
        continue;
      }
      if (!current.empty()) lines.push_back(current);
      current.clear();
    }
    if (!current.empty()) lines.push_back(current);
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    sessions.push_back(lines);
  }
  return sessions;
}

std::vector<std::string> AllLines(const std::string& journalFile, int closed = 0) {
  std::vector<std::string> all;
  for (const auto& session : Sessions(journalFile, closed))
    all.insert(all.end(), session.begin(), session.end());
  return all;
}

// The program's device layer with the sample SIP providers, the blocking session, the VoIP
// family's stores and the sample adapter as the identified current device, found through pc0;
// the wizard's log goes to LOG.TXT, cut by the state's secrets.
struct AdapterSteps {
  StepRig steps;
  ProgramDeviceLayer layer{steps};
  TTelnet3R telnet3;
  std::unique_ptr<TXMLProviderSIP> sip;
  std::unique_ptr<DeviceFacts> facts;
  std::unique_ptr<TXMLDevice> models;  // a changed model database (EmptySipText)
  TDev device;

  explicit AdapterSteps(double scale = kScale, const std::string& address = "192.168.1.10") {
    QFile::copy(QString(build_paths::kProgramDir) + "/providersip.xml",
                steps.ProgramDir() + "providersip.xml");
    sip = std::make_unique<TXMLProviderSIP>(steps.ProgramDir().toStdString());
    sip->Load();
    steps.Devices().sipProviders = sip.get();
    steps.Devices().blocking = &telnet3;
    TSetup& state = steps.Setup();
    platform::xml::XmlElement node;
    layer.models->FindModel(kModel, node);
    layer.models->NewestFirmware(node, state.TargetFirmware);
    state.Model = kModel;
    device.IP = address;
    device.MAC = kAdapterMac;
    device.Model = kModel;
    device.Firmware = state.TargetFirmware;
    device.Status = 0;
    device.Password = kOldPassword;
    device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
    device.AdapterGate = "192.168.1.1";
    device.AdapterMask = "255.255.255.0";
    layer.models->GetDevice(kModel, device.Device);
    state.CurrentDevice = &device;
    facts = std::make_unique<DeviceFacts>(*layer.models);
    state.DeviceFacts = facts.get();
    steps.Services().familyStores.Keep(SipAdapterStores::kFamily,
                                       CreateSipAdapterStores(steps.Services()));
    steps.Services().familyStores.Keep(DialPlanStores::kFamily,
                                       CreateDialPlanStores(steps.Services()));
    state.SipProviderIndex = 1;  // "Example SIP"
    state.SipLogin = kPhone;
    state.SipPhone = kPhone;
    state.SipPassword = kSipPassword;
    steps.Waits().scale = scale;
    ::Setup = &state;
    steps.Services().writeLog = [](const std::string& text) {
      WriteLog(QString::fromStdString(text));
    };
  }
  ~AdapterSteps() {
    steps.Setup().CurrentDevice = nullptr;
    steps.Setup().DeviceFacts = nullptr;
    ::Setup = nullptr;
  }
  // The model's SIP text of that key left empty, as a model database may have it.
  void EmptySipText(const std::string& key) {
    const std::string dir = steps.ProgramDir().toStdString();
    xmlcodec::ConvertFile(xmlcodec::Direction::Decode, dir + "device.xml", dir + "readable.xml");
    std::string text = ReadWholeFile(dir + "readable.xml");
    const std::string element = "<" + key + " xmlns=\"";
    const std::size_t value = text.find(element) + element.size();
    text.erase(value, text.find('"', value) - value);
    std::ofstream(dir + "readable.xml") << text;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "readable.xml", dir + "device.xml");
    models = std::make_unique<TXMLDevice>(steps.Setup());
    steps.Devices().models = models.get();
    platform::xml::XmlElement node;
    models->FindModel(kModel, node);
    models->NewestFirmware(node, steps.Setup().TargetFirmware);
  }
  TProviderSIP& Provider(int32_t number) {
    for (auto& provider : sip->Providers)
      if (provider->NUM_PP == number) return *provider;
    throw std::runtime_error("no SIP provider " + std::to_string(number));
  }
  std::string LogText() const {
    return ReadWholeFile(steps.ProgramDir().toStdString() + "LOG.TXT");
  }
};

class SipAdapterInRig : public StepsInRig {
 protected:
  void TearDown() override { ::unsetenv("ROUTELYNX_NETCFG_STATE"); }

  // The lab: the PC on pc0, the adapter with its own MAC on the device's link.
  std::unique_ptr<NetLab> MakeLab(const std::string& pcAddress = "192.168.1.2/24",
                                  const std::string& adapterAddress = "192.168.1.10/24") {
    netlab::LabOptions options;
    options.pcAddress = pcAddress;
    options.deviceAddress = adapterAddress;
    options.deviceMac = kAdapterMac;
    auto lab = std::make_unique<NetLab>(options);
    ::setenv("ROUTELYNX_NETCFG_STATE", (lab->WorkDirectory() + "/netcfg").c_str(), 1);
    return lab;
  }
  // The sample adapter's console with the case's lines after it, and the file it journals to.
  struct Adapter {
    pid_t pid;
    std::string journal;
  };
  Adapter StartAdapter(NetLab& lab, const std::string& name, const std::string& address,
                       const std::string& caseLines = {}, double timeScale = kScale) {
    const std::string profile = lab.WorkDirectory() + "/" + name + ".profile";
    std::ofstream(profile) << ReadWholeFile(std::string(build_paths::kDevsimModelProfileDir) +
                                            "/R-5300_TMV.profile")
                           << "\n"
                           << caseLines;
    const std::string log = lab.WorkDirectory() + "/" + name + ".log";
    const std::string journal = lab.WorkDirectory() + "/" + name + ".journal";
    const pid_t pid =
        lab.StartInDevice({build_paths::kDevsim, "--listen", address + ":23", "--profile", profile,
                           "--journal", journal, "--time-scale", std::to_string(timeScale)},
                          {}, log);
    EXPECT_TRUE(netlab::WaitForFileText(log, "listening", 10s)) << ReadWholeFile(log);
    return {pid, journal};
  }
};

// The whole account goes to the adapter in the order its console takes it, after a reset and a
// login with the factory password; the diagnosis finds it registered and the new console
// password is taken. No secret reaches the log.
TEST_F(SipAdapterInRig, TheSampleAccountIsWrittenAfterAResetThenCheckedAndThePasswordSet) {
  auto lab = MakeLab();
  const std::string journal =
      StartAdapter(*lab, "adapter", "192.168.1.10",
                   "[vars]\npassword = Old123\nsip-registration = registered\n")
          .journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        TSetup& state = rig.steps.Setup();
        const StepRun setup = rig.steps.Run("sip_setup_a", kSetupOutcomes);
        EXPECT_EQ(setup.error, "");
        EXPECT_EQ(setup.outcome, std::optional<std::string>("PPPoE"));
        EXPECT_EQ(rig.device.IP, "192.168.1.10");
        EXPECT_EQ(rig.device.Password, kOldPassword);
        const auto sessions = Sessions(journal, 2);
        ASSERT_EQ(sessions.size(), 2u) << ReadWholeFile(journal);
        EXPECT_EQ(sessions[0],
                  (std::vector<std::string>{"config network show", "config system default",
                                            "config system reload"}));
        std::vector<std::string> second = sessions[1];
        ASSERT_GE(second.size(), 20u);
        EXPECT_TRUE(std::regex_match(
            second[17],
            std::regex(
                R"(config system time year \d{4} month \d{1,2} day \d{1,2} hour \d{1,2} minute \d{1,2} second \d{1,2})")))
            << second[17];
        second[17] = "config system time";
        EXPECT_EQ(second, (std::vector<std::string>{
                              "config user password",
                              kOldPassword,
                              kOldPassword,
                              "config save",
                              "config sip server sip.example.invalid port 5060",
                              "config sip domain sip.example.invalid",
                              "config sip account 100200 user 100200 password S1pSecret",
                              "config sip stun stun.example.invalid port 3478",
                              "config sip stun enable",
                              "config sip save server 1",
                              "config sntp start",
                              "config sip save number 2",
                              "config sip dtmf-mode sip-info",
                              "config back",
                              "config network hostname R-5300-TMV",
                              "config network show",
                              "config network gateway 192.168.1.1",
                              "config system time",
                              "config sip save number 2",
                              "config system reload"}));
        // The lab's PC has no DNS server: the adapter is given none, and the note says so.
        const QString note = QString::fromStdString(state.SipAdapterNetworkNote);
        EXPECT_TRUE(note.contains("192.168.1.1")) << state.SipAdapterNetworkNote;
        EXPECT_TRUE(note.contains(QString::fromUtf8("DNS-серверов у этого компьютера нет")))
            << state.SipAdapterNetworkNote;

        const StepRun diag = rig.steps.Run("sip_diag_a", kDiagOutcomes);
        EXPECT_EQ(diag.outcome, std::optional<std::string>("Yes"));
        EXPECT_EQ(Sessions(journal, 3).back(),
                  (std::vector<std::string>{"show sip status", "logout"}));

        state.NewDevicePassword = state.NewDevicePasswordRepeat = "NewPass42";
        const StepRun password = rig.steps.Run("algoritm_set_device_pass_sip", kPasswordOutcomes);
        EXPECT_EQ(password.outcome, std::optional<std::string>("Next"));
        EXPECT_EQ(rig.device.Password, "NewPass42");
        EXPECT_EQ(Sessions(journal, 4).back(),
                  (std::vector<std::string>{"config user password", "NewPass42", "NewPass42",
                                            "config save", "logout"}));

        const std::string log = rig.LogText();
        EXPECT_NE(log.find("show sip status"), std::string::npos) << log;
        for (const char* secret : {kSipPassword, kOldPassword, "NewPass42"})
          EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
      },
      180s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// A provider without a proxy, a STUN server and a default domain: their templates never go.
TEST_F(SipAdapterInRig, NoGatedTemplateGoesWithoutItsValue) {
  auto lab = MakeLab();
  const std::string journal =
      StartAdapter(*lab, "adapter", "192.168.1.10", "[vars]\npassword = Old123\n").journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        TProviderSIP& provider = rig.Provider(1);
        provider.SERVER_PROXY = provider.SERVER_STUN = provider.DEFAULT_DOMAIN = "";
        EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                  std::optional<std::string>("PPPoE"));
        const std::vector<std::string> lines = AllLines(journal, 2);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
          for (const char* gated : {"config sip proxy", "config sip stun", "config sip domain"})
            EXPECT_EQ(line.find(gated), std::string::npos) << line;
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "config sip account 100200 user 100200 password S1pSecret"),
                  lines.end());
      },
      120s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// The PC's account file cannot be written (a folder holds its name): the failure is logged with
// the file's name and the adapter is set up all the same.
TEST_F(SipAdapterInRig, AnAccountFileThatCannotBeWrittenCostsOnlyTheFile) {
  auto lab = MakeLab();
  const std::string journal =
      StartAdapter(*lab, "adapter", "192.168.1.10", "[vars]\npassword = Old123\n").journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        const std::string file = rig.steps.ProgramDir().toStdString() + "SIP.xml";
        std::filesystem::create_directory(file);
        EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                  std::optional<std::string>("PPPoE"));
        const std::vector<std::string> lines = AllLines(journal, 2);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "config sip account 100200 user 100200 password S1pSecret"),
                  lines.end());
        const std::string log = rig.LogText();
        EXPECT_NE(log.find("The SIP account is not kept in " + file), std::string::npos) << log;
      },
      120s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// The operators with lines of their own: the one whose login names the server (which the
// provider record keeps for the diagnosis), the one with a typed domain and four closing lines,
// the retail chain (its dial line, no server save) and the one with its own DHCP (the clock left
// unsynced).
TEST_F(SipAdapterInRig, TheOperatorsOwnLines) {
  struct Case {
    const char* provider;
    const char* login;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"Манго Телеком",
       "bob@mango.example.invalid",
       {"config sip server mango.example.invalid port 5060",
        "config sip domain mango.example.invalid",
        "config sip account bob user bob password S1pSecret"},
       {"config sip proxy proxy.example.invalid port 5060"}},
      {"Гравител",
       kPhone,
       {"config sip domain typed.example.invalid",
        "config sip proxy proxy.example.invalid port 5060", "config sip voiponly",
        "config dial-rule timeout-send 3", "config dial-rule no endchar", "write"},
       {}},
      {TXMLProviderSIP::kRetailChainProvider,
       kPhone,
       {"config sip dial-without-register"},
       {"config sip save server 1"}},
      {"Corbina", kPhone, {"config sntp off"}, {"config sip dial-without-register"}},
  };
  auto lab = MakeLab();
  const std::string journal = StartAdapter(*lab, "adapter", "192.168.1.10").journal;
  int closed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provider);
    const bool ran = lab->InPc([&] {
      AdapterSteps rig;
      rig.device.Password = kFactoryPassword;
      TProviderSIP& provider = rig.Provider(1);
      provider.NAME_PROVIDER = c.provider;
      provider.SERVER_PROXY = "proxy.example.invalid";
      rig.steps.Setup().SipLogin = c.login;
      rig.steps.Setup().SipDefaultDomain = "typed.example.invalid";
      EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                std::optional<std::string>("PPPoE"));
      const auto sessions = Sessions(journal, closed + 2);
      ASSERT_EQ(sessions.size(), static_cast<std::size_t>(closed + 2));
      const std::vector<std::string>& account = sessions.back();
      for (const std::string& line : c.present)
        EXPECT_NE(std::find(account.begin(), account.end(), line), account.end()) << line;
      for (const std::string& line : c.absent)
        EXPECT_EQ(std::find(account.begin(), account.end(), line), account.end()) << line;
      if (std::string(c.provider) == "Манго Телеком") {
        EXPECT_EQ(provider.SERVER, "mango.example.invalid");
      }
    });
    EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
    closed += 2;
  }
}

// An adapter on a fixed address of the PC's own network outside 192.168.1.x is reached at its
// factory address after the reset and set back to its address and mask.
TEST_F(SipAdapterInRig, AFixedAddressOutsideTheFactoryNetworkIsGivenBack) {
  auto lab = MakeLab("10.1.1.2/24", "10.1.1.20/24");
  lab->IpInPc({"address", "add", "192.168.1.2/24", "dev", "pc0"});
  const std::string journal =
      StartAdapter(*lab, "adapter", "10.1.1.20",
                   "[command config network ip -addr 10.1.1.20 _mask 255.255.255.0]\n"
                   "set = address 10.1.1.20\nreply = OK\n")
          .journal;
  const bool ran = lab->InPc(
      [&journal] {
        // The re-address opens the factory address once, a short wait after the reload: on a
        // loaded machine the simulated adapter may still be on its way back there, and the one
        // connect waits for it rather than meeting a refusal.
        AdapterSteps rig(kScale, "10.1.1.20");
        rig.device.Password = kFactoryPassword;
        rig.device.AdapterGate = "10.1.1.1";
        EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                  std::optional<std::string>("PPPoE"));
        EXPECT_EQ(rig.device.IP, "10.1.1.20");
        const auto sessions = Sessions(journal, 3);
        ASSERT_GE(sessions.size(), 3u);
        // The line goes to the reset adapter (the address it moved to), before the account; the
        // adapter moves as its reply goes out, so the exit line may come too late.
        ASSERT_FALSE(sessions[1].empty());
        EXPECT_EQ(sessions[1].front(), "config network ip -addr 10.1.1.20 _mask 255.255.255.0");
        EXPECT_EQ(sessions[2].front(), "config user password");
      },
      120s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
  const std::string text = ReadWholeFile(journal);
  EXPECT_NE(text.find("moved to 192.168.1.10/24"), std::string::npos) << text;
  EXPECT_NE(text.find("moved to 10.1.1.20/24"), std::string::npos) << text;
}

// An adapter that comes back from its reset somewhere the PC does not look is not reached: the
// set-up ends with "ConnectError" after the bounded connects, the account unsent.
TEST_F(SipAdapterInRig, AnAdapterNotFoundAfterTheResetEndsWithConnectError) {
  auto lab = MakeLab();
  const std::string journal =
      StartAdapter(*lab, "adapter", "192.168.1.10",
                   "[vars]\npassword = Old123\nfactory-address = 192.168.1.77\n")
          .journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                  std::optional<std::string>("ConnectError"));
        const auto sessions = Sessions(journal, 1);
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].back(), "config system reload");
      },
      120s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// An adapter that hangs up after it took its console password back (so the factory password no
// longer logs in) takes nothing more: the set-up ends with "ConnectError" after three lines left
// unanswered in a row, never reporting the account written.
TEST_F(SipAdapterInRig, AnAdapterThatStopsAnsweringAfterTheResetIsNoSetUp) {
  auto lab = MakeLab();
  // The seventh command line is the save after the password: "config network show", the reset
  // and the reload, then "config user password" and the password twice.
  const std::string journal =
      StartAdapter(*lab, "adapter", "192.168.1.10",
                   "[vars]\npassword = Old123\n[device]\ndrop-on-line = 7\n")
          .journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                  std::optional<std::string>("ConnectError"));
        EXPECT_NE(rig.LogText().find("stopped answering"), std::string::npos) << rig.LogText();
        const std::vector<std::string> lines = AllLines(journal, 2);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "config system reload"), 1)
            << "the adapter is not reloaded as if set up";
      },
      180s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// What the adapter's SIP state shows names the outcome; the Internet text is split by whether
// the SIP server answers a ping from the PC. The retail chain's adapter is not asked.
TEST_F(SipAdapterInRig, TheSipStateNamesTheDiagnosisOutcome) {
  struct Case {
    const char* name;
    const char* registration;  // the provider's answer to the account, as the device keeps it
    const char* account;       // the account lines written, "none" before any
    const char* server;        // the SIP server of the provider
    const char* expected;
    const char* emptyText = nullptr;  // a reply text the model leaves empty
  };
  const Case cases[] = {
      {"registered", "registered", "100200", "sip.example.invalid", "Yes"},
      // The sample operator registers the one account it knows and no other.
      {"the sample account", "by-account", "74950001122 user alice74 password S1p-secret",
       "sip.example.invalid", "Yes"},
      {"an account the operator does not know", "by-account",
       "12ab user alice74 password S1p-secret", "sip.example.invalid", "LoginError"},
      {"password refused", "unauthorized", "100200", "sip.example.invalid", "PasswordError"},
      {"unknown login", "not-found", "100200", "sip.example.invalid", "LoginError"},
      {"server silent, reachable", "no-server", "100200", "192.168.1.10", "TrafficError"},
      {"server silent, unreachable", "no-server", "100200", "192.0.2.1", "InternetError"},
      {"waiting for the server", "trying", "100200", "sip.example.invalid", "WaitServer"},
      {"no account written", "registered", "none", "sip.example.invalid", "No"},
      {"an empty text is never found", "registered", "none", "sip.example.invalid", "No",
       "DIAG_SIP_REPLY_YES"},
  };
  auto lab = MakeLab();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "diag-" + std::to_string(&c - cases);
    const Adapter adapter =
        StartAdapter(*lab, name, "192.168.1.10",
                     std::string("[vars]\nsip-server = x\nsip-registration = ") + c.registration +
                         "\nsip-account = " + c.account + "\n");
    const std::string& journal = adapter.journal;
    const bool ran = lab->InPc(
        [&c, &journal] {
          AdapterSteps rig;
          rig.device.Password = kFactoryPassword;
          rig.Provider(1).SERVER = c.server;
          if (c.emptyText) rig.EmptySipText(c.emptyText);
          // The account as the set-up before left it in the chain's record.
          ChainRecord& chain = rig.steps.Services().chain;
          chain.WriteBegins(ChainWrite::SipAccount);
          chain.Written(ChainWrite::SipAccount);
          EXPECT_EQ(rig.steps.Run("sip_diag_a", kDiagOutcomes).outcome,
                    std::optional<std::string>(c.expected));
          // The last words say what the check found: a refusal is no account "checked".
          const bool registered = std::string(c.expected) == "Yes";
          EXPECT_EQ(rig.steps.LastWords(false),
                    registered ? "Учётная запись IP-телефонии записана и проверена."
                               : "Учётная запись IP-телефонии записана, но регистрация у "
                                 "оператора не прошла.");
          EXPECT_EQ(AllLines(journal, 1), (std::vector<std::string>{"show sip status", "logout"}));
          EXPECT_EQ(rig.steps.Setup().TargetFirmware, rig.device.Firmware);
          // Every verdict posts the VoIP usage report naming the provider chosen.
          const UsageReport report = UsageReport::Read(rig.steps.ProgramDir().toStdString());
          EXPECT_TRUE(report.written);
          EXPECT_EQ(report.masterType, "VOIP");
          EXPECT_EQ(report.masterSuccess, std::string(c.expected) == "Yes" ? "1" : "0");
          EXPECT_EQ(report.providerName, "Example SIP");
          if (std::string(c.expected) != "Yes") {
            const std::string log = rig.LogText();
            EXPECT_NE(log.find(std::string("Ping SIP-server: ") + c.server + " - "),
                      std::string::npos)
                << log;
          }
        },
        60s);
    EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
    lab->Stop(adapter.pid);
  }

  const Adapter retail = StartAdapter(*lab, "retail", "192.168.1.10");
  const std::string& journal = retail.journal;
  const bool ran = lab->InPc(
      [&journal] {
        AdapterSteps rig;
        rig.device.Password = kFactoryPassword;
        rig.steps.Setup().SipProviderIndex = 2;
        rig.Provider(2).SERVER = "192.168.1.10";
        ASSERT_EQ(rig.Provider(2).NAME_PROVIDER, TXMLProviderSIP::kRetailChainProvider);
        EXPECT_EQ(rig.steps.Run("sip_diag_a", kDiagOutcomes).outcome,
                  std::optional<std::string>("Yes"));
        EXPECT_EQ(AllLines(journal, 1), (std::vector<std::string>{"logout"}));
      },
      60s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
  lab->Stop(retail.pid);
}

// A typed value with a control code would start a console command of its own: the set-up ends
// before the adapter is touched, and the account is not remembered.
TEST_F(SipAdapterInRig, AValueWithAControlCodeSendsNothing) {
  auto lab = MakeLab();
  const std::string journal = StartAdapter(*lab, "adapter", "192.168.1.10").journal;
  const bool ran = lab->InPc([] {
    AdapterSteps rig;
    rig.steps.Setup().SipPassword = "pw\rconfig system default";
    EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
              std::optional<std::string>("ConnectError"));
    EXPECT_FALSE(QFile::exists(rig.steps.ProgramDir() + "SIP.xml"));
  });
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
  EXPECT_EQ(ReadWholeFile(journal).find(" open "), std::string::npos) << ReadWholeFile(journal);
}

// A number the operator's rule refuses (the number page's rule: digits only) meets the account
// line nowhere: the set-up ends before the adapter is touched.
TEST_F(SipAdapterInRig, ANumberTheOperatorsRuleRefusesSendsNothing) {
  auto lab = MakeLab();
  const std::string journal = StartAdapter(*lab, "adapter", "192.168.1.10").journal;
  const bool ran = lab->InPc([] {
    for (const char* number : {"12ab", "7 495 000-11-22", ""}) {
      SCOPED_TRACE(number);
      AdapterSteps rig;
      rig.steps.Setup().SipPhone = number;
      EXPECT_EQ(rig.steps.Run("sip_setup_a", kSetupOutcomes).outcome,
                std::optional<std::string>("ConnectError"));
      EXPECT_FALSE(QFile::exists(rig.steps.ProgramDir() + "SIP.xml"));
    }
  });
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
  EXPECT_EQ(ReadWholeFile(journal).find(" open "), std::string::npos) << ReadWholeFile(journal);
}

// The new console password: only Latin letters and digits, typed twice; a refused one leaves the
// adapter untouched. A connect that fails keeps the record's password and goes on.
TEST_F(SipAdapterInRig, TheConsolePasswordRule) {
  struct Case {
    const char* password;
    const char* repeat;
    const char* expected;
  };
  auto lab = MakeLab();
  const std::string journal = StartAdapter(*lab, "adapter", "192.168.1.10").journal;
  const bool ran = lab->InPc(
      [&journal] {
        for (const Case& c :
             {Case{"ab c", "ab c", "DeviceLoginPassError"},
              Case{"пароль", "пароль", "DeviceLoginPassError"},
              Case{"", "", "DeviceLoginPassError"}, Case{"Ab12", "Ab13", "DeviceLoginPassError"},
              Case{"Ab12", "Ab12", "Next"}}) {
          AdapterSteps rig;
          rig.device.Password = kFactoryPassword;
          rig.steps.Setup().NewDevicePassword = c.password;
          rig.steps.Setup().NewDevicePasswordRepeat = c.repeat;
          EXPECT_EQ(rig.steps.Run("algoritm_set_device_pass_sip", kPasswordOutcomes).outcome,
                    std::optional<std::string>(c.expected))
              << c.password << " / " << c.repeat;
          EXPECT_EQ(rig.device.Password, std::string(c.expected) == "Next" ? "Ab12" : "6381");
        }
        EXPECT_EQ(AllLines(journal, 1),
                  (std::vector<std::string>{"config user password", "Ab12", "Ab12", "config save",
                                            "logout"}));

        AdapterSteps unreachable(kScale, "192.168.1.99");
        unreachable.steps.Setup().NewDevicePassword = "Cd34";
        unreachable.steps.Setup().NewDevicePasswordRepeat = "Cd34";
        EXPECT_EQ(unreachable.steps.Run("algoritm_set_device_pass_sip", kPasswordOutcomes).outcome,
                  std::optional<std::string>("Next"));
        EXPECT_EQ(unreachable.device.Password, kOldPassword);
        EXPECT_NE(unreachable.LogText().find("The SIP adapter's password was not changed"),
                  std::string::npos);
      },
      120s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)"
                   << ReadWholeFile(journal);
}

// The set-up's own time against the simulated adapter, waits and reboots unscaled. Run by hand
// (--gtest_also_run_disabled_tests); it prints the figure and asserts nothing on it.
TEST_F(SipAdapterInRig, DISABLED_SetupWallTimeUnscaled) {
  // The servers and the wizard's clock as the wizard has them, not on the rig's scale.
  servers_.reset();
  servers_ = std::make_unique<pelix::search::testing::RegisteredServers>();
  ASSERT_TRUE(servers_->Registered());
  InstallClock(nullptr);
  auto lab = MakeLab();
  StartAdapter(*lab, "adapter", "192.168.1.10", "[vars]\npassword = Old123\n", 1.0);
  const bool ran = lab->InPc(
      [] {
        AdapterSteps rig(1.0);
        QElapsedTimer timer;
        timer.start();
        const StepRun setup = rig.steps.Run("sip_setup_a", kSetupOutcomes);
        const qint64 elapsed = timer.elapsed();
        EXPECT_EQ(setup.outcome, std::optional<std::string>("PPPoE"));
        std::printf("sip_setup_a unscaled: %lld ms\n", static_cast<long long>(elapsed));
      },
      600s);
  EXPECT_TRUE(ran) << "the code run in the lab failed (its output is above)";
}

}  // namespace
