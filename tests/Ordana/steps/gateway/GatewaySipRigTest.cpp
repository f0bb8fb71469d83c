// The gateway's SIP account steps through the factory against the sample VoIP gateway of data/
// over the real Kestrum.so: the set-up's lines in order with the operator's codes stored and the
// password kept out of the log, the diagnosis's passes (restart, line and Internet checks, the
// STUN fallback) with the gateway's replies given by each case, and the registration state.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/RegistryStore.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/UsageReport.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"

namespace gateway_sip_rig_test {

// gtest takes ownership of the registry environment and sets it up before any test in this binary
// runs; the pointer is kept only so the registration happens during static initialization.
const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

// The model picks both the sample model and the default device profile of SipGatewayRig.
constexpr const char* kModel = "R-5301VL-Q1";
// The three steps that are run through the factory: the account set-up, the registration diagnosis
// and the registration-state check.
constexpr const char* kSetup = "vog_sip_sa_setup";
constexpr const char* kDiag = "vog_sip_sa_diag";
constexpr const char* kStatus = "vog_sa_check_status_sip";
// The outcome names each step can report; they are passed to Run alongside the step name.
const std::vector<std::string> kSetupOutcomes = {"DeviceNotPresent", "Next"};
const std::vector<std::string> kDiagOutcomes = {"Yes",
                                                "No",
                                                "DeviceNotResponse",
                                                "LoginPassError",
                                                "NumberError",
                                                "WAN_CABLE_NOT_CONNECTED_BRIDGE",
                                                "WAN_CABLE_NOT_CONNECTED_ROUTER",
                                                "BridgeNoInternet",
                                                "RouterNoInternet"};
const std::vector<std::string> kStatusOutcomes = {"Opend", "Closed"};

// The typed account. SampleSetupLines expects these values verbatim in the userid, password and
// phonenumber lines, and the first test checks that the password text never reaches the log.
constexpr const char* kLogin = "alice74";
constexpr const char* kPhone = "74950001122";
constexpr const char* kSipPassword = "S1p-secret";

// The sample SIP providers in the program folder and the sample account of the first operator
// ("Example SIP", with a STUN server and dial-rule codes) in the wizard state.
void UseSampleAccount(OwnModelRig& gateway, std::unique_ptr<TXMLProviderSIP>& sip) {
  const QString folder = gateway.rig.ProgramDir();
  // QFile::copy does not overwrite an existing file, so an earlier copy is removed first to make
  // every rig start from the sample file.
  QFile::remove(folder + "providersip.xml");
  QFile::copy(QString(build_paths::kProgramDir) + "/providersip.xml", folder + "providersip.xml");
  // The provider list is owned by the caller's unique_ptr, and the device registry gets only the
  // raw pointer, so the list must outlive every step run on this rig.
  sip = std::make_unique<TXMLProviderSIP>(folder.toStdString());
  sip->Load();
  gateway.rig.Devices().sipProviders = sip.get();
  TSetup& state = gateway.State();
  // Index 1 selects the first provider in the file; the operator test below asserts that this is
  // "Example SIP" before it renames it.
  state.SipProviderIndex = 1;
  state.SipLogin = kLogin;
  state.SipPhone = kPhone;
  state.SipPassword = kSipPassword;
  // These three fields start in a known state: no fax, router mode, and the STUN flag cleared.
  // Each test either changes them or checks what the set-up step wrote into them.
  state.FaxMode = false;
  state.BridgeMode = 0;
  state.SipDiagFlag = 0;
}

// The R-5301VL-Q1 rig with the Kestrum library loaded and the sample account in place. The
// diagnosis tests pass their own profile to script the gateway's replies.
struct SipGatewayRig : OwnModelRig {
  explicit SipGatewayRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile), {.kestrum = true}) {
    // This runs in the constructor body, so the OwnModelRig base already has its rig and state
    // when the account is written into them.
    UseSampleAccount(*this, sip);
  }
  // Every command line the gateway received, over all sessions.
  std::vector<std::string> AllLines() const {
    std::vector<std::string> all;
    // Sessions are numbered from 1 through SessionCount, and their lines are appended in session
    // order.
    for (unsigned session = 1; session <= console->SessionCount(); ++session) {
      const std::vector<std::string> lines = GatewaySessionLines(*this, session);
      all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
  }
  // Only exact line matches are counted. For example, "voice config signal save" is not counted
  // when asking for "voice config signal save 1".
  long Count(const std::string& line) const {
    const std::vector<std::string> all = AllLines();
    return std::count(all.begin(), all.end(), line);
  }
  bool Logged(const std::string& part) const { return GatewayLogged(*this, part); }
  // This must stay alive as long as the rig does, because the device registry holds its raw
  // pointer.
  std::unique_ptr<TXMLProviderSIP> sip;
};

