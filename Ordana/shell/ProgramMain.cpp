#include "ProgramMain.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <iostream>
#include <memory>

#include "CancellableSleep.h"
#include "ExitMark.h"
#include "LaterForms.h"
#include "ComponentRegistration.h"
#include "PcUtilities.h"
#include "ProviderPreset.h"
#include "TStepPage.h"
#include "StepServicesWiring.h"
#include "SingleInstance.h"
#include "StepFactory.h"
#include "SystemChecks.h"
#include "TSetup.h"
#include "TStepWeb.h"
#include "TXMLLang.h"
#include "TXMLStep.h"
#include "IMessageBox.h"
#include "TfmAbout.h"
#include "TfmAsk.h"
#include "TfmFirst.h"
#include "TfmMAIN.h"
#include "TfmStrVal.h"
#include "TfmWEB.h"
#include "TemplateValues.h"
#include "Platform/win/IniFile.h"

namespace {

// The access code of the hidden service mode, unless SETUP.INI names another.
const char* const kDefaultServiceModeCode = "/q-Wx71mVb2pTz8kLr4yNc6hGe.";

void ShowMessage(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption.isEmpty() ? QStringLiteral("Orvek Routelynx") : caption, text,
                  QMessageBox::Ok);
  box.exec();
}

// Ends a start that cannot go on: the reason goes to the error output and to the user.
int StartFailed(const std::exception& e) {
  std::cerr << "Ordana: " << e.what() << std::endl;
  ShowMessage(QStringLiteral("Ошибка"), QString::fromUtf8(e.what()));
  return 1;
}

class ShellMessageBox : public IMessageBox {
 public:
  void Show(const QString& caption, const QString& text) override { ShowMessage(caption, text); }
};

// The global objects of the device layer that the main window creates with itself (console
// sessions, databases, XML stores, rule lists) are made here when that layer is built in.
void CreateGlobalSingletons() {}

// The device-search binding (TADS4) and the telnet session over Kestrum (TOvTel) come with
// the device layer; an error here ends the first activation before any step runs.
void CreateDeviceAccess() {}

}  // namespace

