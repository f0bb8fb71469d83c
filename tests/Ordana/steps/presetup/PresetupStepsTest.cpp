// The pre-set-up steps: the provider choice taken from a preset file beside the program, PPPoE
// pass-through switched on over the console or by the companion program, and the factory reset
// of a 720 router before its set-up, against the simulated sample models.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <numeric>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/presetup/PassThroughCompanion.h"
#include "Ordana/steps/presetup/TSA_BEFORE_INTERNET_SETUP_720.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/BuildPaths.h"

namespace {

using Files = std::vector<std::pair<QString, QByteArray>>;

// Opening a QFile write-only truncates it, so writing the same path again replaces the old
// content; the logo test relies on this when it rewrites provider.pvd. An ASSERT inside a void
// helper returns only from the helper, so the calling test goes on after a failed open, with the
// failure already recorded.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// ---- The provider preset file ----

struct FindCase {
  // The file names to create in an empty temporary folder, each holding one placeholder line, and
  // the single bare name the search must return, or an empty string when no name qualifies.
  std::vector<const char*> names;
  const char* found;
};

// Lets gtest name a failing parameter by its file names instead of dumping the struct's raw bytes.
void PrintTo(const FindCase& c, std::ostream* out) {
  for (const char* name : c.names) *out << name << ' ';
}

class PresetFile : public ::testing::TestWithParam<FindCase> {};

// The folder is passed with a trailing slash, and the result is compared as a bare file name, not
// a full path, so the search returns names relative to the folder it was given.
TEST_P(PresetFile, IsTheFirstNameHoldingPvdInAnyCase) {
  QTemporaryDir dir;
  for (const char* name : GetParam().names) WriteFile(dir.filePath(name), "x\n");
  EXPECT_EQ(FindProviderPresetFile(dir.path() + "/").toStdString(), GetParam().found);
}

// Traced case by case: an empty folder, or setup.ini with pvd.txt, gives none, so "pvd" at the
// start of a name is not enough. provider.pvd and net.Pvdx are found, and in every found name the
// letters come after a dot, in any case. Of b.PVD, a.pvd.bak and c.pvd, the first by name,
// a.pvd.bak, is returned, not the first one created.
INSTANTIATE_TEST_SUITE_P(Folders, PresetFile,
                         ::testing::Values(FindCase{{}, ""}, FindCase{{"setup.ini", "pvd.txt"}, ""},
                                           FindCase{{"provider.pvd"}, "provider.pvd"},
                                           // More letters after the mark still name a preset.
                                           FindCase{{"net.Pvdx"}, "net.Pvdx"},
                                           FindCase{{"b.PVD", "a.pvd.bak", "c.pvd"}, "a.pvd.bak"}));

// One preset scenario: the files written beside the program, the outcome the step must name, and
// the five values expected afterwards. An empty value means the step must leave that field at its
// default.
struct PresetCase {
  const char* name;
  Files files;
  const char* outcome;
  QString logo, country, town, provider, tariff;
};

void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.name; }

class ProviderPreset : public ::testing::TestWithParam<PresetCase> {};

