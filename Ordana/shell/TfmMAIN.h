#pragma once
// The one visible window of the wizard: a frameless window with a picture skin,
// the title lines, and the area in which every page builds its controls. It runs
// the first step on its first activation, turns the transitions of each page into
// navigation buttons, drives the progress gauge and runs the shutdown.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/engine/ExitSummary.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/IPageHost.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TTransList.h"

class Gauge;
class TfmTrans;
class QTableWidget;
class QTextBrowser;
class QTextEdit;
#include "Ordana/shell/TfmFirst.h"

// One navigation button of the current page.
struct TRVButtonRec {
  QPushButton* Button = nullptr;
  TTransList Trans;
  TStep* Step = nullptr;
};

// What the main window needs from the rest of the program. Every member has a
// harmless default, so tests set only what they look at.
struct MainWindowHooks {
  std::function<QString(const QString& key)> getText = [](const QString&) { return QString(); };
  std::function<void(const QString& language)> setLanguage = [](const QString&) {};
  std::function<bool()> isAdmin = [] { return true; };
  std::function<bool()> kernelSupported = [] { return true; };
  // The clean-exit mark of rbacktmp.ini (true when absent).
  std::function<bool()> lastExitClean = [] { return true; };
  // Wizard state read for the EXIT summary of the final menus.
  std::function<ExitSummaryInput()> exitSummaryInput = [] { return ExitSummaryInput(); };
  // Asks the user; true for the first button.
  std::function<bool(const QString& caption, const QString& text, const QString& ok,
                     const QString& cancel, int w, int h)>
      ask;
  // A plain message box.
  std::function<void(const QString& caption, const QString& text)> message;
  // A wait in 100 ms slices that keeps the window responsive.
  std::function<void(int ms)> cancellableSleep;
  // First activation: registers the component servers Kestrum.so and Pelix.so (regsvr32 /s).
  std::function<void()> registerComponentServers = [] {};
  // First activation: creates the device-search binding and the telnet session over Kestrum;
  // an error ends the activation before any step runs.
  std::function<void()> createDeviceAccess = [] {};
  // First thing at exit (not in service mode): restores the current device's web session
  // time-out where its model needs it; failures are ignored.
  std::function<void()> setDeviceWebSessionTimeout = [] {};
  // Run after the exit flag is set: rolls back the PC changes and marks the exit clean.
  std::function<void()> rollbackPcChanges = [] {};
  // True while a blocking device call runs (its progress handler pumps the events meanwhile):
  // navigation is ignored and a close waits until the call has returned.
  std::function<bool()> deviceCallRunning = [] { return false; };
  // Opens the provider's start page unless the scenario said otherwise.
  std::function<void()> openStartPage = [] {};
  // The wizard state's FinalMenu: shows the MENU button of some VoIP menus.
  std::function<bool()> finalMenu = [] { return false; };
  // Opens a web address outside the wizard (http and https only).
  std::function<void(const QString& url)> openUrl = [](const QString&) {};
  std::function<void(bool on)> setServiceMode = [](bool) {};
  // Resets the provider preset of the wizard state and reads the preset file, once the first page
  // stands.
  std::function<void()> loadProviderPreset = [] {};
  // Keeps the text the progress panel shows while an action works.
  std::function<void(const QString&)> setPleaseWaitText = [](const QString&) {};
  // The service-mode access code; empty disables service mode.
  QString serviceModeCode;
};

class TfmMAIN : public QWidget, public IMainView, public IPageHost {
  Q_OBJECT
 public:
  // Builds the window from the skin pictures of programDir (FormCreate).
  TfmMAIN(QString programDir, QStringList arguments, StepServices& services, MainWindowHooks hooks,
          QWidget* parent = nullptr);
  ~TfmMAIN() override;

  // False when the start-up check refused this system: the wizard must end.
  bool StartAllowed() const { return startAllowed_; }
  void SetSplash(TfmFirst* splash) { splash_ = splash; }
  // The service-mode transitions window; shown only in service mode.
  void SetTransitionsWindow(TfmTrans* window);
  void SetProviderPresetLoader(std::function<void()> load) {
    hooks_.loadProviderPreset = std::move(load);
  }

