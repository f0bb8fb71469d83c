// The ADSL line steps: the reboot a PPPoA channel needs, the annex written, the console idle time
// and the line state checks against simulated modems of the sample models, the branch decisions,
// and the Annex and VPI/VCI pages.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/adsl/TADSL_CHECK_ADSL.h"
#include "Ordana/steps/adsl/TSA_SYS_REBOOT.h"
#include "Ordana/steps/adsl/TS_GET_VPI_VCI.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/adsl/TStepAnnex.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"

namespace {

using namespace std::chrono_literals;

// gtest takes ownership of the environment and runs its SetUp before the first test and TearDown
// after the last; the pointer is kept only so the registration happens while namespace-scope
// objects are initialised.
const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

// The sessions' own pacing ends at once; the steps' waits go through the rig.
class NoSleepClock : public IClock {
 public:
  // Only the pause disappears: anything reading Now still sees wall-clock time.
  void Sleep(int) override {}
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

// A modem of a sample model with all three console sessions pointed at its simulated device.
struct AdslRig : ConsoleStepsRig {
  std::unique_ptr<TOvTel> session;
  // Installed by address in the constructor, so it must outlive that installation; the destructor
  // ends it.
  NoSleepClock clock;

  // The console rig is built from the given profile first, then the clock is installed and the
  // wizard's session is pointed at the simulated console's port and set on the device layer before
  // InstallGlobals is called.
  AdslRig(const std::string& model, devsim::DeviceProfile profile)
      : ConsoleStepsRig(model, std::move(profile)) {
    InstallClock(&clock);
    // Waits pump the events at a twentieth of their time, so the device answers meanwhile.
    Waits().scale = 0.05;
    // The session logs in with the setup's factory password and is owned here; the device layer
    // holds only a raw pointer to it, valid while the rig lives.
    session = std::make_unique<TOvTel>(Setup().FactoryPassword);
    session->SetPort(console.Port());
    deviceLayer.kestrum = session.get();
    deviceLayer.InstallGlobals();
  }
  // Delegates with the model's own sample profile, for tests that change nothing on the simulated
  // device.
  explicit AdslRig(const std::string& model) : AdslRig(model, ModelProfile(model)) {}
  // Runs before the members are destroyed, so nothing is left pointing at clock once it goes.
  ~AdslRig() { InstallClock(nullptr); }

  // The command lines of every session, without the login and the menu choices.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    // Sessions are numbered from 1 and read until the first one the journal received nothing on,
    // so an empty session ends the scan. Blank lines, admin, the device's password, 24 and 8 are
    // dropped, so a command equal to one of these would be dropped too.
    for (unsigned s = 1; !console.Journal().Received(s).empty(); ++s)
      for (const std::string& line : ConsoleLines(console, s))
        if (!line.empty() && line != "admin" && line != device.Password && line != "24" &&
            line != "8")
          commands.push_back(line);
    return commands;
  }
  // Searches the whole log text, so a match inside a longer line counts.
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }
};

// Counts exact lines only: a line with extra text after the command is not counted.
int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A sample model's console with a variable started at another value.
devsim::DeviceProfile WithVariable(const std::string& model, const std::string& name,
                                   const std::string& value) {
  devsim::DeviceProfile profile = ModelProfile(model);
  // Every variable with that name is changed; a name the profile lacks changes nothing, and the
  // sample's value stays.
  for (devsim::Assignment& variable : profile.variables)
    if (variable.name == name) variable.value = value;
  return profile;
}

// A console in the sample modems' menu style with the given commands.
devsim::DeviceProfile MenuConsole(const std::string& commands) {
  // The header sets the menu login, the ras> prompt and makes sys quit close the session; the
  // given sections are appended after it, and an empty string leaves just the header.
  return devsim::DeviceProfile::Parse(R"(
[device]
login-style = menu
prompt = "ras> "
[command sys quit]
action = close
)" + commands);
}

// ---- The reboot a PPPoA channel needs (68) ----

const std::vector<std::string> kRebootOutcomes = {"Next"};