// ManualMode, the two rebuild flags and PresetName start at the opposite of what a skip sets. A
// "Next" case therefore shows the step changed nothing, and a "Skip" case shows each of them was
// flipped.
TEST_P(ProviderPreset, NamesSkipOnlyForAPresetOfNames) {
  const PresetCase& c = GetParam();
  StepRig rig;
  // ProgramDir is concatenated directly with the name, so it is expected to end with a separator.
  for (const auto& [name, bytes] : c.files) WriteFile(rig.ProgramDir() + name, bytes);
  TSetup& state = rig.Setup();
  state.ManualMode = true;
  state.RebuildPortGrid = false;
  state.ReloadChannels = false;
  state.PresetName = "start-up logo.png";

  // Only "Skip" and "Next" are offered, and the step must name one of them.
  const StepRun run = rig.Run("algoritm_is_need_provider", {"Skip", "Next"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(state.Country, c.country);
  EXPECT_EQ(state.Town, c.town);
  EXPECT_EQ(state.Provider, c.provider);
  EXPECT_EQ(state.Tariff, c.tariff);
  // Derived from the expected outcome. For FiveNames this gives PresetName "net.png", ManualMode
  // false and both flags true. For NoFile or IdLayout every flag keeps the value set above.
  const bool skipped = std::string(c.outcome) == "Skip";
  EXPECT_EQ(state.PresetName, skipped ? c.logo.toStdString() : "start-up logo.png");
  EXPECT_EQ(state.ManualMode, !skipped);
  EXPECT_EQ(state.RebuildPortGrid, skipped);
  EXPECT_EQ(state.ReloadChannels, skipped);
}

// Six CRLF-ended lines. The first five map, in order, to the logo, country, town, provider and
// tariff, as the FiveNames case shows. The sixth, "extra", reaches no field.
const QByteArray kNames = "net.png\r\nРоссия\r\nМосква\r\nExample ISP\r\nДомашний\r\nextra\r\n";

// NoFile holds the names, but under setup.txt, so nothing is found and the step names Next.
// ThreeLines still skips, and the two missing fields stay empty. PlainLineEnds keeps the blanks
// around " Russia " as they are. FirstByName picks a.pvd.old over b.pvd. IdLayout names Next and
// fills no field, so its login line never becomes the tariff.
INSTANTIATE_TEST_SUITE_P(
    Files, ProviderPreset,
    ::testing::Values(
        PresetCase{"NoFile", {{"setup.txt", kNames}}, "Next", "", "", "", "", ""},
        PresetCase{"FiveNames",
                   {{"provider.pvd", kNames}},
                   "Skip",
                   "net.png",
                   "Россия",
                   "Москва",
                   "Example ISP",
                   "Домашний"},
        // Lines without CR, taken as they stand, blanks included.
        PresetCase{"PlainLineEnds",
                   {{"isp.PVD", "logo.bmp\n Russia \nTver\nISP\nFast\n"}},
                   "Skip",
                   "logo.bmp",
                   " Russia ",
                   "Tver",
                   "ISP",
                   "Fast"},
        PresetCase{"ThreeLines",
                   {{"provider.pvd", "net.png\r\nРоссия\r\nМосква\r\n"}},
                   "Skip",
                   "net.png",
                   "Россия",
                   "Москва",
                   "",
                   ""},
        PresetCase{"FirstByName",
                   {{"b.pvd", "b.png\nB\nB\nB\nB\n"}, {"a.pvd.old", "a.png\nA\nA\nA\nA\n"}},
                   "Skip",
                   "a.png",
                   "A",
                   "A",
                   "A",
                   "A"},
        // The start-up layout: ids in the codec, then the PPP login and password. The login
        // must not become the tariff.
        PresetCase{"IdLayout",
                   {{"provider.pvd",
                     "Net Provider\r\nA0037\r\nA00310032\r\nA0033\r\nalice\r\ns3cret\r\n"}},
                   "Next",
                   "",
                   "",
                   "",
                   "",
                   ""}));

// The rig's log sink is swapped for a collector, so the step's log lines can be counted. The id
// layout must be reported exactly once per run, not once per line.
TEST(ProviderPreset, AnIdLayoutIsLoggedAndThePresetLogoIsShownFromItsName) {
  StepRig rig;
  std::vector<std::string> log;
  rig.Services().writeLog = [&log](const std::string& text) { log.push_back(text); };
  // Five lines in the id layout, one fewer than in the IdLayout case, still give Next.
  WriteFile(rig.ProgramDir() + "provider.pvd",
            "Net Provider\r\nA0037\r\nA0031\r\nA0033\r\nalice\r\n");
  EXPECT_EQ(rig.Run("algoritm_is_need_provider", {"Skip", "Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) {
                            return line.find("provider.pvd holds provider ids") !=
                                   std::string::npos;
                          }),
            1);

  // A preset of names shows its logo from images/providers.
  ASSERT_TRUE(QDir(rig.ProgramDir()).mkpath("images/providers"));
  // A 40 by 20 picture saved under the logo name the preset's first line gives. The label's
  // expected width of 118 is not the picture's own 40 pixels.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(rig.ProgramDir() + "images/providers/net.png"));
  // Rewriting provider.pvd in the same folder with the names layout lets the second run on the
  // same rig take the skip path and show the logo.
  WriteFile(rig.ProgramDir() + "provider.pvd", kNames);
  EXPECT_EQ(rig.Run("algoritm_is_need_provider", {"Skip", "Next"}).outcome,
            std::optional<std::string>("Skip"));
  EXPECT_FALSE(rig.Pages().ProviderLogo()->isHidden());
  EXPECT_EQ(rig.Pages().ProviderLogo()->width(), 118);
}

// ---- PPPoE pass-through ----

const std::vector<std::string> kPassOutcomes = {"Next"};

// The lines of a session after the login (the password line and the menu choices dropped).
std::vector<std::string> LinesAfterLogin(const devsim::ConsoleServer& device, unsigned session,
                                         const std::string& password) {
  // When the password never appears, the whole session is returned, so a failed login shows up in
  // the comparison. Otherwise everything up to and including the first password line is dropped,
  // and so is every later "24" or "8". For example, {x, "6381", "24", "8", "wan pppoe passthrough
  // on", "logout"} becomes {"wan pppoe passthrough on", "logout"}. A real command that reads "24"
  // or "8" would vanish too.
  std::vector<std::string> lines = ConsoleLines(device, session);
  const auto loggedIn = std::find(lines.begin(), lines.end(), password);
  if (loggedIn == lines.end()) return lines;
  lines.erase(lines.begin(), loggedIn + 1);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l == "24" || l == "8"; }),
              lines.end());
  return lines;
}