  // IMainView
  void SetTitleLine(TitleLine line, const QString& text) override;
  QString TitleLineText(TitleLine line) const override;
  void BuildNavButtons(TStep& step) override;
  void HideNavButtons() override;
  void SetNextButtonsEnabled(bool enabled) override;
  void ShowProgressPanel() override;
  bool GaugeExists() const override;
  bool GaugeVisible() const override;
  int GaugeMax() const override;
  void SetGaugeMax(int max) override;
  void SetGaugeProgress(int progress) override;
  void SetPercentText(const QString& text) override;
  void SetGaugeTimerEnabled(bool enabled) override;
  void SetBusyCursor(bool busy) override;
  void HideCoverPanel() override;
  void ResetBrowser() override;
  void CloseMainWindow() override;
  void ShowTransitions(TStep& step) override;

  // IPageHost
  NotePanels& Notes() override { return notes_; }
  QWidget& HostWindow() override { return *this; }
  void RunLater(std::function<void()> work) override;

  // The wizard's look for controls that a page creates itself.
  static void StyleButton(QPushButton* button);
  static void StyleButtonAt(QPushButton* button, int left, int top, int width, int height);
  static void StyleRadioButton(QWidget* control);
  static void StyleRadioButtonAt(QWidget* control, int left, int top, int width, int height);
  static void StyleEdit(QWidget* edit);
  static void StyleEditAt(QWidget* edit, int left, int top, int width, int height);
  // Check boxes, spin edits, combo boxes, panels, group boxes, list boxes: the wizard font.
  static void StyleControl(QWidget* control);
  static void StyleLabel(QLabel* label);
  static void StyleLabelAt(QLabel* label, int left, int top, int width, int height);

  static bool IsTransitionShown(const std::string& stepName, const std::string& transName,
                                bool finalMenu);

  // The pages' places.
  QTextBrowser* Browser() const override { return Browser_; }
  QWidget* WebPanel() const override { return WebPanel_; }
  QWidget* TextPanel() const override { return TextPanel_; }
  QTextEdit* TextView() const override { return TextView_; }
  const std::vector<TRVButtonRec>& NavButtons() const { return NavButtons_; }
  QLabel* ProviderLogo() const override { return imProvider; }
  QWidget* CoverPanel() const { return CoverPanel_; }
  // The found-devices grid of the progress panel (nullptr until the first action built it).
  QTableWidget* NodeGridWidget() const override { return NodeGrid; }
  // Shows an address in a row of that grid, growing it to the row. Rows are numbered as the
  // node list numbers them: row 0 is the header, the first node's row is 1.
  void ShowNodeAddress(int row, const QString& ip);
  // Empties the grid for a new search: one empty row under the header.
  void ClearNodeGrid();
  const QString& ProgramDir() const override { return programDir_; }
  bool FirstActivationDone() const { return !FirstActivation; }

  // Outer panel at 140,162 (475 x 261) and inner panel on the main window for a
  // page, with the cover panel over them until the step is built.
  void CreatePagePanels(QWidget*& outer, QWidget*& inner) override;
  void ShowProviderLogo(const QString& fileName);
  // The first file of the program folder whose upper-cased name ends with ".PVD", or empty.
  QString FindProviderPresetFile() const;
  // Remembers a file that holds wizard data and is removed at exit (tmp.htm).
  void RegisterTemporaryFile(const QString& path) override;

  // The program file's version, four numbers joined by ".".
  static QString GetFileVersion();
  // The user's desktop folder.
  static QString GetDesktopFolder();
  // Keeps the window responsive while a console command runs (installed as a progress handler).
  static void PumpOnProgress();

  // Runs the first activation now (normally queued right after the window is shown).
  void FormActivate();
  void NavButtonClick(QPushButton* sender);

