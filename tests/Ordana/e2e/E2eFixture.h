#pragma once
// The end-to-end fixture: the whole wizard (the program's own objects, WizardProgram) in-process
// in the PC namespace of a network lab, against devsim in the device namespace at 192.168.1.1.
//
//     E2eWalk walk("R-5300");          // the lab, devsim with its journal, each Run's wizard
//     walk.Run([&](E2eWizard& wizard) {  // a private program folder, registry and Pelix host
//       wizard.Start();                  // first activation: the start page
//       wizard.Next();                   // presses NEXT through the main window's buttons
//       ASSERT_TRUE(wizard.WaitForPage(E2eStep("DeviceFound")));  // pages by their step names
//       wizard.ChooseMenuItem("Internet");
//       wizard.Choose("cbTARIF", "Базовый");
//       wizard.Fill("edLOGIN", "alice");
//       wizard.Shot("login");            // build/screenshots/e2e-<test>-NN-login.png
//       wizard.Exit();                   // EXIT: shutdown, rollback, clean-exit mark
//     });
//     walk.device.Lines();               // what the device received, line by line, in order
//
// Every wait pumps the wizard's events. The wizard's own waits (the steps' waits, the polling
// rhythms, the waits for a device's reboot, the firmware transfer's timers) run on E2eClock at
// kTimeScale of their length, and devsim's reboot and reply delays with them; so do the
// component servers' own waits (Kestrum's pauses between characters, Pelix's search pauses and
// listening windows), through [Timing] TimeScale of Kestrum.ini and Pelix.ini in the program
// folder. The sessions' time-outs are measured on the system clock and stay as long as a device
// needs.
//
// The sample chain's stretches are helpers below (E2eWalkToTheTariff, E2eEnterLogin), so a
// variant test walks the same pages and branches off where it needs to.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/netlab/NetLab.h"

#include "Ordana/engine/WaitServices.h"

struct AddedText;
class QComboBox;
class QPushButton;
class TfmMAIN;
class TStep;
class WizardProgram;

// The id of the step of the sample scenario (data/steps.xml) whose head has this name: a walk names
// its pages and never writes their numbers. An unknown name fails the test that asks (asked
// outside a test, it is reported on the error output) and gives -1, which no step has.
int32_t E2eStep(std::string_view name);

// The fraction of each wait that the end-to-end runs sleep.
inline constexpr double kE2eTimeScale = 0.01;
// kE2eTimeScale as the settings files and devsim's command line take it ("0.01").
std::string E2eTimeScaleText();

// A clock that sleeps a fraction of each wait while its Now() advances by the whole of it, so a
// step that waits for a device or measures a time sees the times it asked for.
class E2eClock : public IClock {
 public:
  explicit E2eClock(double scale) : scale_(scale) {}
  void Sleep(int milliseconds) override;
  QDateTime Now() override;
  int TimerInterval(int milliseconds) override { return Real(milliseconds); }
  // The real length of `milliseconds` of the wizard's time: at least 1 ms for a wait of any.
  int Real(int milliseconds) const;

 private:
  double scale_;
  std::atomic<std::int64_t> aheadMs_{0};
};

// devsim started in the lab's device namespace on 192.168.1.1:23 with a journal file; its
// delays run at kE2eTimeScale. Its held replies (a profile's [hold LINE], E2eProfileHolding) wait
// until the test releases them.
class E2eDevice {
 public:
  E2eDevice(netlab::NetLab& lab, const std::string& profile,
            const std::string& address = "192.168.1.1");
  // A generated profile of a sample model (data/models), e.g. "R-5300".
  static std::string ModelProfile(const std::string& model);