TEST(PassThrough, AModelWithTheCommandsGetsThemOverTheConsole) {
  // The session uses the model's own profile and the rig's default password "6381", the one
  // LinesAfterLogin looks for in session 1.
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The step's outcome can arrive before the device has read its last line, so the test waits for
  // the logout. The wait's result is ignored: on a timeout, the line comparison below fails
  // instead.
  rig.console.Journal().WaitFor("logout\r", std::chrono::seconds(10));
  EXPECT_EQ(LinesAfterLogin(rig.console, 1, "6381"),
            (std::vector<std::string>{"wan pppoe passthrough index 1", "wan pppoe passthrough on",
                                      "wan pppoe passthrough save", "logout"}));
  EXPECT_EQ(rig.console.Variable("pppoe-pass-through"), "on");
  // Exactly one pause of one second, and a gauge of ten steps, are expected for the console path.
  EXPECT_EQ(run.waits, std::vector<int>{1000});
  EXPECT_EQ(rig.View().gaugeMax, 10);
}

// With the console stopped, the step still names Next. This step offers no outcome for an
// unreachable device.
TEST(PassThrough, AnUnreachableDeviceStillNamesNext) {
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  rig.console.Stop();
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
}

// A stand-in program in the rig's program folder that records its arguments and its input.
void RecordingCompanion(const QString& programDir) {
  // The script writes its arguments to args.part and renames that to args only after its input has
  // been read to the end. So once args exists, input is already complete, and WaitForFile on args
  // first never sees a half-written input.
  WriteFile(programDir + "Tessaly",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.part\"\n"
            "cat > \"$(dirname \"$0\")/input\"\n"
            "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args\"\n");
  // The permissions are replaced by owner read and execute only. The script still writes its own
  // files beside itself, because those are other paths in the folder.
  QFile::setPermissions(programDir + "Tessaly", QFile::ReadOwner | QFile::ExeOwner);
}

// Polls for up to ten seconds and ignores the result. A file that never appears yields empty
// bytes, which fail the caller's comparison.
QByteArray WaitForFile(const QString& path) {
  (void)QTest::qWaitFor([&path] { return QFile::exists(path); }, 10000);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PassThrough, AModelWithoutTheCommandsStartsTheCompanionWithThePasswordOnItsInput) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.password = "Pa55 word";
  ConsoleStepsRig rig("R-720W", profile);
  rig.device.Password = "Pa55 word";
  RecordingCompanion(rig.ProgramDir());
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // One wait of seventy seconds follows the start, and nothing goes to the console. The log must
  // not contain any part of the password.
  EXPECT_EQ(run.waits, std::vector<int>{70000});
  EXPECT_EQ(WaitForFile(rig.ProgramDir() + "args"), "127.0.0.1\n");
  EXPECT_EQ(WaitForFile(rig.ProgramDir() + "input"), "Pa55 word\n");
  EXPECT_EQ(rig.console.Journal().Received(), "") << "the console is not used";
  EXPECT_EQ(rig.LogText().find("Pa55"), std::string::npos) << rig.LogText();
}