// The device drops the session as it reboots; the step names its one outcome only after the
// restart wait, however many PPPoA channels the tariff has.
TEST(SysReboot, APppoaTariffRebootsTheModemOnceAndGoesOnAfterwards) {
  // One and two PPPoA channels, each on a fresh rig so the journals do not mix.
  for (int pppoaChannels : {1, 2}) {
    SCOPED_TRACE(pppoaChannels);
    devsim::DeviceProfile profile = ModelProfile("R-5301VL-Q1");
    // A short simulated reboot, so the device drops and comes back within the run.
    profile.rebootTimeMs = 200;
    AdslRig rig("R-5301VL-Q1", profile);
    // A PPPoE channel sits beside the PPPoA ones; the PPPoA channels get VPI 0 and VCI 35, then 36
    // for the second.
    rig.AddChannel("Routing", "PPPoE");
    for (int i = 0; i < pppoaChannels; ++i)
      rig.AddChannel("Routing", "PPPoA", "0", std::to_string(35 + i));
    const StepRun run = rig.Run("algoritm_sys_reboot", kRebootOutcomes);
    EXPECT_EQ(run.error, "");
    ASSERT_EQ(run.outcome, std::optional<std::string>("Next"));
    EXPECT_TRUE(rig.Logged("it reboots")) << "named before the device dropped the session";
    // Exactly one wait of the restart length, whether one or two PPPoA channels are there.
    EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), TSA_SYS_REBOOT::kRestartMs), 1);
    // Only the presence of LF followed by CR in session 1's raw input is checked, not its
    // position.
    EXPECT_NE(rig.console.Journal().Received(1).find("\n\r"), std::string::npos)
        << "the line of LF and CR goes first";
    const std::vector<std::string> commands = rig.Commands();
    EXPECT_EQ(CountOf(commands, "sys reboot"), 1);
    EXPECT_EQ(CountOf(commands, "wan pppoa drop"), 1);
    // Iterators into the same vector: comparing them checks the drop line was sent before the
    // reboot line.
    const auto drop = std::find(commands.begin(), commands.end(), "wan pppoa drop");
    const auto reboot = std::find(commands.begin(), commands.end(), "sys reboot");
    EXPECT_LT(drop, reboot);
    EXPECT_FALSE(rig.Logged("is ignored")) << "one outcome only";
    // Waits up to ten seconds for the raw reboot line ending in CR to reach the journal.
    EXPECT_TRUE(rig.console.Journal().WaitFor("sys reboot\r", 10s));
  }
}

// Neither a tariff without PPPoA nor a model that needs no reboot sends anything; both go on.
TEST(SysReboot, ATariffWithoutPppoaAndAModelWithoutTheFlagGoOnAtOnce) {
  {
    // Only PPPoE and bridge channels on the model that does reboot: nothing may reach the console.
    AdslRig rig("R-5301VL-Q1");
    rig.AddChannel("Routing", "PPPoE");
    rig.AddChannel("Bridge", "RFC 1483");
    EXPECT_EQ(rig.Run("algoritm_sys_reboot", kRebootOutcomes).outcome,
              std::optional<std::string>("Next"));
    EXPECT_EQ(rig.console.Journal().Received(), "");
  }
  {
    // A PPPoA channel on R-5300: the model alone is what keeps the console silent.
    AdslRig rig("R-5300");
    rig.AddChannel("Routing", "PPPoA");
    EXPECT_EQ(rig.Run("algoritm_sys_reboot", kRebootOutcomes).outcome,
              std::optional<std::string>("Next"));
    EXPECT_EQ(rig.console.Journal().Received(), "");
  }
}

// A cancel during the restart wait goes on at once: nothing more reaches the device.
TEST(SysReboot, ACancelDuringTheRestartGoesOnWithoutTheLoginAfterIt) {
  devsim::DeviceProfile profile = ModelProfile("R-5301VL-Q1");
  // A 100 ms reboot keeps the run short.
  profile.rebootTimeMs = 100;
  AdslRig rig("R-5301VL-Q1", profile);
  rig.AddChannel("Routing", "PPPoA");
  // Built over the rig's waits with the restart length, then installed as the services' waits so
  // the step's waits pass through it.
  CancelAtWaitOf waits(rig.Waits(), rig.Setup(), TSA_SYS_REBOOT::kRestartMs);
  rig.Services().waits = &waits;
  const StepRun run = rig.Run("algoritm_sys_reboot", kRebootOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // No wait of the after-login length, and session 2 received nothing: the step did not log in
  // again.
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), TSA_SYS_REBOOT::kAfterLoginMs), 0);
  EXPECT_EQ(rig.console.Journal().Received(2), "") << "no login after the cancel";
}

// One faulty console: its command sections, whether it is stopped before the run, and text the log
// must contain.
struct RebootFault {
  const char* name;
  const char* commands;  // the console's reboot side
  bool stopped;          // the device is gone
  const char* logged;
};