// The complete session for the sample account in router mode, without fax, behind the private WAN
// address 10.0.0.5. It covers the phone-line setup, the account lines, "ip ifconfig" to read the
// WAN address, STUN on with the proxy off and keep-alive, then the signal save, the phone port and
// the quit. Entry 15 ("stunactive 1 1") is where the VG-10 test cuts the list.
std::vector<std::string> SampleSetupLines() {
  const std::string s = "voice config signal ";
  return {"voice config fxo index 1",
          "voice config fxo pstnimpedance 1 1",
          "voice config fxo save 1",
          s + "index 1",
          s + "active 1 1",
          s + "registeraddress 1 sip.example.invalid",
          s + "registerport 1 5060",
          s + "serveraddress 1 sip.example.invalid",
          s + "serverport 1 5060",
          s + "userid 1 " + kLogin,
          s + "password 1 " + kSipPassword,
          s + "phonenumber 1 " + kPhone,
          s + "domain 1 sip.example.invalid",
          s + "phonesel 1 0 1",
          "ip ifconfig",
          s + "stunactive 1 1",
          s + "stunservaddr 1 stun.example.invalid",
          s + "stunservport 1 3478",
          s + "outboundactive 1 0",
          s + "natkaactive 1 1",
          s + "natkaintvl 1 50",
          s + "natkapolicy 1 1",
          "voice config signal mus 1 1",
          "voice config signal regtimeout 1 3600",
          "voice config signal rate 1 20",
          "voice config signal save",
          "voice config fxs index 1",
          "voice config fxs fax 1 t38",
          "voice config fxs flashmin 1 100",
          "voice config fxs flashmax 1 700",
          "voice config fxs vad 1 off",
          "voice config fxs save",
          "sys quit"};
}

TEST(GatewaySipSetup, TheSampleAccountIsWrittenWithStunBehindThePrivateWan) {
  SipGatewayRig gateway;
  const StepRun run = gateway.Run(kSetup, kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  EXPECT_EQ(GatewaySessionLines(gateway, 1), SampleSetupLines());
  // The set-up sets the flag to 1 because STUN was chosen; the diagnosis then waits 20 s instead
  // of 10 s before its first registration query.
  EXPECT_EQ(gateway.State().SipDiagFlag, 1);
  EXPECT_TRUE(gateway.Logged("The gateway's WAN address: 10.0.0.5; STUN is used"));

  std::string p8, p;
  // The operator's dial-rule codes are stored in the registry by the set-up; the sample operator's
  // codes are "7" and "810".
  RegReadSipProviderCodes(p8, p, *gateway.rig.Services().registry);
  EXPECT_EQ(p8, "7");
  EXPECT_EQ(p, "810");

  // The log shows the password line with the password replaced by five asterisks, and the raw
  // password appears nowhere in the log text.
  EXPECT_TRUE(gateway.Logged("voice config signal password 1 *****"));
  EXPECT_EQ(gateway.LogText().find(kSipPassword), std::string::npos) << gateway.LogText();
  // The account the gateway took registers.
  EXPECT_EQ(gateway.Run(kStatus, kStatusOutcomes).outcome, std::optional<std::string>("Opend"));
}

TEST(GatewaySipSetup, FaxesKeepStunOffAndTheDiagnosisKnowsIt) {
  SipGatewayRig gateway;
  // The flag is preset to 1 so that the test shows the set-up clears it for fax, rather than
  // merely leaving it unset.
  gateway.State().FaxMode = true;
  gateway.State().SipDiagFlag = 1;
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.State().SipDiagFlag, 0);
  // Exactly one STUN-off line is sent, and no STUN-on line is sent anywhere in the sessions.
  EXPECT_EQ(gateway.Count("voice config signal stunactive 1 0"), 1);
  EXPECT_EQ(gateway.Count("voice config signal stunactive 1 1"), 0);
}