TEST(PassThrough, TheCompanionSwitchesItOnThroughTheWebSide) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.password = "Pa55 word";
  ConsoleStepsRig rig("R-720W", profile);
  rig.device.Password = "Pa55 word";
  // The real companion, built with the tests, is copied beside the program. The port variable is
  // set with overwrite just before Run, so the companion started during Run inherits it. It is
  // unset right after, so later tests in the same process do not.
  ASSERT_TRUE(QFile::copy(build_paths::kTessaly, rig.ProgramDir() + "Tessaly"));
  ::setenv("TESSALY_WEB_PORT", std::to_string(rig.console.WebPort()).c_str(), 1);
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  ::unsetenv("TESSALY_WEB_PORT");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The request is journaled once it is answered.
  EXPECT_TRUE(QTest::qWaitFor([&rig] { return !rig.console.WebRequests().empty(); }, 10000));
  EXPECT_EQ(rig.console.Variable("pppoe-pass-through"), "on");
  const auto requests = rig.console.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/goform/formPPPoEPassThrough");
  EXPECT_EQ(requests[0].status, 200);
}

TEST(PassThrough, UnsafeValuesStartNoCompanion) {
  // Each pair carries one unsafe value: an option-like address, an address with a trailing option,
  // or a password with a newline.
  for (const auto& [address, password] : std::vector<std::pair<std::string, std::string>>{
           {"-h", "6381"}, {"192.168.1.1 --x", "6381"}, {"127.0.0.1", "63\n81"}}) {
    SCOPED_TRACE(address);
    ConsoleStepsRig rig("R-720W", ModelProfile("R-720W"));
    rig.device.IP = address;
    rig.device.Password = password;
    RecordingCompanion(rig.ProgramDir());
    const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
    EXPECT_EQ(run.waits, std::vector<int>{}) << "nothing started, nothing to wait for";
    // Nothing was started, so there are no waits. The 200 ms pause gives a wrongly started script
    // time to write its input file before its absence is checked.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(rig.ProgramDir() + "input"));
  }
}

// The address reaches the companion's command line only as a dotted IPv4 address, the password
// its input only without a control character; a program folder without the companion starts
// nothing and says why.
TEST(PassThrough, TheCompanionIsRefusedUnsafeValuesAndSaysWhyItDidNotStart) {
  // An empty expectation means the values are allowed. Otherwise the reason must contain the text
  // given; the first entry of each kind is given in full. "192.168.1" has only three parts, and a
  // tab counts as a control character just like a newline.
  const struct {
    const char* address;
    const char* password;
    const char* why;
  } cases[] = {
      {"192.168.1.1", "6381", ""},
      {"192.168.1.1", "Pa55 word", ""},
      {"-h", "6381", "The device address -h is not a dotted IPv4 address: Tessaly is not started"},
      {"192.168.1.1 --x", "6381", "is not a dotted IPv4 address"},
      {"192.168.1", "6381", "is not a dotted IPv4 address"},
      {"127.0.0.1", "63\n81",
       "The device password holds a control character: Tessaly is not started"},
      {"127.0.0.1", "63\t81", "holds a control character"},
  };
  for (const auto& c : cases) {
    const std::string why = passthrough::WhyNotStarted(c.address, c.password);
    if (*c.why == '\0')
      EXPECT_EQ(why, "") << c.address;
    else
      EXPECT_NE(why.find(c.why), std::string::npos) << c.address << ": " << why;
  }
  // For refused values, StartCompanion reports not running, and its log is exactly the refusal
  // text WhyNotStarted gives for the same values.
  const passthrough::CompanionStart refused =
      passthrough::StartCompanion("/nonexistent/", "-h", "6381");
  EXPECT_FALSE(refused.running);
  EXPECT_EQ(refused.log, passthrough::WhyNotStarted("-h", "6381"));
  // Valid values but a folder without the program: not running, and a log that starts with the
  // fixed prefix. rfind from position 0 can only match at the start, so it acts as a prefix test.
  const passthrough::CompanionStart missing =
      passthrough::StartCompanion("/nonexistent/", "127.0.0.1", "6381");
  EXPECT_FALSE(missing.running);
  EXPECT_EQ(missing.log.rfind("Tessaly cannot be started: ", 0), 0u) << missing.log;
}

// An earlier step's event-driven session, connected and busy, holds the console.
void MakeBusy(ConsoleStepsRig& rig) {
  // Connects the rig's event-driven session and waits up to five seconds. As in WriteFile, a
  // failed ASSERT leaves only this helper, and the calling test goes on.
  rig.telnet2->Connect();
  ASSERT_TRUE(QTest::qWaitFor([&rig] { return rig.telnet2->Connected(); }, 5000));
  // Logged in blind: the session is ready for its next line once the console is quiet.
  ASSERT_TRUE(rig.console.Journal().WaitFor("8\r", std::chrono::seconds(5)));
  // The pause outlasts the session's login quiet time by 300 ms, so it has marked itself ready and
  // busy before the step starts.
  QTest::qWait(TTelnet2::kLoginQuietMs + 300);
  ASSERT_TRUE(rig.telnet2->Busy());
}