  // Every line the device received, over all sessions in journal order, split at line ends
  // (CR, LF, CR LF, CR NUL); session 0 means all, 1 the first connection, and so on.
  std::vector<std::string> Lines(unsigned session = 0) const;
  // The lines received so far, as the journal stands, without waiting for it to settle: for a
  // check made while the wizard runs.
  std::vector<std::string> LinesSoFar() const;
  // The lines of every session, one entry per connection in the order they came.
  std::vector<std::vector<std::string>> Sessions() const;
  // The journal file as devsim wrote it.
  std::string Journal() const;
  const std::string& JournalPath() const { return journal_; }

  // Whether a reply waits under the hold now, as the journal stands (for a check made while the
  // wizard runs): the client that asked waits for it, however long the test takes.
  bool Holding(const std::string& hold) const;
  // Lets the held replies of that hold go (a file in devsim's release folder); later lines of
  // its rules are answered at once. Releasing twice does no harm.
  void Release(const std::string& hold) const;

 private:
  std::string journal_;
  std::string releases_;
};

class E2eWizard {
 public:
  static constexpr std::chrono::milliseconds kRunTimeout{std::chrono::minutes(5)};

  // Makes the program folder as the run command does (scripts/prepare-program: the build's
  // programs and sample files, Pelix.ini for the lab's link and device MACs) and points the
  // registry and Pelix there.
  E2eWizard();
  ~E2eWizard();

  // Writes a value into the program folder's SETUP.INI (before Start).
  void SetSetting(const std::string& section, const std::string& key, const std::string& value);

  // Builds the wizard and runs its first activation; false when the start failed.
  bool Start(const QStringList& arguments = {"Ordana"});
  TfmMAIN& Main();
  WizardProgram& Program() { return *program_; }
  const QString& ProgramDir() const { return programDir_; }
  // The run's XDG_CONFIG_HOME: its GSettings key file and kioslaverc.
  QString ConfigHome() const { return dir_.path() + "/config"; }

  // The page on the screen (the owner of the visible navigation buttons); nullptr while an
  // action runs or after a chain that ended without a page.
  TStep* Page() const;
  int32_t PageId() const;
  std::string PageName() const;
  // Pumps events until the page of that step id (or whose sub-title or step title holds the
  // caption) is on the screen.
  bool WaitForPage(int32_t stepId, int timeoutMs = 120000);
  bool WaitForCaption(const QString& caption, int timeoutMs = 120000);

  // A control of the main window (and its pages and hosted forms) by object name.
  QWidget* Field(const QString& name) const;
  // Types text into an edit (replacing what it holds), as the user would.
  void Fill(const QString& name, const QString& text);
  void Tick(const QString& name, bool on);
  // Picks the item with this text in a combo box (the provider cascade, say).
  void Choose(const QString& comboName, const QString& itemText);
  // Clicks the menu line of the current menu page whose transition has this name.
  bool ChooseMenuItem(const std::string& transName);

  // The visible navigation button of that transition name (case-insensitive), or nullptr.
  QPushButton* Button(const std::string& transName) const;
  // Clicks it through the main window's buttons; false when no such button is shown.
  bool Press(const std::string& transName);
  bool Next() { return Press("NEXT"); }
  bool Back() { return Press("BACK"); }
  bool Menu() { return Press("MENU"); }
  // EXIT when shown, else closes the main window: the shutdown runs either way.
  void Exit();

  // Files of the program folder.
  bool HasFile(const QString& name) const;
  std::string ReadFile(const QString& name) const;
  // Permission bits of a file, -1 when missing.
  int FileMode(const QString& name) const;

  // Messages the wizard showed, and the questions it asked (answered with `answer`).
  std::vector<QString> messages, asked;
  bool answer = true;
  // What the folder dialog answers once the wizard is built; none set: the wizard's own dialog.
  std::function<QString(QWidget* parent, const QString& start)> folderAnswer;

  // Saves the main window as build/screenshots/e2e-<test>-<NN>-<name>.png.
  void Shot(const QString& name);

