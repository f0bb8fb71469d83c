#include "Ordana/shell/WizardProgram.h"

#include <QApplication>
#include <QDir>
#include <iostream>
#include <memory>

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/shell/ComponentRegistration.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceStores.h"
#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/shell/LaterForms.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/engine/PcUtilities.h"
#include "Platform/win/IniFile.h"
#include "Ordana/shell/ProviderPreset.h"
#include "Ordana/shell/QtOwnTexts.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepFamily.h"
#include "Ordana/shell/StepServicesWiring.h"
#include "Ordana/engine/SystemChecks.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TStepWeb.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TXMLStep.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/shell/TfmAbout.h"
#include "Ordana/shell/TfmAsk.h"
#include "Ordana/shell/TfmFirst.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/TfmProviders.h"
#include "Ordana/shell/TfmStrVal.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/TfmTrans.h"
#include "Ordana/shell/TfmWEB.h"
#include "Ordana/device/console/WebForms.h"

namespace {

// The access code of the hidden service mode, unless SETUP.INI names another.
const char* const kDefaultServiceModeCode = "/q-Wx71mVb2pTz8kLr4yNc6hGe.";

class ForwardingMessageBox : public IMessageBox {
 public:
  std::function<void(const QString&, const QString&)> show;
  std::function<bool(const QString&, const QString&, const QString&, const QString&, int, int)> ask;
  void Show(const QString& caption, const QString& text) override { show(caption, text); }
  bool Ask(const QString& caption, const QString& text, const QString& ok, const QString& cancel,
           int width, int height) override {
    return ask(caption, text, ok, cancel, width, height);
  }
};

// At exit an R-720W gets its web session time-out back to 5 minutes (a step shortened it); a
// failure is logged by the post and changes nothing here.
void SetR720WebSessionTimeoutAtExit() {
  const TDev* device = Setup->CurrentDevice;
  if (device && device->Model == "R-720W")
    WebSetSessionTimeout(device->IP, device->Login, device->Password, 5);
}

}  // namespace

struct WizardProgram::Parts {
  Options options;
  ForwardingMessageBox messageBox;
  std::unique_ptr<TSetup> setup;
  std::unique_ptr<TXMLLang> lang;
  StepServices services;
  std::unique_ptr<StepFactory> factory;
  std::unique_ptr<TXMLStep> scenario;
  TemplateSources templateSources;
  MainWindowHooks hooks;
  std::unique_ptr<TfmMAIN> mainWindow;

  // The device layer's objects the main window creates with itself; they live to the end of the
  // program. The families' own stores are kept in services.familyStores.
  std::unique_ptr<DeviceStores> deviceStores;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  std::unique_ptr<TFTP> ftp;
  std::unique_ptr<TXML_WLAN> xmlWlan;
  // The search binding and the telnet session over Kestrum, made at the first activation.
  std::unique_ptr<TADS4> searchBinding;
  std::unique_ptr<TOvTel> ovTelSession;
  // What the steps reach of the device layer, pointing at the objects above.
  DeviceContext deviceContext;

  std::unique_ptr<TfmDMes> fmDMes;
  std::unique_ptr<TfmTrans> fmTrans;
  std::unique_ptr<TfmFirst> splash;
  // Registers the component servers from the start on; the first activation waits for it.
  std::unique_ptr<ComponentRegistrationRun> registration;

  ~Parts() {
    mainWindow.reset();
    services.familyStores.Clear();
    // The one place the device layer's globals go, before the objects they point at.
    DeviceContext().ToGlobals();
    TStepWeb::SetTemplateFill([](const QString&) { return QString(); });
    deviceStores.reset();
    Lang = nullptr;
    Setup = nullptr;
  }

  // In the main window's order. The device layer's databases and stores load together first:
  // the wizard cannot configure anything without them, so a missing or damaged one throws
  // (naming the file) before anything else is made. Then the console sessions, the Wi-Fi
  // settings store and, with the device layer wired into the step context, every family's own
  // stores (made by the family).
  void CreateStoresAndSessions() {
    deviceStores = CreateDeviceStores(*setup, &messageBox);
    telnet2 = std::make_unique<TTelnet2>(*setup);
    telnet3 = std::make_unique<TTelnet3R>();
    ftp = std::make_unique<TFTP>(
        *setup, WizardWaits(), &messageBox,
        TFTPTimings{Clock().TimerInterval(1000), Clock().TimerInterval(10000)});
    xmlWlan = std::make_unique<TXML_WLAN>(*setup);

    deviceContext.models = deviceStores->Device.get();
    deviceContext.providers = deviceStores->Provider.get();
    deviceContext.channels = deviceStores->Channel.get();
    deviceContext.sipProviders = deviceStores->ProviderSIP.get();
    deviceContext.commands = deviceStores->Commands.get();
    deviceContext.wlan = xmlWlan.get();
    deviceContext.replyLabels = &::ReplyLabels;
    deviceContext.ftp = ftp.get();
    deviceContext.blocking = telnet3.get();
    deviceContext.events = telnet2.get();
    deviceContext.ToGlobals();
    services.device = &deviceContext;

    MakeLinkedFamilyStores(services);
  }
};