// The operator whose login names its server: the gateway gets that server and the login's user
// part, STUN stays off in the gateway, the operator's DTMF line of the model is sent, and the
// provider list keeps the server for the rest of the run.
TEST(GatewaySipSetup, TheLoginNamesTheServerForMango) {
  SipGatewayRig gateway;
  TProviderSIP& chosen = *gateway.sip->Providers.front();
  ASSERT_EQ(chosen.NAME_PROVIDER, "Example SIP");
  // Renaming the chosen provider is what switches the set-up to that operator's handling; every
  // other field of the sample provider stays as loaded.
  chosen.NAME_PROVIDER = "Манго Телеком";
  // The part after the at sign becomes the server and domain, and the part before it becomes both
  // the user and the number.
  gateway.State().SipLogin = "bob@pbx.example.invalid";
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  const std::vector<std::string> lines = gateway.AllLines();
  for (const char* line :
       {"voice config signal registeraddress 1 pbx.example.invalid",
        "voice config signal registerport 1 5060", "voice config signal userid 1 bob",
        "voice config signal phonenumber 1 bob", "voice config signal domain 1 pbx.example.invalid",
        "voice config signal stunactive 1 0", "voice config signal natkaactive 1 0",
        "voice config signal dtmf 1 rfc2833"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  EXPECT_EQ(gateway.State().SipDiagFlag, 1) << "the diagnosis still counts STUN as chosen";
  // The provider record itself is rewritten with the login's server, port 5060 and domain, so
  // later steps in the same run read those values.
  EXPECT_EQ(chosen.SERVER, "pbx.example.invalid");
  EXPECT_EQ(chosen.PORT, 5060);
  EXPECT_EQ(chosen.DEFAULT_DOMAIN, "pbx.example.invalid");
}

// A value typed on the account page that would start another console line: nothing is sent.
TEST(GatewaySipSetup, ALoginWithALineBreakSendsNothing) {
  SipGatewayRig gateway;
  // The CR LF would end the userid line and send "sys romreset" as a separate command.
  gateway.State().SipLogin = "alice\r\nsys romreset";
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));
  // No session is opened at all, so the value is refused before any connection is made; the step
  // reports DeviceNotPresent.
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
  EXPECT_TRUE(gateway.Logged("control character"));
}

// A login typed with the Russian layout, which no SIP address carries: nothing is sent, and the
// log says why (the account page holds it back by the same rule).
TEST(GatewaySipSetup, ALoginOutsideAsciiSendsNothing) {
  SipGatewayRig gateway;
  // A Cyrillic login: the step refuses it as outside ASCII before connecting.
  gateway.State().SipLogin = "фдшсу74";
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
  EXPECT_TRUE(gateway.Logged("outside ASCII"));
}

TEST(GatewaySipSetup, AGatewayThatIsGoneIsNotPresent) {
  SipGatewayRig gateway;
  // The console simulator is stopped before the run, so the step can make no connection.
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));
}