// Session 1 is the busy one, and its last line must be "exit". The step's own login is session 2,
// with the same three pass-through lines as on a free console.
TEST(PassThrough, ABusySessionIsClosedWithTheExitCommandFirst) {
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  MakeBusy(rig);
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_FALSE(rig.telnet2->Connected());
  EXPECT_FALSE(rig.telnet2->Busy());
  const std::vector<std::string> busy = ConsoleLines(rig.console, 1);
  ASSERT_FALSE(busy.empty());
  EXPECT_EQ(busy.back(), "exit");
  rig.console.Journal().WaitFor("logout\r", std::chrono::seconds(10));
  EXPECT_EQ(LinesAfterLogin(rig.console, 2, "6381"),
            (std::vector<std::string>{"wan pppoe passthrough index 1", "wan pppoe passthrough on",
                                      "wan pppoe passthrough save", "logout"}));
}

TEST(PassThrough, ADeviceKeepingTheBusySessionOpenIsLeftAfterTenSeconds) {
  // The device answers "exit" but keeps the session open, so the step has to give up on it. The
  // ASSERT on at least two waits comes first, because the sum skips the last element.
  devsim::DeviceProfile profile = ModelProfile("R-5300");
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "exit") rule.action = devsim::CommandAction::Reply;
  ConsoleStepsRig rig("R-5300", profile);
  MakeBusy(rig);
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_FALSE(rig.telnet2->Connected());
  ASSERT_GE(run.waits.size(), 2u);
  // The slices of the bounded wait, then the pause after the device's lines.
  EXPECT_EQ(std::accumulate(run.waits.begin(), run.waits.end() - 1, 0), 10000);
  EXPECT_NE(rig.LogText().find("kept the busy session open"), std::string::npos);
}

// ---- The factory reset of the 720 line ----

const std::vector<std::string> kResetOutcomes = {"Next", "DeviceNotPresent"};

// Starts the device with another value of one of its variables.
void SetVariable(devsim::DeviceProfile& profile, const std::string& name,
                 const std::string& value) {
  // Changes every variable with that name. A name the profile lacks changes nothing and raises no
  // error, so a misspelled name leaves the model's default in place.
  for (devsim::Assignment& variable : profile.variables)
    if (variable.name == name) variable.value = value;
}

// A reset device answers on the loopback, where the simulated device is.
void LoopbackFactoryAddress(StepRig& rig) { rig.Services().addresses.factory = "127.0.0.1"; }

// wlanMode and cloneMac start the device, and checkMac is what CheckMac must hold afterwards.
// boots is the device's boot count once the step is done.
struct ResetCase {
  const char* name;
  const char* wlanMode;
  const char* cloneMac;
  const char* checkMac;
  std::vector<std::string> afterReset;  // the lines of the login after the reset
  unsigned boots;
  const char* logged = nullptr;  // a line the step logs
};

void PrintTo(const ResetCase& c, std::ostream* out) { *out << c.name; }

class Reset720 : public ::testing::TestWithParam<ResetCase> {};