 private:
  // Installed for the wizard's whole life, the first member built and the last to go.
  struct InstalledClock {
    E2eClock clock{kE2eTimeScale};
    InstalledClock() { InstallClock(&clock); }
    ~InstalledClock() { InstallClock(nullptr); }
  } clock_;
  QTemporaryDir dir_;
  QString programDir_;
  bool ownNetcfgState_ = false;
  std::unique_ptr<WizardProgram> program_;
  int shots_ = 0;
};

// Runs the walk's clicks and checks with a wizard of its own (a program folder, registry and
// Pelix host of its own, gone after) in the lab's PC namespace; a run that fails to enter the
// namespace or outlasts the time-out fails the test.
void E2eRun(const netlab::NetLab& lab, const std::function<void(E2eWizard&)>& clicks,
            std::chrono::milliseconds timeout = E2eWizard::kRunTimeout);

// One walk: the network lab, the simulated device in its device namespace and, for each Run, the
// wizard in its PC namespace; the lab, the device and the wizard's folder go with the walk. A walk
// file holds only the clicks and the checks:
//
//     E2eWalk walk("R-5300");                  // a sample model's generated profile
//     walk.Run([&](E2eWizard& wizard) {
//       E2eWalkToTheTariff(wizard);
//       ASSERT_TRUE(wizard.WaitForPage(E2eStep("LoginPassword")));
//       wizard.Exit();
//     });
//     EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(), {"sys atsh"}), "");
class E2eWalk {
 public:
  // A sample model's generated profile (E2eDevice::ModelProfile) at 192.168.1.1.
  explicit E2eWalk(const std::string& model, netlab::LabOptions options = {})
      : lab(std::move(options)), device(lab, E2eDevice::ModelProfile(model)) {}
  // A profile file of the test's own.
  struct Profile {
    std::string path;
  };
  explicit E2eWalk(const Profile& profile, netlab::LabOptions options = {})
      : lab(std::move(options)), device(lab, profile.path) {}

  void Run(const std::function<void(E2eWizard&)>& clicks,
           std::chrono::milliseconds timeout = E2eWizard::kRunTimeout) {
    E2eRun(lab, clicks, timeout);
  }

  netlab::NetLab lab;
  E2eDevice device;
};

// Start, welcome, preparation, notes, and NEXT there: the search runs.
void E2eStartTheSearch(E2eWizard& wizard);
// Start, welcome, preparation, notes, the search and identification ("DeviceFound"); ends on the
// main menu of the device's family.
void E2eWalkToTheMenu(E2eWizard& wizard);
// The sample chain, first stretch: E2eWalkToTheMenu, then the main menu's Internet line; ends on
// the provider page ("Provider").
void E2eWalkToTheProvider(E2eWizard& wizard);
// The same, then the provider page with Россия / Москва / Example ISP and the tariff; ends after
// NEXT on the provider page.
void E2eWalkToTheTariff(E2eWizard& wizard, const QString& tariff = QStringLiteral("Базовый"));
// The provider page's cascade: Россия, Москва, the provider and its tariff (the page stays).
void E2eChooseTheTariff(E2eWizard& wizard, const QString& tariff,
                        const QString& provider = QStringLiteral("Example ISP"));
// The VoIP gateway's Internet line up to its provider page ("GwInet_Provider"): the main menu's
// Internet line, the mode check finding a router, the operator page with `sipOperator`, the codec
// page as it comes and, for an operator with a STUN server, the fax page.
void E2eWalkToTheGatewayProvider(E2eWizard& wizard,
                                 const QString& sipOperator = QStringLiteral("Plain SIP"));
// Second stretch: the port grid ("PVC"), NEXT, the login page ("LoginPassword") filled, NEXT. The
// chain then runs its actions up to the next page.
void E2eEnterLogin(E2eWizard& wizard, const QString& login, const QString& password);
// The Internet over the provider's Wi-Fi from the device line of the main menu: the Wi-Fi tariff,
// the survey that finds its network (waiting up to surveyMs), the key, the automatic address and
// the kind menu's plain IP line; the set-up then runs.
void E2eSetUpThePlainUplink(E2eWizard& wizard, int surveyMs);
// The search's list of two devices, its second one chosen (the SIP adapter beside the router):
// the text of the row chosen; the device's branch page follows.
QString E2eChooseTheSecondListedDevice(E2eWizard& wizard);