// A gateway whose record lacks the signal and phone-port commands: each is left out and logged,
// never replaced by another command's text.
TEST(GatewaySipSetup, CommandsTheModelLacksAreLeftOutAndLogged) {
  devsim::DeviceProfile profile =
      devsim::DeviceProfile::Parse(FamilyFile("gateway", "VG-10.profile"));
  // This is a plain OwnModelRig for the VG-10 rather than SipGatewayRig, so the sample account is
  // put in place by hand.
  OwnModelRig gateway("gateway", "VG-10", std::move(profile), {.kestrum = true});
  std::unique_ptr<TXMLProviderSIP> sip;
  UseSampleAccount(gateway, sip);
  EXPECT_EQ(gateway.Run(kSetup, kSetupOutcomes).outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  std::vector<std::string> expected = SampleSetupLines();
  // Its "ip ifconfig" shows no WAN interface: no STUN, no keep-alive.
  expected.erase(expected.begin() + 15, expected.end());
  // The three network features are still sent, as "off" lines.
  for (const char* line : {"stunactive 1 0", "outboundactive 1 0", "natkaactive 1 0"})
    expected.push_back(std::string("voice config signal ") + line);
  expected.push_back("sys quit");
  EXPECT_EQ(GatewaySessionLines(gateway, 1), expected);
  // Each missing command is logged under its OTHER_COMMANDS key.
  for (const char* key : {"SIGNAL_MUS", "SIGNAL_SAVE", "FXS_INDEX", "FXS_SAVE"})
    EXPECT_TRUE(GatewayLogged(gateway, std::string("no command OTHER_COMMANDS/") + key)) << key;
}

// The gateway's replies for one diagnosis, by call.
struct DiagCase {
  // The label also names the parameterized test case.
  const char* label;
  // Sets BridgeMode to 1.
  bool bridge = false;
  // Sets SipDiagFlag to 1, as the set-up does when STUN was chosen.
  bool stun = false;
  std::vector<std::string> regstatus;  // one reply a pass; the last repeats
  std::vector<std::string> nat;        // "ip stun stat", the last repeats
  // When this is false, the enet1 status reply is rewritten to show link state 0.
  bool linkUp = true;
  // Chooses the reply to every "ip ping " command, answered or not.
  bool pings = false;
  // At 60000 ms, even with the 0.01 wait scale, the gateway is still booting when the step stops
  // waiting.
  int rebootTimeMs = 100;
  const char* outcome = "";
  // The expected number of registration passes; each pass sends "voice sip sigreg 1" and "voice
  // sip regstatus 1" once.
  long passes = 1;
  // The expected counts of "sys reboot" and of the STUN-fallback lines "stunact 1 0" and "save 1".
  long reboots = 0;
  long fallbacks = 0;
};

// The nth call to the command gets the nth reply, counting from 1, and the default reply is the
// last one, so later calls repeat it. For example, {408, OK} answers the first call with 408 and
// every later call with OK. An empty list gives an empty default and no numbered replies.
devsim::CommandRule Replies(const std::string& command, const std::vector<std::string>& replies) {
  devsim::CommandRule rule;
  rule.command = command;
  rule.reply = replies.empty() ? std::string() : replies.back();
  for (std::size_t call = 0; call < replies.size(); ++call)
    rule.numberedReplies.emplace_back(static_cast<int>(call) + 1, replies[call]);
  return rule;
}

devsim::DeviceProfile DiagProfile(const DiagCase& c) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.rebootTimeMs = c.rebootTimeMs;
  // The model's own rules for the two queries are removed, so only the scripted replies can answer
  // them.
  std::erase_if(profile.commands, [](const devsim::CommandRule& rule) {
    return rule.command == "voice sip regstatus 1" || rule.command == "ip stun stat";
  });
  profile.commands.push_back(Replies("voice sip regstatus 1", c.regstatus));
  profile.commands.push_back(Replies("ip stun stat", c.nat));
  if (!c.linkUp)
    for (devsim::CommandRule& rule : profile.commands)
      if (rule.command == "sys ethctl disp enet1")
        rule.reply = "enet1 Port Status:\r\nLinkSt         =          0";
  // A prefix rule, so a ping to any target gets this one reply.
  devsim::CommandRule ping;
  ping.command = "ip ping ";
  ping.prefix = true;
  ping.reply = c.pings ? "3 packets, 3 rcvd  rate 100%" : "ping: no answer";
  profile.commands.push_back(ping);
  return profile;
}

class GatewaySipDiag : public ::testing::TestWithParam<DiagCase> {};

