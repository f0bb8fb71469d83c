#include "ProgramMain.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <iostream>
#include <memory>

#include "CancellableSleep.h"
#include "LaterForms.h"
#include "ComponentRegistration.h"
#include "DeviceStores.h"
#include "TXMLProvider.h"
#include "TADS4.h"
#include "TXMLDevice.h"
#include "DeviceTemplateValues.h"
#include "TXMLProviderSIP.h"
#include "TOvTel.h"
#include "ConsoleSessions.h"
#include "TTelnet2.h"
#include "TTelnet3.h"
#include "TXML_WLAN.h"
#include "TDev.h"
#include "WebForms.h"
#include "ReplyLabels.h"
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
#include "TfmProviders.h"
#include "TfmTrans.h"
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
#include "Ordana/steps/powerline/THostList.h"
#include "Ordana/steps/powerline/TRulesList.h"
#include "Ordana/steps/powerline/TServicesList.h"
#include "Ordana/steps/powerline/TXMLPW.h"
#include "Ordana/steps/voip/TXMLSIP.h"

namespace {

// The access code of the hidden service mode, unless SETUP.INI names another.
const char* const kDefaultServiceModeCode = "/q-Wx71mVb2pTz8kLr4yNc6hGe.";

void ShowMessage(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption.isEmpty() ? QStringLiteral("Orvek Routelynx") : caption, text,
                  QMessageBox::Ok);
  box.exec();
}

// Ends a start that cannot go on: the reason goes to the error output and to the user.
int StartFailed(const QString& reason) {
  std::cerr << "Ordana: " << reason.toStdString() << std::endl;
  ShowMessage(QStringLiteral("Ошибка"), reason);
  return 1;
}

int StartFailed(const std::exception& e) { return StartFailed(QString::fromUtf8(e.what())); }

class ShellMessageBox : public IMessageBox {
 public:
  void Show(const QString& caption, const QString& text) override { ShowMessage(caption, text); }
};

// The global objects the main window creates with itself; they live to the end of the program.
struct GlobalSingletons {
  std::unique_ptr<DeviceStores> deviceStores;
  std::unique_ptr<TXMLPW> xmlPw;
  std::unique_ptr<TXMLSIP> xmlSip;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  std::unique_ptr<TXML_WLAN> xmlWlan;
  std::unique_ptr<THostList> hostList;
  std::unique_ptr<TRulesList> rulesList;
  std::unique_ptr<TServicesList> servicesList;

  ~GlobalSingletons() {
    Telnet2 = nullptr;
    Telnet3 = nullptr;
    XmlWlan = nullptr;
    XmlPw = nullptr;
    XmlSip = nullptr;
    HostList = nullptr;
    RulesList = nullptr;
    ServicesList = nullptr;
  }
};

// The SIP providers as the account file needs them, in the list's order.
std::vector<SipProviderEntry> SipProviderEntries() {
  std::vector<SipProviderEntry> entries;
  if (!XMLProviderSIP) return entries;
  for (const auto& p : XMLProviderSIP->Providers)
    entries.push_back({p->ID_SIP, p->ID_SIP_PARENT, p->NUM_PP, p->NAME_PROVIDER});
  return entries;
}

// In the main window's order. The device layer's databases and stores load together first: the
// wizard cannot configure anything without them, so a missing or damaged one throws (naming the
// file) before anything else is made. The console sessions take their places when built.
void CreateGlobalSingletons(GlobalSingletons& g, TSetup& setup) {
  static ShellMessageBox storeMessages;
  g.deviceStores = CreateDeviceStores(setup, &storeMessages);
  g.telnet2 = std::make_unique<TTelnet2>(setup);
  Telnet2 = g.telnet2.get();
  g.telnet3 = std::make_unique<TTelnet3R>();
  Telnet3 = g.telnet3.get();
  // TFTP
  g.xmlPw = std::make_unique<TXMLPW>(setup);
  XmlPw = g.xmlPw.get();
  // TXMLProvider, TXMLChannel
  g.xmlSip = std::make_unique<TXMLSIP>(setup, SipProviderEntries);
  XmlSip = g.xmlSip.get();
  XmlSip->NotYetRead = true;  // the SIP provider page reads SIP.xml once per run
  setup.SipProviderIndex = -1;
  g.xmlWlan = std::make_unique<TXML_WLAN>(setup);
  XmlWlan = g.xmlWlan.get();
  // TDNS
  g.hostList = std::make_unique<THostList>();
  HostList = g.hostList.get();
  g.rulesList = std::make_unique<TRulesList>();
  RulesList = g.rulesList.get();
  g.servicesList = std::make_unique<TServicesList>();
  ServicesList = g.servicesList.get();
}