// The main menu of the device's family on the screen: each family has a menu page of its own (its
// step name starts with kMainMenuName), reached through the family check that MENU leads to.
inline constexpr const char* kMainMenuName = "Main_Menu";
bool E2eWaitForTheMainMenu(E2eWizard& wizard, int timeoutMs = 120000);

// MENU on the page on the screen, then the main menu's line of that transition name; true once
// the page of step `page` is on the screen.
bool E2eFromTheMenu(E2eWizard& wizard, const std::string& item, int32_t page);

// Waits for the page of the named step (data/steps.xml); a failure names the page on the screen.
::testing::AssertionResult E2eOnPage(E2eWizard& wizard, std::string_view step,
                                     int timeoutMs = 120000);

// The fixture of a walk: skipped where the machine has no network lab. A walk file names its
// suite after it (using AdslLine = E2eWalkTest;).
class E2eWalkTest : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

// A test that needs the lab and lets the wizard pick a folder: the picker it installs for the
// diagnostic archive is dropped after the test.
class E2eFolderPickingTest : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
  // Makes a folder beside the wizard's program folder and has the wizard's folder picker answer
  // it.
  static QString PickArchiveFolder(E2eWizard& wizard);
};

// Pumps the wizard's events until the condition holds; false when it never did.
bool E2eWaitUntil(const std::function<bool()>& holds, int timeoutMs = 60000);

// The user stops the wizard once ready() holds (the progress panel's stop button while it shows,
// or the close box) and answers the question a write asks with "Да"; the question's text is
// kept. The checks run from the wizard's event loop while the test waits.
class E2eStopWhen {
 public:
  enum class By { StopButton, CloseBox };
  E2eStopWhen(E2eWizard& wizard, By by, std::function<bool()> ready);
  ~E2eStopWhen();
  E2eStopWhen(const E2eStopWhen&) = delete;
  E2eStopWhen& operator=(const E2eStopWhen&) = delete;
  // The question the wizard asked; empty when it asked none.
  const QString& Question() const { return question_; }

 private:
  void Check();
  E2eWizard& wizard_;
  By by_;
  std::function<bool()> ready_;
  bool stopped_ = false;
  QString question_;
  std::unique_ptr<QObject> timer_;
};

// The chain a stop ended has ended: the stop's way back is offered.
bool E2eStoppedChainEnded(E2eWizard& wizard, int timeoutMs = 120000);
// A stop asked while a firmware image went to the device: the chain ends, the wizard asked the
// firmware's question first, and the note then says held, with the version (and the second one
// where the text names two), of the device.
void E2eExpectFirmwareStopSaid(E2eWizard& wizard, const E2eStopWhen& user, const AddedText& held,
                               const char* version, const char* second = nullptr);
// Whether the device's journal, as it stands, holds the text.
bool E2eJournalHas(const E2eDevice& device, const std::string& text);

// The shown control of that name and type on the page built last: each page's panel lies over
// those of the pages before it, which keep their controls.
QWidget& E2eMainWidget(E2eWizard& wizard);
template <typename T>
T* E2eNewest(E2eWizard& wizard, const QString& name) {
  T* last = nullptr;
  for (T* widget : E2eMainWidget(wizard).findChildren<T*>())
    if (widget->isVisible() && widget->objectName() == name) last = widget;
  return last;
}
// E2eNewest for a name the test writes as a literal.
template <typename T>
T* E2eOn(E2eWizard& wizard, const char* name) {
  return E2eNewest<T>(wizard, QString::fromUtf8(name));
}
// Types into the edits of the page on the screen (E2eNewest: the pages left may wait for their
// deletion), key by key, each emptied first.
void E2eTypeInto(E2eWizard& wizard,
                 std::initializer_list<std::pair<const char*, const char*>> edits);