int ProgramMain(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication::setApplicationDisplayName("Orvek Routelynx");

  // One wizard per user: a second start brings the running one to the front and ends.
  SingleInstance guard("Orvek Routelynx");
  if (!guard.Acquire()) {
    guard.NotifyRunning();
    return 0;
  }
  SingleInstance running("Routelynx_1_mutex");
  running.Acquire();

  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  // The program folder holds the scenario, the pictures and the pages, and receives the wizard's files.
  QString programDir = QCoreApplication::applicationDirPath();
  if (const QByteArray env = qgetenv("ROUTELYNX_PROGRAM_DIR"); !env.isEmpty())
    programDir = QDir(QString::fromLocal8Bit(env)).absolutePath();
  programDir += '/';
  QDir::setCurrent(programDir);

  // A damaged registry hive or an unreadable settings file ends the start with a message naming
  // it; nothing is written over it.
  std::unique_ptr<TSetup> setup;
  try {
    setup = std::make_unique<TSetup>("SETUP.INI", programDir.toStdString());
  } catch (const std::exception& e) {
    return StartFailed(e);
  }
  Setup = setup.get();
  ShellMessageBox messageBox;
  auto lang = std::make_unique<TXMLLang>((programDir + "steps.xml").toStdString(), &messageBox);
  Lang = lang.get();
  CurrentLanguage = "RUSSIAN";

  StepServices services;
  ConnectStepServices(services, *Setup);
  services.messages = &messageBox;
  StepFactory factory(services);
  // The step tables of every family linked in; a table naming an unknown or doubled class ends the start.
  try {
    factory.RegisterLinkedFamilies();
  } catch (const std::exception& e) {
    return StartFailed(e);
  }
  TXMLStep scenario(programDir + "steps.xml", [] { return QString::fromStdString(CurrentLanguage); });
  scenario.substituteDeviceName = [](const QString& text) {
    QString out = text;
    Lang->SubstituteDeviceName(out);
    return out;
  };
  services.scenario = &scenario;

  TemplateSources templateSources;
  templateSources.getText = [](const std::string& key) { return Lang->GetText(key); };
  TStepWeb::SetTemplateFill([&templateSources](const QString& key) { return FillTemplate(*Setup, key, templateSources); });

  MainWindowHooks hooks;
  hooks.getText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
  hooks.setLanguage = [](const QString& language) { CurrentLanguage = language.toStdString(); };
  hooks.isAdmin = [] { return IsAdmin(); };
  hooks.kernelSupported = [] { return KernelSupported(GetKernelVersion()); };
  hooks.lastExitClean = [programDir] { return ReadExitMark(programDir); };
  hooks.exitSummaryInput = [] {
    ExitSummaryInput in;
    in.internetOk = Setup->InternetOk;
    in.bridgeMode = Setup->BridgeMode;
    in.wlanStatusOpen = Setup->WlanStatusOpen;
    in.hpavStatusOpen = Setup->HpavStatusOpen;
    in.hpavMode = Setup->HpavMode;
    in.sipStatusOpen = Setup->SipStatusOpen;
    in.dialRulesSet = Setup->DialRulesSet;
    return in;
  };
  hooks.finalMenu = [] { return Setup->FinalMenu; };
  hooks.ask = [](const QString& c, const QString& t, const QString& ok, const QString& cancel, int w, int h) {
    return TfmAsk::Instance().Ask(c, t, ok, cancel, w, h);
  };
  hooks.message = ShowMessage;
  hooks.cancellableSleep = [](int ms) { CancellableSleep(ms); };
  hooks.openUrl = [](const QString& url) { ShellStart(url); };
  // Rolling back the PC changes at exit comes with the device-search binding.
  hooks.rollbackPcChanges = [] {};
  // Opening the provider's start page at exit needs the reachability check of the device layer.
  hooks.openStartPage = [] {};
  hooks.registerComponentServers = [programDir, &services] {
    RegisterComponentServers(programDir, [](int ms) { CancellableSleep(ms); }, services.writeLog);
  };
  hooks.createDeviceAccess = CreateDeviceAccess;
  hooks.setServiceMode = [](bool on) { Setup->ServiceMode = on; };
  // A test switch, not a secret: SETUP.INI may name another code or none.
  hooks.serviceModeCode = QString::fromStdString(
      platform::IniFile(programDir.toStdString() + "SETUP.INI").ReadString("DEFAULT_SETTINGS", "SERVICE_MODE_CODE", kDefaultServiceModeCode));

  // The sixteen windows, main window first.
  hooks.setPleaseWaitText = [](const QString& text) { Setup->PleaseWaitText = text.toStdString(); };
  Lang->CaptionSetter = TStepPage::SetCaption;
  services.translateControl = [](QObject& control) { Lang->TranslateControl(control); };
  services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };

  // A skin picture that cannot be read ends the start with a message naming it.
  std::unique_ptr<TfmMAIN> mainWindowObject;
  try {
    mainWindowObject = std::make_unique<TfmMAIN>(programDir, QCoreApplication::arguments(), services, hooks);
  } catch (const std::exception& e) {
    return StartFailed(e);
  }
  TfmMAIN& mainWindow = *mainWindowObject;
  if (!mainWindow.StartAllowed()) return 1;
  CreateGlobalSingletons();
  Setup->SipProviderIndex = -1;
  Setup->TypeSource = 1;  // the usage report tells this start from others by it
  TfmWEB::Instance();
  TfmAbout::Instance(programDir, mainWindow.size());
  TfmDMes fmDMes;
  TfmTrans fmTrans;
  TfmStrVal::Instance();
  std::unique_ptr<TfmFirst> splash;
  try {
    splash = std::make_unique<TfmFirst>(programDir, mainWindow.geometry());
    mainWindow.SetSplash(splash.get());
  } catch (const std::exception& e) {
    ShowMessage(QStringLiteral("Ошибка"), QString::fromStdString(e.what()));
  }
  TfmRule fmRule;
  TfmPlayDialRules fmPlayDialRules;
  TfmHQL_PW2_MAIN_FORM fmHQL_PW2_MAIN_FORM;
  TfmAsk::Instance();
  TfmHQL_PW2_DAK_ADD fmHQL_PW2_DAK_ADD;
  TfmProviders fmProviders;
  TfmHQL_PW3_SELECT_MODE fmHQL_PW3_SELECT_MODE;
  TfmHQL_PW3_DAK_LIST fmHQL_PW3_DAK_LIST;
  TfmMAC fmMAC;

  mainWindow.SetProviderPresetLoader([&mainWindow] { LoadProviderPreset(*Setup, mainWindow); });
  guard.Listen([&mainWindow] {
    mainWindow.showNormal();
    mainWindow.raise();
    mainWindow.activateWindow();
  });
  mainWindow.show();
  const int result = app.exec();
  Lang = nullptr;
  Setup = nullptr;
  return result;
}