  // Stopping a running action. Its progress panel shows the stop button where the page's
  // buttons stand. A stop (that button, the close box, the system closing the window) while
  // the device is being written asks first, then waits for the write under way to end, so the
  // device is left whole; a stop during a plain wait takes effect at once. A cancelled action's
  // panel then says what the device was left with, and a button leads back to the page before.
  QPushButton* StopButton() const { return btStop_; }
  // The question and its answers; nullptr until first asked.
  QWidget* StopQuestion() const { return stopQuestion_; }
  QPushButton* StopYesButton() const { return stopYes_; }
  QPushButton* StopNoButton() const { return stopNo_; }
  // What the stopped action left on the device; nullptr until the first stop.
  QLabel* StopNote() const { return stopNote_; }
  // Back to the page shown before the stopped action, once its chain has ended.
  QPushButton* StopBackButton() const { return btStopBack_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where a navigation button stands in the row under the page.
  enum class NavSlot { Back, Next, Exit, Other };
  static NavSlot SlotOf(const std::string& transName);
  void PlaceNavButtons(const std::vector<std::pair<QPushButton*, NavSlot>>& shown);
  void LoadSkin();
  void CreateWebPanel();
  void CreateTextPanel();
  void BuildProgressPanel();
  void tiGaugeTimer();
  void imCloseClick();
  void imHelpClick();
  enum class StopBy { Cancel, Close };
  void StopButtonClick();
  // Asks whether to stop while the device is being written; a close asked over a cancel wins.
  void AskStop(StopBy by);
  void AnswerStop(bool yes);
  // Holds the caller while the question whether to stop stands (the chain's steps wait here).
  void AwaitStopAnswer();
  // The chain's last words before the window closes, once: as a stop's while an action runs,
  // else where the chain changed the device and no page told its result.
  void SayLastWords();
  // Stops at the first point where the device is whole.
  void StopWhole(StopBy by);
  void ApplyStop(DeviceLeft left);
  void ShowStopNote(const QString& text);
  void HideStopControls();
  void BuildStopControls();
  void WriteBanner();
  QLabel* TitleLabel(TitleLine line) const;
  void Guarded(const std::function<void()>& work);
  // Whether the wizard state says service mode.
  bool ServiceMode() const;

  QString programDir_;
  QStringList arguments_;
  StepServices& svc_;
  MainWindowHooks hooks_;
  bool startAllowed_ = true;
  bool FirstActivation = true;
  bool shutdownDone_ = false;
  bool closeQueued_ = false;
  QPointer<TfmFirst> splash_;
  QPointer<TfmTrans> trans_;

  QLabel *imTop = nullptr, *imField = nullptr, *imClose = nullptr, *imHelp = nullptr,
         *imDog = nullptr, *imProvider = nullptr, *imDogA = nullptr;
  QLabel *laTitle = nullptr, *laMasterName = nullptr, *laMSNAme = nullptr, *laStepName = nullptr;
  QLabel *laORVK1 = nullptr, *laORVK2 = nullptr, *laORVK3 = nullptr;
  QTimer tiGauge;

  QWidget* WebPanel_ = nullptr;
  QTextBrowser* Browser_ = nullptr;
  QWidget* TextPanel_ = nullptr;
  QTextEdit* TextView_ = nullptr;
  std::vector<TRVButtonRec> NavButtons_;
  std::vector<QPushButton*> buttonPool_;  // hidden buttons of earlier pages, reused

  QWidget* ProgressPanel = nullptr;
  QWidget* ProgressInnerPanel = nullptr;
  Gauge* Gauge_ = nullptr;
  QLabel* PercentLabel = nullptr;
  QLabel* ProgressNoteLabel = nullptr;
  QTableWidget* NodeGrid = nullptr;
  QWidget* CoverPanel_ = nullptr;
  QPointer<QWidget> LastPagePanel_;  // the outer panel of the page shown last
  int32_t lastPageId_ = 0;           // the step id of the page shown last
  int32_t lastPageWayBack_ = 0;      // where that page's BACK (else MENU) leads; 0: nowhere
  QString lastPageWayBackCaption_;   // the page's caption of that way
  bool lastPageIsMenu_ = false;      // that page is a main menu
  int32_t stopWayBack_ = 0;          // where the stopped chain's way back leads

  QPushButton* btStop_ = nullptr;
  QWidget* stopQuestion_ = nullptr;
  QLabel* stopQuestionText_ = nullptr;
  QPushButton *stopYes_ = nullptr, *stopNo_ = nullptr;
  QLabel* stopNote_ = nullptr;
  QPushButton* btStopBack_ = nullptr;
  QTimer stopWatch_;  // enables the way back once the stopped chain has ended
  StopBy askedBy_ = StopBy::Cancel, pendingBy_ = StopBy::Cancel;
  bool stopPending_ = false;  // a stop waits for the end of a write
  bool userStopped_ = false;  // the user stopped the chain: an action it still starts ends
  bool closing_ = false;      // a confirmed close runs
  bool asking_ = false;       // the question whether to stop waits for its answer
  bool lastWordsSaid_ = false;
  QString pleaseWaitText_;
  std::vector<QString> temporaryFiles_;
  NotePanels notes_;
};