// Prints just the name, so gtest's messages name the case instead of dumping the struct's bytes.
void PrintTo(const RebootFault& c, std::ostream* out) { *out << c.name; }

class SysRebootFaults : public ::testing::TestWithParam<RebootFault> {};

// A device that never drops the session, drops it early, or is not there: the step still goes
// on with its one outcome, within its bound, and the log says what happened.
TEST_P(SysRebootFaults, EndInNextWithALogLine) {
  const RebootFault& c = GetParam();
  AdslRig rig("R-5301VL-Q1", MenuConsole(c.commands));
  rig.AddChannel("Routing", "PPPoA");
  // A console stopped before the run leaves the device absent for the whole step.
  if (c.stopped) rig.console.Stop();
  const StepRun run = rig.Run("algoritm_sys_reboot", kRebootOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // Once the outcome is named the run must not be left awaiting anything.
  EXPECT_FALSE(run.awaiting);
  EXPECT_TRUE(rig.Logged(c.logged)) << rig.LogText();
}

// One device replies OK to every command and never drops, one drops at the PPPoA drop line before
// the reboot line is sent, and one is stopped with only the menu header; each test is named after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Devices, SysRebootFaults,
    ::testing::Values(RebootFault{"KeepsTheSession", "[command *]\nreply = OK\n", false,
                                  "kept the session open after the reboot line"},
                      RebootFault{"DropsOnTheFirstLine",
                                  "[command wan pppoa drop]\naction = drop\n", false,
                                  "dropped the session"},
                      RebootFault{"Gone", "", true, "the set-up goes on"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The annex written (144) ----

// The current device's address and password, not those the session used last.
TEST(SetAnnex, LogsInWithTheCurrentDeviceAndWritesTheChosenAnnex) {
  // Each annex flag paired with the console line it must produce.
  for (const auto& [annexB, line] :
       {std::pair{true, "wan adsl annex b"}, std::pair{false, "wan adsl annex a"}}) {
    devsim::DeviceProfile profile = ModelProfile("R-5301VL-Q1");
    // A password other than the sample's, set on both the simulated device and the current device
    // record, so only the current device's password matches.
    profile.password = "Own-pw1";
    AdslRig rig("R-5301VL-Q1", profile);
    rig.device.Password = "Own-pw1";
    rig.Setup().AnnexB = annexB;
    const StepRun run = rig.Run("algoritm_set_annex", {"Next"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
    // Waits for the quit line so the journal holds the whole session before Commands reads it.
    rig.console.Journal().WaitFor("sys quit\r", 10s);
    // The whole command list, in order, with nothing else in it.
    EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"sys atsh", line, "sys quit"}));
    EXPECT_TRUE(rig.Logged(annexB ? "Annex B written" : "Annex A written"));
  }
}

// A stopped console still ends in Next, and the log says the annex was not written.
TEST(SetAnnex, AGoneDeviceStillLeadsOnAndSaysSo) {
  AdslRig rig("R-5301VL-Q1");
  rig.console.Stop();
  EXPECT_EQ(rig.Run("algoritm_set_annex", {"Next"}).outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(rig.Logged("not written"));
}

// ---- The console idle time (270) ----

struct StdioCase {
  // The device's reply to sys stdio, the outcome it must give, and the setting line expected
  // exactly once.
  const char* name;
  const char* reply;
  const char* outcome;
  const char* setting;
};

// Names the case in gtest's messages.
void PrintTo(const StdioCase& c, std::ostream* out) { *out << c.name; }

class AdslCheckStatus : public ::testing::TestWithParam<StdioCase> {};

TEST_P(AdslCheckStatus, TheReplyNamesTheOutcomeAndSixMinutesAreSetInItsUnit) {
  const StdioCase& c = GetParam();
  // Only a bare sys stdio gets the case's reply; any sys stdio with an argument answers OK.
  AdslRig rig("R-5300", MenuConsole(std::string("[command sys stdio]\nreply = ") + c.reply +
                                    "\n[command sys stdio *]\nreply = OK\n"));
  const StepRun run = rig.Run("adsl_check_status", {"Secured", "Opend"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  rig.console.Journal().WaitFor("sys quit\r", 10s);
  const std::vector<std::string> commands = rig.Commands();
  EXPECT_EQ(CountOf(commands, "sys stdio"), 1);
  EXPECT_EQ(CountOf(commands, c.setting), 1);
  // BridgeMode ends at 1 whichever outcome is named.
  EXPECT_EQ(rig.Setup().BridgeMode, 1);
}

// The setting follows the reply's unit: minutes give sys stdio 6, seconds give sys stdio 360 (6 ×
// 60 = 360). Only a value already at six minutes, as 6 or 360, is Secured.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdslCheckStatus,
    ::testing::Values(
        StdioCase{"FiveMinutes", "console idle timeout = 5 minutes", "Opend", "sys stdio 6"},
        StdioCase{"SixMinutes", "console idle timeout = 6 minutes", "Secured", "sys stdio 6"},
        StdioCase{"ThreeHundredSixtySeconds", "console idle timeout = 360 seconds", "Secured",
                  "sys stdio 360"},
        StdioCase{"ThreeHundredSeconds", "console idle timeout = 300 seconds", "Opend",
                  "sys stdio 360"},
        // No unit named: logged, and minutes as the device's usual unit.
        StdioCase{"NoUnit", "Invalid command", "Opend", "sys stdio 6"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown console is not a secured one.
TEST(AdslCheckStatusFaults, AGoneDeviceCountsAsOpenWithALogLine) {
  // A stopped console counts as Opend and still sets BridgeMode to 1.
  AdslRig rig("R-5300");
  rig.console.Stop();
  EXPECT_EQ(rig.Run("adsl_check_status", {"Secured", "Opend"}).outcome,
            std::optional<std::string>("Opend"));
  EXPECT_TRUE(rig.Logged("Console idle time not checked"));
  EXPECT_EQ(rig.Setup().BridgeMode, 1);
}

TEST(AdslCheckStatusFaults, ModelsThatCloseTheirConsoleThemselvesAreNotAsked) {
  AdslRig rig("R-5300");
  // Only the device record names R-860VU-S1 while the simulated console stays R-5300; the step
  // answers Secured from the model name and sends nothing.
  rig.device.Model = "R-860VU-S1";
  EXPECT_EQ(rig.Run("adsl_check_status", {"Secured", "Opend"}).outcome,
            std::optional<std::string>("Secured"));
  EXPECT_EQ(rig.console.Journal().Received(), "");
}

// ---- The line state (271) ----

struct LineCase {
  // The text the simulated modem's adsl-line variable is set to, and the outcome it must give.
  const char* line;  // the sample R-5300's adsl-line
  const char* outcome;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.line; }

class AdslLineState : public ::testing::TestWithParam<LineCase> {};

TEST_P(AdslLineState, TheModemsAnswerNamesTheOutcome) {
  // The sample profile with adsl-line started at the case's text.
  AdslRig rig("R-5300", WithVariable("R-5300", "adsl-line", GetParam().line));
  const StepRun run = rig.Run("adsl_check_adsl", {"On", "Off"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(GetParam().outcome)) << GetParam().line;
  // One status query per run; an answering device is not asked again.
  EXPECT_EQ(CountOf(rig.Commands(), "wan adsl status"), 1);
}

// Names are the line texts with spaces removed, e.g. not up becomes notup, since gtest names may
// not hold spaces.
INSTANTIATE_TEST_SUITE_P(Sample, AdslLineState,
                         ::testing::Values(LineCase{"up", "On"}, LineCase{"not up", "Off"},
                                           LineCase{"initializing", "On"}),
                         [](const auto& info) {
                           std::string name = info.param.line;
                           std::erase(name, ' ');
                           return name;
                         });

// "not up" holds " up": it wins, in the model's words and in plain ones.
TEST(AdslLineOutcome, NotUpIsLookedForFirst) {
  const std::string notUp = "DSL modem is not up";
  // With the model's marker, not up is found before the bare up inside it.
  EXPECT_EQ(TADSL_CHECK_ADSL::LineOutcome("DSL modem is not up", notUp), "Off");
  // An empty marker still finds the plain not up.
  EXPECT_EQ(TADSL_CHECK_ADSL::LineOutcome("line is not up", ""), "Off");
  EXPECT_EQ(TADSL_CHECK_ADSL::LineOutcome("current modem status: ADSL line is up", notUp), "On");
  // initializing counts as On.
  EXPECT_EQ(TADSL_CHECK_ADSL::LineOutcome("status: initializing", notUp), "On");
  // An empty reply names no state and is Off.
  EXPECT_EQ(TADSL_CHECK_ADSL::LineOutcome("", notUp), "Off");
}

TEST(AdslLineStateFaults, ANoMarkerReplyOrAGoneDeviceIsOffWithALogLine) {
  {
    // The status reply holds neither marker.
    AdslRig rig("R-5300", MenuConsole("[command wan adsl status]\nreply = Invalid command\n"));
    EXPECT_EQ(rig.Run("adsl_check_adsl", {"On", "Off"}).outcome, std::optional<std::string>("Off"));
    EXPECT_TRUE(rig.Logged("names no state"));
  }
  {
    AdslRig rig("R-5300");
    rig.console.Stop();
    const StepRun run = rig.Run("adsl_check_adsl", {"On", "Off"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Off"));
    EXPECT_TRUE(rig.Logged("no connection"));
    // A gone device is tried twice: exactly one 2000 ms wait between the tries.
    EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 2000), 1) << "one retry after 2 s";
  }
}

// ---- Branch decisions (142, 115) ----

TEST(IsNeedAnnex, OnlyAModelWithBothAnnexesAsks) {
  // Both flags false is not tried; of the three, only both true gives Annex.
  for (const auto& [a, b, outcome] :
       {std::tuple{true, true, "Annex"}, std::tuple{true, false, "Next"},
        std::tuple{false, true, "Next"}}) {
    SampleStoresRig rig("R-5300");
    rig.device.Device.ANNEX_A = a;
    rig.device.Device.ANNEX_B = b;
    EXPECT_EQ(rig.Run("algoritm_is_need_annnex", {"Annex", "Next"}).outcome,
              std::optional<std::string>(outcome))
        << a << b;
  }
}

TEST(IsNeedGetVpiVci, OnlyAChannelThatSaysSoAsks) {
  for (const auto& [flag, outcome] :
       {std::pair{"True", "Yes"}, std::pair{"true", "Yes"}, std::pair{"False", "No"},
        std::pair{"", "No"}, std::pair{"maybe", "No"}}) {
    SampleStoresRig rig("R-5300");
    rig.AddChannel("Routing", "PPPoA").GET_VPI_VCI = flag;
    EXPECT_EQ(rig.Run("algoritm_is_need_get_vpi_vci", {"Yes", "No"}).outcome,
              std::optional<std::string>(outcome))
        << flag;
  }
  // With no channel at all the answer is No.
  SampleStoresRig rig("R-5300");
  EXPECT_EQ(rig.Run("algoritm_is_need_get_vpi_vci", {"Yes", "No"}).outcome,
            std::optional<std::string>("No"))
      << "no channel";
}

// ---- Pages (141, 112) ----

QString Note(StepRig& rig) {
  const NotePanels& n = rig.Pages().Notes();
  // The note counts only when its panel exists and is visible; otherwise an empty string, so a
  // hidden note equals no note.
  return n.NotePanel && !n.NotePanel->isHidden() ? n.NoteLabel->text() : QString();
}

// The page tells buttons apart by object name, so a bare button named NEXT acts as the wizard's
// Next; proceed must stay true.
void Apply(TStep& page) {
  bool proceed = true;
  QPushButton next;
  next.setObjectName("NEXT");
  page.Apply(&next, proceed);
  EXPECT_TRUE(proceed);
}

TEST(AnnexPage, ShowsTheChoiceWithItsNoteAndStoresIt) {
  SampleStoresRig rig("R-5300");
  auto* page = dynamic_cast<TStepAnnex*>(rig.Run("step_annnex", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->rbAnnexA->isChecked());
  // The B radio sits 40 pixels below A.
  EXPECT_EQ(page->rbAnnexB->y() - page->rbAnnexA->y(), 40);
  EXPECT_EQ(Note(rig), "<AnnexAB>");
  page->rbAnnexB->click();
  Apply(*page);
  EXPECT_TRUE(rig.Setup().AnnexB);
  // After B is chosen and applied, AnnexB is stored and the A radio is hidden.
  EXPECT_TRUE(page->rbAnnexA->isHidden());

  // A second rig with AnnexB already set shows B checked on arrival: the page reads the stored
  // choice.
  SampleStoresRig again("R-5300");
  again.Setup().AnnexB = true;
  auto* shown = dynamic_cast<TStepAnnex*>(again.Run("step_annnex", {"NEXT"}).step);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->rbAnnexB->isChecked());
}

// Types each character as a key that carries it, whatever the keyboard.
void Retype(QLineEdit* edit, const QString& text) {
  edit->clear();
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Which edit, what is typed, what the edit must then hold, and the note shown.
struct TypingCase {
  const char* edit;
  const char* typed;
  const char* text;
  const char* note;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.edit << " " << c.typed; }

class VpiVciTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(VpiVciTyping, KeepsWhatWasTypedAndSaysWhatIsOutOfRange) {
  const TypingCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  rig.AddChannel("Routing", "PPPoA", "8", "35");
  auto* page = dynamic_cast<TS_GET_VPI_VCI*>(rig.Run("step_get_vpi_vci", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  // Any name other than edVPI picks the VCI edit.
  QLineEdit* edit = std::string(c.edit) == "edVPI" ? page->edVPI : page->edVCI;
  Retype(edit, c.typed);
  EXPECT_EQ(edit->text(), c.text);
  EXPECT_EQ(Note(rig), c.note);
  // NEXT goes on only with a number the channel check takes, by its rule; it stays on the page
  // with the note otherwise, the channel as it was. BACK stores what stands.
  bool proceed = true;
  QPushButton next;
  next.setObjectName("NEXT");
  page->Apply(&next, proceed);
  // The verdict comes from VpiFits or VciFits on the text as it stands, so the expectation follows
  // their rule.
  const bool fits = std::string(c.edit) == "edVPI" ? manualchannel::VpiFits(c.text)
                                                   : manualchannel::VciFits(c.text);
  EXPECT_EQ(proceed, fits);
  // front() is the one channel added above, VPI 8 and VCI 35.
  const TPVC& channel = *rig.providers->ChannelList.front();
  // When refused, the error note replaces the typing note and the channel keeps 8 and 35 until
  // BACK, which proceeds and stores the text anyway.
  if (!fits) {
    EXPECT_EQ(Note(rig), std::string(c.edit) == "edVPI" ? "<VPIVCI_ERROR1>" : "<VPIVCI_ERROR2>");
    EXPECT_EQ(channel.VPI, "8");
    EXPECT_EQ(channel.VCI, "35");
    QPushButton back;
    back.setObjectName("BACK");
    proceed = true;
    page->Apply(&back, proceed);
    EXPECT_TRUE(proceed);
  }
  EXPECT_EQ(std::string(c.edit) == "edVPI" ? channel.VPI : channel.VCI, c.text)
      << "stored as it stands";
}

// 300 and 1000 stay in the VPI edit yet draw ERROR1; 12 draws no note; 1a keeps only 1 with
// ERROR4. For VCI, 70000, 1234567 and 20 draw ERROR2, 35 passes, and x leaves the edit empty with
// ERROR4.
INSTANTIATE_TEST_SUITE_P(Table, VpiVciTyping,
                         ::testing::Values(TypingCase{"edVPI", "300", "300", "<VPIVCI_ERROR1>"},
                                           TypingCase{"edVPI", "1000", "1000", "<VPIVCI_ERROR1>"},
                                           TypingCase{"edVPI", "12", "12", ""},
                                           TypingCase{"edVPI", "1a", "1", "<VPIVCI_ERROR4>"},
                                           TypingCase{"edVCI", "70000", "70000", "<VPIVCI_ERROR2>"},
                                           TypingCase{"edVCI", "1234567", "1234567",
                                                      "<VPIVCI_ERROR2>"},
                                           TypingCase{"edVCI", "20", "20", "<VPIVCI_ERROR2>"},
                                           TypingCase{"edVCI", "35", "35", ""},
                                           TypingCase{"edVCI", "x", "", "<VPIVCI_ERROR4>"}));

// Modes 1 to 3 show their numbered error note and 0 shows none; after the page opens the mode is 0
// again, so the note appears once.
TEST(VpiVciPage, ShowsTheChannelAndTheCheckErrorOnce) {
  for (int error : {0, 1, 2, 3}) {
    SampleStoresRig rig("R-5300");
    rig.AddChannel("Routing", "PPPoA", "8", "35");
    rig.Setup().ManualChannelMode = error;
    auto* page = dynamic_cast<TS_GET_VPI_VCI*>(rig.Run("step_get_vpi_vci", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edVPI->text(), "8");
    EXPECT_EQ(page->edVCI->text(), "35");
    // The VCI edit sits 47 pixels below the VPI edit.
    EXPECT_EQ(page->edVCI->y() - page->edVPI->y(), 47);
    EXPECT_EQ(Note(rig), error ? QString("<VPIVCI_ERROR%1>").arg(error) : QString());
    EXPECT_EQ(rig.Setup().ManualChannelMode, 0);
  }
}

}  // namespace