// The profile and the record share the password "Neo42", so the first login succeeds. A 100 ms
// reboot fits inside the scaled fifty-second wait.
TEST_P(Reset720, RemembersTheCloneMacResetsAndLeavesClientMode) {
  const ResetCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.password = "Neo42";
  profile.rebootTimeMs = 100;
  SetVariable(profile, "wlan-mode", c.wlanMode);
  SetVariable(profile, "clone-mac", c.cloneMac);
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  rig.device.Password = "Neo42";
  rig.Setup().CheckMac = "stale";
  rig.Waits().scale = 0.01;  // 50 s become half a second, longer than the device's reboot

  const StepRun run = rig.Run("algoritm_before_internet_setup_720", kResetOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // CheckMac starts as "stale", so each case proves the step wrote it, even when the expected
  // value is empty.
  EXPECT_EQ(rig.Setup().CheckMac, c.checkMac);
  EXPECT_EQ(rig.device.IP, "127.0.0.1");
  EXPECT_EQ(rig.device.Password, "6381") << "the factory password";
  // The recorded waits are the unscaled values the step asked for: 1500, 50000 and 5000, even
  // though the scale makes them short in real time.
  EXPECT_EQ(run.waits, (std::vector<int>{1500, 50000, 5000}));
  // The first login reads the clone MAC twice and then resets. The second login uses the factory
  // password and covers only what comes after the reset.
  EXPECT_EQ(LinesAfterLogin(rig.console, 1, "Neo42"),
            (std::vector<std::string>{"wan clone ?", "wan clone ?", "sys reset"}));
  // The device reads on a thread of its own: the last line may still be on its way.
  rig.console.Journal().WaitFor(c.afterReset.back() + "\r", std::chrono::seconds(10));
  EXPECT_EQ(LinesAfterLogin(rig.console, 2, "6381"), c.afterReset);
  // One boot for the reset alone. The client case reboots once more after "sys reload", giving
  // two.
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.console.BootCount() == c.boots; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.console.Variable("wlan-mode") == "AP"; }, 5000));
  EXPECT_EQ(rig.LogText().find("Neo42"), std::string::npos) << rig.LogText();
  if (c.logged) {
    EXPECT_NE(rig.LogText().find(c.logged), std::string::npos) << rig.LogText();
  }
}