TEST_P(GatewaySipDiag, NamesWhereTheRegistrationFails) {
  const DiagCase& c = GetParam();
  SipGatewayRig gateway(DiagProfile(c));
  // The restarts take their waits on a fast clock, so the gateway is back when asked.
  gateway.rig.Waits().scale = 0.01;
  gateway.State().BridgeMode = c.bridge ? 1 : 0;
  gateway.State().SipDiagFlag = c.stun ? 1 : 0;
  const StepRun run = gateway.Run(kDiag, kDiagOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  // sigreg and regstatus go out once per pass, so both counts equal the number of passes.
  EXPECT_EQ(gateway.Count("voice sip regstatus 1"), c.passes);
  EXPECT_EQ(gateway.Count("voice sip sigreg 1"), c.passes);
  EXPECT_EQ(gateway.Count("sys reboot"), c.reboots);
  EXPECT_EQ(gateway.Count("voice config signal stunact 1 0"), c.fallbacks);
  EXPECT_EQ(gateway.Count("voice config signal save 1"), c.fallbacks);
  // The registration state the gateway reported last stays for the result page.
  if (c.outcome == std::string("Yes")) {
    EXPECT_EQ(gateway.State().SipRegState, "Register status: Register OK");
  }
  // A gateway still restarting when the step gave up has not finished its boot.
  if (c.outcome != std::string("DeviceNotResponse")) {
    EXPECT_EQ(gateway.console->BootCount(), static_cast<unsigned>(c.reboots));
  }
  // The first registration wait is RegisterWaitMs: 20000 with STUN and 10000 without.
  const long firstWait = std::count(run.waits.begin(), run.waits.end(), c.stun ? 20000 : 10000);
  EXPECT_GE(firstWait, 1) << "the gateway is given its time to register";
}

const std::string kOk = "Register status: Register OK";
// Builds a scripted error reply; for example, Code("-1") gives "Register error code: -1".
std::string Code(const std::string& code) { return "Register error code: " + code; }

// In router mode without STUN, one pass decides every case. In bridge mode, a first pass ending in
// 408, -1 or the no-user reply earns a restart and a second pass. With STUN, a symmetric or
// still-discovering NAT earns the fallback lines, a restart and a second pass. With both bridge
// mode and STUN, the run in the last case ends after three passes and two restarts.
INSTANTIATE_TEST_SUITE_P(
    Passes, GatewaySipDiag,
    ::testing::Values(
        DiagCase{.label = "RegisteredAtOnce", .regstatus = {kOk}, .outcome = "Yes"},
        DiagCase{.label = "Code401", .regstatus = {Code("401")}, .outcome = "LoginPassError"},
        DiagCase{.label = "Code403InBridgeMode",
                 .bridge = true,
                 .regstatus = {Code("403")},
                 .outcome = "LoginPassError"},
        DiagCase{.label = "Code500", .regstatus = {Code("500")}, .outcome = "LoginPassError"},
        DiagCase{.label = "Code404", .regstatus = {Code("404")}, .outcome = "NumberError"},
        DiagCase{.label = "Code408", .regstatus = {Code("408")}, .outcome = "No"},
        DiagCase{.label = "Code408InBridgeModeAfterARestart",
                 .bridge = true,
                 .regstatus = {Code("408")},
                 .outcome = "No",
                 .passes = 2,
                 .reboots = 1},
        DiagCase{.label = "RegisteredAfterTheRestart",
                 .bridge = true,
                 .regstatus = {Code("408"), kOk},
                 .outcome = "Yes",
                 .passes = 2,
                 .reboots = 1},
        DiagCase{.label = "SilentAfterTheRestart",
                 .bridge = true,
                 .regstatus = {Code("408")},
                 .rebootTimeMs = 60000,
                 .outcome = "DeviceNotResponse",
                 .passes = 1,
                 .reboots = 1},
        DiagCase{.label = "NoServerWithTheCableOut",
                 .regstatus = {Code("-1")},
                 .linkUp = false,
                 .outcome = "WAN_CABLE_NOT_CONNECTED_ROUTER"},
        DiagCase{.label = "NoServerWithTheCableOutInBridgeMode",
                 .bridge = true,
                 .regstatus = {Code("-1")},
                 .linkUp = false,
                 .outcome = "WAN_CABLE_NOT_CONNECTED_BRIDGE",
                 .passes = 2,
                 .reboots = 1},
        DiagCase{.label = "NoServerAndNoPings",
                 .regstatus = {Code("-1")},
                 .outcome = "RouterNoInternet"},
        DiagCase{.label = "NoSuchUserAndNoPingsInBridgeMode",
                 .bridge = true,
                 .regstatus = {"Register status: User not exist!\r\n" + Code("200")},
                 .outcome = "BridgeNoInternet",
                 .passes = 2,
                 .reboots = 1},
        DiagCase{.label = "NoServerButThePingsAnswer",
                 .regstatus = {Code("-1")},
                 .pings = true,
                 .outcome = "No"},
        // -100 only begins like -1: the cable is not looked at.
        DiagCase{.label = "CodeMinus100IsNotMinus1",
                 .regstatus = {Code("-100")},
                 .linkUp = false,
                 .outcome = "No"},
        DiagCase{.label = "SymmetricNatFallsBackAndRegisters",
                 .stun = true,
                 .regstatus = {Code("408"), kOk},
                 .nat = {"NAT Type is SYMMETRIC"},
                 .outcome = "Yes",
                 .passes = 2,
                 .reboots = 1,
                 .fallbacks = 1},
        DiagCase{.label = "DiscoveryThreeTimesStillFallsBack",
                 .stun = true,
                 .regstatus = {Code("408")},
                 .nat = {"NAT Type is discovery process"},
                 .outcome = "No",
                 .passes = 2,
                 .reboots = 1,
                 .fallbacks = 1},
        DiagCase{.label = "AnOpenNatIsNoFallback",
                 .stun = true,
                 .regstatus = {Code("408")},
                 .nat = {"NAT Type is Full Cone"},
                 .outcome = "No"},
        DiagCase{.label = "ThreePassesAtMost",
                 .bridge = true,
                 .stun = true,
                 .regstatus = {Code("408")},
                 .nat = {"NAT Type is discovery process", "NAT Type is SYMMETRIC"},
                 .outcome = "No",
                 .passes = 3,
                 .reboots = 2,
                 .fallbacks = 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Both ends of a diagnosis post the usage report of a VoIP set-up from the provider list, naming
// the SIP provider the user chose.
TEST(GatewaySipDiag, TheUsageReportNamesTheChosenSipProvider) {
  struct Case {
    // Provider 3 is "Example SIP Business" in the sample file. The success flag is "1" when the
    // outcome is Yes and "0" when it is No.
    int32_t provider;
    const char* name;
    std::string regstatus;
    const char* outcome;
    const char* success;
  };
  for (const Case& c : {Case{1, "Example SIP", kOk, "Yes", "1"},
                        Case{3, "Example SIP Business", Code("408"), "No", "0"}}) {
    SCOPED_TRACE(c.name);
    // This DiagCase only scripts the registration reply; its label is unused outside the trace.
    SipGatewayRig gateway(DiagProfile(DiagCase{.label = c.name, .regstatus = {c.regstatus}}));
    gateway.rig.Waits().scale = 0.01;
    gateway.State().SipProviderIndex = c.provider;
    EXPECT_EQ(gateway.Run(kDiag, kDiagOutcomes).outcome, std::optional<std::string>(c.outcome));
    // The report is read back from the program folder after the diagnosis has written it.
    const UsageReport report = UsageReport::Read(gateway.rig.ProgramDir().toStdString());
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.masterType, "VOIP");
    EXPECT_EQ(report.masterSuccess, c.success);
    EXPECT_EQ(report.masterDb, "1");
    EXPECT_EQ(report.providerName, c.name);
  }
}

TEST(GatewaySipDiag, DiscoveryIsAskedThreeTimesTwentySecondsApart) {
  DiagCase c{.stun = true, .regstatus = {Code("408")}, .nat = {"NAT Type is discovery process"}};
  SipGatewayRig gateway(DiagProfile(c));
  gateway.rig.Waits().scale = 0.01;
  gateway.State().SipDiagFlag = 1;
  const StepRun run = gateway.Run(kDiag, kDiagOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("No"));
  // With STUN on and the NAT still being discovered, the type is asked three times before the
  // fallback.
  EXPECT_EQ(gateway.Count("ip stun stat"), 3);
  // The first wait for the registration with STUN, then two between the asks.
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 20000), 3);
}

TEST(GatewaySipDiag, AGatewayThatIsGoneDoesNotRespond) {
  SipGatewayRig gateway;
  // With the console stopped, the step tries to connect twice, 3 s apart, and then reports
  // DeviceNotResponse.
  gateway.console->Stop();
  const StepRun run = gateway.Run(kDiag, kDiagOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 3000), 1) << "one retry, 3 s later";
}