// At exit an R-720W gets its web session time-out back to 5 minutes (a step shortened it); a
// failure is logged by the post and changes nothing here.
void SetR720WebSessionTimeoutAtExit() {
  const TDev* device = Setup->CurrentDevice;
  if (device && device->Model == "R-720W")
    WebSetSessionTimeout(device->IP, device->Login, device->Password, 5);
}

// The search binding and the telnet session over Kestrum live until the program ends; an error
// here names the component and ends the first activation before any step runs.
std::unique_ptr<TADS4> searchBinding;
std::unique_ptr<TOvTel> ovTelSession;
void CreateDeviceAccess() {
  searchBinding = std::make_unique<TADS4>(*Setup, *XMLDevice);
  ADS4 = searchBinding.get();
  ovTelSession = std::make_unique<TOvTel>(Setup->FactoryPassword);
  OvTel = ovTelSession.get();
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  InitReplyLabels();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication::setApplicationDisplayName("Orvek Routelynx");

  // One wizard per user: a second start brings the running one to the front and ends.
  SingleInstance guard("Orvek Routelynx");
  if (!guard.Acquire()) {
    // Without a lock of its own the wizard could run twice and fight over the network settings.
    if (!guard.Error().isEmpty()) return StartFailed(guard.Error());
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
  templateSources.deviceValue = [](const QString& key) -> std::optional<QString> {
    if (!Setup || !XMLDevice) return std::nullopt;
    return DeviceTemplateValue(*Setup, *XMLDevice, key);
  };
  templateSources.sipProvider = [](int number) -> std::optional<SipProviderContact> {
    if (!XMLProviderSIP) return std::nullopt;
    for (const auto& p : XMLProviderSIP->Providers)
      if (p->NUM_PP == number) return SipProviderContact{p->SIP_WWW, p->SIP_EMAIL, p->SIP_PHONE_1, p->SIP_PHONE_2};
    return std::nullopt;
  };
  templateSources.runUtilParams = [] { return XMLProvider ? XMLProvider->RunUtilParams : std::string(); };
  TStepWeb::SetTemplateFill([&templateSources](const QString& key) { return FillTemplate(*Setup, key, templateSources); });

  MainWindowHooks hooks;
  hooks.getText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
  hooks.setLanguage = [](const QString& language) { CurrentLanguage = language.toStdString(); };
  hooks.isAdmin = [] { return IsAdmin(); };
  hooks.kernelSupported = [] { return KernelSupported(GetKernelVersion()); };
  hooks.lastExitClean = [programDir] { return TADS4::ReadExitMark(programDir.toStdString()); };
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
  hooks.setDeviceWebSessionTimeout = SetR720WebSessionTimeoutAtExit;
  // Rolling back the PC changes at exit comes with the device-search binding.
  hooks.rollbackPcChanges = [] {
    if (ADS4) ADS4->Rollback();
  };
  hooks.deviceCallRunning = [] { return OvTel && OvTel->Busy(); };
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
  // The wizard cannot configure anything without its databases: a missing or damaged one ends
  // the start with a message naming the file and the fault.
  GlobalSingletons singletons;
  try {
    CreateGlobalSingletons(singletons, *Setup);
  } catch (const std::exception& e) {
    return StartFailed(e);
  }
  Setup->TypeSource = 1;  // the usage report tells this start from others by it
  TfmWEB::Instance();
  TfmAbout::Instance(programDir, mainWindow.size());
  TfmDMes fmDMes;
  TfmTrans fmTrans(programDir, services);
  mainWindow.SetTransitionsWindow(&fmTrans);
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
  TfmProviders::Instance();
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