// An all-zero clone MAC leaves CheckMac empty. A lower-case MAC in client mode is kept as typed.
// An upper-case MAC followed by a word is taken as no MAC and is logged with the reason. The name
// generator makes the cases' names the test names.
INSTANTIATE_TEST_SUITE_P(
    Modes, Reset720,
    ::testing::Values(
        ResetCase{"AccessPoint", "AP", "00-00-00-00-00-00", "", {"wlan mode ?", "EXIT"}, 1},
        ResetCase{"WifiClient",
                  "Client",
                  "00-1a-2b-3c-4d-5e",
                  "00-1a-2b-3c-4d-5e",
                  // The router reloads and drops the session before the exit command.
                  {"wlan mode ?", "sys opmode 0", "sys reload"},
                  2},
        // A word after the MAC makes the line no MAC: nothing is remembered for the later
        // clone steps, and the log says why.
        ResetCase{"AWordAfterTheMac",
                  "AP",
                  "00-1A-2B-3C-4D-5E (cloned)",
                  "",
                  {"wlan mode ?", "EXIT"},
                  1,
                  "The clone MAC reply is taken as no MAC: \"00-1A-2B-3C-4D-5E (cloned)\" is not "
                  "a MAC of twelve digits"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoLoginCase {
  const char* name;
  bool stopped;  // the device is off; else it refuses the record's password
};

class Reset720WithoutLogin : public ::testing::TestWithParam<NoLoginCase> {};

// The record's password "wrong" differs from the device's "Neo42", so no login succeeds. The waits
// are 1500 and then five tries of 5000. The fifty-second reset wait is missing because no reset
// was sent, and the record's password and CheckMac stay as they were.
TEST_P(Reset720WithoutLogin, KeepsTheRecordWaitsNoResetAndTriesFiveMoreLogins) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.password = "Neo42";
  profile.loginAttempts = 100;
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  rig.device.Password = "wrong";
  if (GetParam().stopped) rig.console.Stop();
  rig.Setup().CheckMac = "00-1a-2b-3c-4d-5e";

  const StepRun run = rig.Run("algoritm_before_internet_setup_720", kResetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(rig.device.Password, "wrong");
  EXPECT_EQ(rig.device.IP, "127.0.0.1");
  EXPECT_EQ(rig.Setup().CheckMac, "00-1a-2b-3c-4d-5e");
  EXPECT_EQ(run.waits, (std::vector<int>{1500, 5000, 5000, 5000, 5000, 5000}))
      << "no wait for a reset that was not sent";
  EXPECT_EQ(rig.console.Journal().Received().find("sys reset"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Devices, Reset720WithoutLogin,
                         ::testing::Values(NoLoginCase{"Off", true},
                                           NoLoginCase{"RefusesThePassword", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu login style and the "ras> " prompt let the event-driven session log in on this model.
// Here the busy session is closed with upper-case "EXIT", where the R-5300 takes "exit".
TEST(Reset720, ABusySessionIsClosedBeforeTheReset) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.rebootTimeMs = 100;
  // The event-driven session logs in blind through the menu console and knows the console by
  // the prompt of the wizard's setting.
  profile.loginStyle = devsim::LoginStyle::Menu;
  profile.prompt = "ras> ";
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  rig.Waits().scale = 0.01;
  MakeBusy(rig);
  const StepRun run = rig.Run("algoritm_before_internet_setup_720", kResetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_FALSE(rig.telnet2->Connected());
  const std::vector<std::string> busy = ConsoleLines(rig.console, 1);
  ASSERT_FALSE(busy.empty());
  EXPECT_EQ(busy.back(), "EXIT");
  EXPECT_EQ(LinesAfterLogin(rig.console, 2, "6381"),
            (std::vector<std::string>{"wan clone ?", "wan clone ?", "sys reset"}));
}

// A router that holds a static route of its own: where the scenario has the page that names it,
// the step reads the route list, names "RouterRoutes" and resets nothing; run again for the same
// route (the page passed) it resets the router and keeps the route as the one the reset erased.
TEST(Reset720, TheRoutersOwnRouteIsNamedBeforeTheReset) {
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.rebootTimeMs = 100;
  SetVariable(profile, "own-routes",
              "\r\n10.9.0.0        192.168.1.254   255.255.0.0     UG     br0");
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  rig.Waits().scale = 0.01;
  std::vector<std::string> outcomes = kResetOutcomes;
  outcomes.push_back("RouterRoutes");

  const StepRun named = rig.Run("algoritm_before_internet_setup_720", outcomes);
  EXPECT_EQ(named.outcome, std::optional<std::string>("RouterRoutes"));
  const std::vector<TDeviceRoute> own = {{"10.9.0.0/255.255.0.0", "192.168.1.254"}};
  EXPECT_EQ(rig.Setup().RouterRoutesShown, own);
  EXPECT_EQ(rig.console.Journal().Received().find("sys reset"), std::string::npos)
      << "nothing is reset before the page";

  // The second run, for the same route, counts as past the page. Its login, session 2, reads the
  // route list once more before "sys reset", and the route stays recorded as the one the reset
  // erased.
  const StepRun reset = rig.Run("algoritm_before_internet_setup_720", outcomes);
  EXPECT_EQ(reset.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(
      LinesAfterLogin(rig.console, 2, "6381"),
      (std::vector<std::string>{"wan clone ?", "wan clone ?", "ip route status", "sys reset"}));
  EXPECT_EQ(rig.Setup().RouterRoutesShown, own) << "the route the reset erased";
  // The reset lands on the device's own thread, so the route list is polled until it empties.
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.console.Variable("own-routes").empty(); }, 5000));
}

// Values the Internet set-up after the reset would refuse are found before the reset: the router
// is not even logged in to, so it keeps the user's settings, and the step names the outcome whose
// page says the values typed were refused.
struct RefusedValuesCase {
  const char* name;
  std::function<void(TSetup&)> type;
};
void PrintTo(const RefusedValuesCase& c, std::ostream* out) { *out << c.name; }

class Reset720Values : public ::testing::TestWithParam<RefusedValuesCase> {};

// Every base value is one the pages accept; each case then spoils a single field. An empty console
// journal proves the router was not even logged in to.
TEST_P(Reset720Values, ThatTheSetupWouldRefuseLeaveTheRouterUntouched) {
  ConsoleStepsRig rig("R-720W", ModelProfile("R-720W"));
  LoopbackFactoryAddress(rig);
  TSetup& state = rig.Setup();
  state.ManualMode = true;
  state.WanPppoe.Login = state.WanVpn.Login = "alice";
  state.WanPppoe.Password = state.WanVpn.Password = "Pa55-word";
  state.WanVpn.Server = "vpn.example.net";
  GetParam().type(state);
  const std::string before = rig.device.Password;
  const StepRun run =
      rig.Run("algoritm_before_internet_setup_720", {"Next", "DeviceNotPresent", "ValuesRefused"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("ValuesRefused")) << run.error;
  EXPECT_EQ(rig.console.Journal().Received(), "") << "nothing reached the router";
  EXPECT_EQ(rig.device.Password, before);
  EXPECT_EQ(rig.LogText().find("Pa55 word"), std::string::npos) << rig.LogText();
}

// Each case sets WanType together with the fields that case uses. The gateway's last part, 300, is
// above 255, and a login ending in CR LF counts as a line end.
INSTANTIATE_TEST_SUITE_P(Values, Reset720Values,
                         ::testing::Values(RefusedValuesCase{"BlankInThePppoePassword",
                                                             [](TSetup& s) {
                                                               s.WanType = 1;
                                                               s.WanPppoe.Password = "Pa55 word";
                                                             }},
                                           RefusedValuesCase{"BlankInThePppoeLogin",
                                                             [](TSetup& s) {
                                                               s.WanType = 1;
                                                               s.WanPppoe.Login = "alice smith";
                                                             }},
                                           RefusedValuesCase{"UnderscoreInTheServer",
                                                             [](TSetup& s) {
                                                               s.WanType = 2;
                                                               s.WanVpn.Server =
                                                                   "vpn_1.example.net";
                                                             }},
                                           RefusedValuesCase{"SlashInTheServer",
                                                             [](TSetup& s) {
                                                               s.WanType = 2;
                                                               s.WanVpn.Server =
                                                                   "vpn.example.net/pptp";
                                                             }},
                                           RefusedValuesCase{"BlankBeforeTheServer",
                                                             [](TSetup& s) {
                                                               s.WanType = 2;
                                                               s.WanVpn.Server = " vpn.example.net";
                                                             }},
                                           RefusedValuesCase{"LineEndInTheLogin",
                                                             [](TSetup& s) {
                                                               s.WanType = 2;
                                                               s.WanVpn.Login = "alice\r\n";
                                                             }},
                                           RefusedValuesCase{"AFixedGatewayThatIsNoAddress",
                                                             [](TSetup& s) {
                                                               s.WanType = 0;
                                                               s.WanIpSettings.Static = true;
                                                               s.WanIpSettings.Ip = "10.64.0.2";
                                                               s.WanIpSettings.Mask =
                                                                   "255.255.255.0";
                                                               s.WanIpSettings.Gate = "10.64.0.300";
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PPPoE account the pages let through goes on to the reset.
TEST(Reset720Values, AnAccountThePagesTakeIsReset) {
  // The same account the refusal tests start from, with a hyphen in the password and no blank,
  // passes the check and goes on to the reset.
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.rebootTimeMs = 100;
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  rig.Waits().scale = 0.01;
  TSetup& state = rig.Setup();
  state.ManualMode = true;
  state.WanType = 1;
  state.WanPppoe.Login = "alice";
  state.WanPppoe.Password = "Pa55-word";
  const StepRun run =
      rig.Run("algoritm_before_internet_setup_720", {"Next", "DeviceNotPresent", "ValuesRefused"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << run.error;
  EXPECT_NE(rig.console.Journal().Received().find("sys reset"), std::string::npos);
}

// The user cancels while the router restarts: the later logins stop after the first.
TEST(Reset720, ACancelDuringTheRestartEndsTheLaterLoginsAfterOne) {
  // The reboot takes sixty seconds, so the device is still restarting when the cancel comes. The
  // waits end after one login try past the reset, {1500, 50000, 5000, 5000}, and session 2
  // receives nothing.
  devsim::DeviceProfile profile = ModelProfile("R-720W");
  profile.rebootTimeMs = 60000;  // still restarting when the step gives up
  ConsoleStepsRig rig("R-720W", profile);
  LoopbackFactoryAddress(rig);
  StopAtWait stop(rig.Waits(), rig.Setup(), 2, [&rig] { rig.Setup().CancelRequested = true; });
  rig.Services().waits = &stop;
  const StepRun run = rig.Run("algoritm_before_internet_setup_720", kResetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(run.waits, (std::vector<int>{1500, 50000, 5000, 5000}));
  EXPECT_EQ(rig.console.Journal().Received(2), "") << "refused while restarting";
}

// A firmware without an exit command or pass-through lines, and no companion program beside the
// wizard: the busy session is closed at once, and nothing is waited for.
TEST(PassThrough, WithoutAnExitCommandOrACompanionNothingIsWaitedFor) {
  // The unknown firmware string gives the step neither an exit line nor pass-through lines, and no
  // companion is placed in the program folder. The busy session's last line therefore stays the
  // menu's "8", no wait is recorded, and the log says the companion cannot be started.
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  MakeBusy(rig);
  rig.Setup().TargetFirmware = "V9.9 | unknown";
  const StepRun run = rig.Run("algoritm_pppoe_pass_through", kPassOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, std::vector<int>{});
  EXPECT_FALSE(rig.telnet2->Connected());
  EXPECT_EQ(ConsoleLines(rig.console, 1).back(), "8") << "no exit line";
  EXPECT_NE(rig.LogText().find("Tessaly cannot be started"), std::string::npos) << rig.LogText();
}

}  // namespace