TEST(GatewaySipStatus, ARefusedAccountIsClosed) {
  SipGatewayRig gateway;
  // The flag is preset to open, so the test shows the step clearing it.
  gateway.State().SipStatusOpen = true;
  EXPECT_EQ(gateway.Run(kStatus, kStatusOutcomes).outcome, std::optional<std::string>("Closed"));
  EXPECT_FALSE(gateway.State().SipStatusOpen);
  // The default profile's regstatus reply is a refusal, and that reply text is what remains in
  // SipRegState.
  EXPECT_NE(gateway.State().SipRegState, "") << "the refusal as the gateway words it";
  gateway.LinesUpTo("sys quit");
  // The status step opens one session and sends only the two registration queries before quitting.
  EXPECT_EQ(GatewaySessionLines(gateway, 1),
            (std::vector<std::string>{"voice sip sigreg 1", "voice sip regstatus 1", "sys quit"}));
}

// A gateway out of reach is not taken as registered: the final menu shows the line as closed.
TEST(GatewaySipStatus, AGatewayOutOfReachIsClosed) {
  SipGatewayRig gateway;
  gateway.State().SipStatusOpen = true;
  // A status check with no reachable gateway must still clear the open flag set above.
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run(kStatus, kStatusOutcomes).outcome, std::optional<std::string>("Closed"));
  EXPECT_FALSE(gateway.State().SipStatusOpen);
}

}  // namespace gateway_sip_rig_test