WizardProgram::WizardProgram() : parts_(std::make_unique<Parts>()) {}
WizardProgram::~WizardProgram() = default;

TfmMAIN& WizardProgram::Main() { return *parts_->mainWindow; }
StepServices& WizardProgram::Services() { return parts_->services; }
StepFactory& WizardProgram::Factory() { return *parts_->factory; }

bool WizardProgram::Build(const QString& programDir, const QStringList& arguments, Options options,
                          QString& reason) {
  Parts& p = *parts_;
  if (!options.message)
    options.message = [](const QString& caption, const QString& text) {
      ShowPlainMessage(nullptr, caption, text);
    };
  if (!options.ask)
    options.ask = [](const QString& c, const QString& t, const QString& ok, const QString& cancel,
                     int w, int h) { return TfmAsk::Instance().Ask(c, t, ok, cancel, w, h); };
  p.options = std::move(options);
  p.messageBox.show = p.options.message;
  p.messageBox.ask = p.options.ask;
  auto failed = [&](const QString& why) {
    reason = why;
    std::cerr << "Ordana: " << why.toStdString() << std::endl;
    p.options.message(QStringLiteral("Ошибка"), why);
    return false;
  };

  // A damaged registry hive or an unreadable settings file ends the start with a message naming
  // it; nothing is written over it.
  try {
    p.setup = std::make_unique<TSetup>("SETUP.INI", programDir.toStdString());
  } catch (const std::exception& e) {
    return failed(QString::fromUtf8(e.what()));
  }
  Setup = p.setup.get();
  p.registration = std::make_unique<ComponentRegistrationRun>(programDir);
  p.lang = std::make_unique<TXMLLang>((programDir + "steps.xml").toStdString(), &p.messageBox);
  p.lang->ReadAhead();  // the first page's texts
  Lang = p.lang.get();
  CurrentLanguage = "RUSSIAN";
  UseQtTextsOf(CurrentLanguage);

  StepServices& services = p.services;
  ConnectStepServices(services, *Setup);
  services.messages = &p.messageBox;
  p.factory = std::make_unique<StepFactory>(services);
  // The step tables of every family linked in; a table naming an unknown or doubled class ends the
  // start.
  try {
    p.factory->RegisterLinkedFamilies();
  } catch (const std::exception& e) {
    return failed(QString::fromUtf8(e.what()));
  }
  p.scenario = std::make_unique<TXMLStep>(programDir + "steps.xml",
                                          [] { return QString::fromStdString(CurrentLanguage); });
  p.scenario->substituteDeviceName = [](const QString& text) {
    QString out = text;
    Lang->SubstituteDeviceName(out);
    return out;
  };
  p.scenario->ReadAhead();
  services.scenario = p.scenario.get();

  TemplateSources& sources = p.templateSources;
  sources.getText = [](const std::string& key) { return Lang->GetText(key); };
  sources.deviceValue = [](const QString& key) -> std::optional<QString> {
    if (!Setup || !XMLDevice) return std::nullopt;
    return DeviceTemplateValue(*Setup, *XMLDevice, key);
  };
  sources.sipProvider = [](int number) -> std::optional<SipProviderContact> {
    if (!XMLProviderSIP) return std::nullopt;
    for (const auto& pr : XMLProviderSIP->Providers)
      if (pr->NUM_PP == number)
        return SipProviderContact{pr->SIP_WWW, pr->SIP_EMAIL, pr->SIP_PHONE_1, pr->SIP_PHONE_2};
    return std::nullopt;
  };
  sources.runUtilParams = [] { return XMLProvider ? XMLProvider->RunUtilParams : std::string(); };
  sources.pcAdapters = ReadPcAdapters;
  sources.chainSoFar = [&services] {
    return ChainLastWords(services.chain, services.addedText, false).shown;
  };
  TStepWeb::SetTemplateFill(
      [&sources](const QString& key) { return FillTemplate(*Setup, key, sources); });

  MainWindowHooks& hooks = p.hooks;
  hooks.getText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
  hooks.setLanguage = [](const QString& language) {
    CurrentLanguage = language.toStdString();
    UseQtTextsOf(CurrentLanguage);
  };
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
  hooks.ask = p.options.ask;
  hooks.message = p.options.message;
  hooks.cancellableSleep = [](int ms) { CancellableSleep(ms); };
  hooks.openUrl = [](const QString& url) { ShellStart(url); };
  hooks.setDeviceWebSessionTimeout = SetR720WebSessionTimeoutAtExit;
  hooks.rollbackPcChanges = [] {
    if (ADS4) ADS4->Rollback();
  };
  hooks.deviceCallRunning = [] { return (OvTel && OvTel->Busy()) || (ADS4 && ADS4->Busy()); };
  // Opening the provider's start page at exit needs the reachability check of the device layer.
  hooks.openStartPage = [] {};
  hooks.registerComponentServers = [&services, &p] { p.registration->Finish(services.writeLog); };
  // The search binding and the telnet session over Kestrum live until the program ends; an error
  // here names the component and ends the first activation before any step runs.
  hooks.createDeviceAccess = [&p] {
    p.searchBinding = std::make_unique<TADS4>(*p.setup, p.deviceContext.Models());
    p.ovTelSession = std::make_unique<TOvTel>(p.setup->FactoryPassword);
    p.deviceContext.search = p.searchBinding.get();
    // The node grid of the main window follows the search's lists.
    p.searchBinding->Devices().OnAddressSet = [&p](int row, const std::string& ip) {
      if (p.mainWindow) p.mainWindow->ShowNodeAddress(row, QString::fromStdString(ip));
    };
    p.searchBinding->Nodes().OnCleared = [&p] {
      if (p.mainWindow) p.mainWindow->ClearNodeGrid();
    };
    p.deviceContext.kestrum = p.ovTelSession.get();
    p.deviceContext.ToGlobals();
  };
  hooks.setServiceMode = [](bool on) { Setup->ServiceMode = on; };
  // A test switch, not a secret: SETUP.INI may name another code or none.
  hooks.serviceModeCode = QString::fromStdString(
      platform::win::IniFile(programDir.toStdString() + "SETUP.INI")
          .ReadString("DEFAULT_SETTINGS", "SERVICE_MODE_CODE", kDefaultServiceModeCode));

  // The sixteen windows, main window first.
  hooks.setPleaseWaitText = [](const QString& text) { Setup->PleaseWaitText = text.toStdString(); };
  Lang->CaptionSetter = TStepPage::SetCaption;
  services.translateControl = [](QObject& control) { Lang->TranslateControl(control); };
  services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
  services.addedText = [](const AddedText& text) { return Lang->GetAddedText(text); };

  // A skin picture that cannot be read ends the start with a message naming it.
  try {
    p.mainWindow = std::make_unique<TfmMAIN>(programDir, arguments, services, hooks);
  } catch (const std::exception& e) {
    return failed(QString::fromUtf8(e.what()));
  }
  TfmMAIN& mainWindow = *p.mainWindow;
  if (!mainWindow.StartAllowed()) {
    reason = QStringLiteral("the start was refused");
    return false;
  }
  try {
    p.CreateStoresAndSessions();
  } catch (const std::exception& e) {
    return failed(QString::fromUtf8(e.what()));
  }
  Setup->TypeSource = 1;  // the usage report tells this start from others by it
  // The web, About, one-line editor, question and provider windows are made by their first use
  // (their Instance()); nothing depends on the order in which the windows are made.
  p.fmDMes = std::make_unique<TfmDMes>();
  p.fmTrans = std::make_unique<TfmTrans>(programDir, services);
  mainWindow.SetTransitionsWindow(p.fmTrans.get());
  try {
    p.splash = std::make_unique<TfmFirst>(programDir, mainWindow.geometry());
    mainWindow.SetSplash(p.splash.get());
  } catch (const std::exception& e) {
    p.options.message(QStringLiteral("Ошибка"), QString::fromStdString(e.what()));
  }

  mainWindow.SetProviderPresetLoader([&mainWindow] { LoadProviderPreset(*Setup, mainWindow); });
  return true;
}