// Sets the address into the address page's control of that name.
void E2eTypeAddress(E2eWizard& wizard, const QString& name, const QString& address);
// The Internet check's test hosts set to the device, which answers a ping.
void E2eTestHostsAreTheDevice(E2eWizard& wizard);

// The names of the steps the wizard ran, in order, from its log.
std::vector<std::string> E2eStepsRun(E2eWizard& wizard);
// The step that ran right after the first run of `step`; empty when none did.
std::string E2eStepAfter(const std::vector<std::string>& steps, const std::string& step);

// A shown label holds the text (a page's note, say).
bool E2ePageShowsLabel(E2eWizard& wizard, const QString& text);

// Expects the page on the screen (its HTML view) to hold each of these texts.
void E2eExpectPageSays(E2eWizard& wizard, const std::vector<const char*>& words);

// A sample model's generated profile with each (text, text in its place) replaced once, written
// to `path`; the path. A text the profile does not hold fails the test and writes nothing: empty.
std::string E2eProfileVariant(const std::string& model,
                              const std::vector<std::pair<std::string, std::string>>& replaced,
                              const std::string& path);
// The hold of a stop test: the reply to one line held until the test, having acted, releases it.
inline constexpr const char* kE2eHold = "user";
// A profile file (E2eDevice::ModelProfile, E2eProfileVariant) with the reply to `line` held under
// `hold` ([hold LINE]) and padded, so that a client that would take a silent console for one that
// said all it will (the session over Kestrum) waits all the same; written to `path`, the path.
// (The event console, which takes any chunk after its last line for the answer, would take the
// padding for one: its lines are no lines to hold so.) An unreadable profile fails the test and
// writes nothing: empty.
std::string E2eProfileHolding(const std::string& profile, const std::string& line,
                              const std::string& hold, const std::string& path);
// The first of the expected lines that the received lines do not hold in this order; empty
// when all are there.
std::string E2eMissingInOrder(const std::vector<std::string>& received,
                              const std::vector<std::string>& expected);
// The sessions of the device that hold this line, in the order they came.
std::vector<std::vector<std::string>> E2eSessionsWith(const E2eDevice& device,
                                                      const std::string& line);
// The lines as a listing for a failure message.
std::string E2eListing(const std::vector<std::string>& lines);
// How many of the lines are this line.
long E2eCount(const std::vector<std::string>& lines, const std::string& line);
// The lines after the Internet check that ended the set-up (its first name query): those of the
// diagnostics; empty when the set-up never checked.
std::vector<std::string> E2eAfterTheSetUpsCheck(const std::vector<std::string>& all);
// The PC namespace's addresses, routes and neighbours, to compare before and after a run.
std::string E2ePcState(const netlab::NetLab& lab);
// Lab options whose PC adapter has this MAC, so that a MAC the wizard clones from it is known.
netlab::LabOptions E2ePcWithMac(const std::string& mac);
// The rows of the route list page on the screen (grid sgSROUTE_LIST) as "network/mask".
std::vector<std::string> E2eListedRoutes(E2eWizard& wizard);

// pc0 on busybox udhcpc, run by the lab with the program's DHCP event program, holding a lease
// once this returns (a test failure otherwise). The wizard's network layer is pointed at the
// client's state folder, so that a lease renewal finds the client; the test unsets
// ROUTELYNX_NETCFG_STATE and ROUTELYNX_NETCFG_RESOLVER after. Returns the PC namespace's folder
// in it (NamespaceStateDirectory), which holds the pid and lease files. Its log:
// E2ePcDhcpClientLog.
std::string E2eStartPcDhcpClient(netlab::NetLab& lab);
std::string E2ePcDhcpClientLog(const netlab::NetLab& lab);
