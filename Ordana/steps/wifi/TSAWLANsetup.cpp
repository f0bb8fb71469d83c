#include "Ordana/steps/wifi/TSAWLANsetup.h"

#include <QCoreApplication>
#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/store/WlanSettingsFile.h"

namespace {

constexpr int kCommandMs = 60000;
const char* const kKeys[] = {"WPA2", "WPA", "WEP", "OPEN", "OFF"};
const int kGauge[] = {60, 60, 60, 30, 20};

bool Salvanto(const std::string& model) {
  return model == "SALVANTO" || model == "SALVANTO 4G" || model == "SALVANTO LITE";
}

void SetGauge(StepServices& services, int max) {
  if (IMainView* view = services.view; view && view->GaugeExists()) view->SetGaugeMax(max);
}

}  // namespace

std::string TSAWLANsetup::CommandKey(int mode) {
  return mode >= 0 && mode < 5 ? kKeys[mode] : std::string();
}

StepResult TSAWLANsetup::Work() {
  SetGauge(Services(), 80);
  TSetup& state = *Services().setup;
  if (!state.CurrentDevice || !OvTel || !ComList || !XMLDevice)
    throw std::runtime_error("the console session is not set up");
  const TDev& device = *state.CurrentDevice;
  const int mode = state.WlanSecurity;
  const std::string key = CommandKey(mode);
  if (key.empty())
    throw std::runtime_error("Wi-Fi security mode " + std::to_string(mode) + " is unknown");
  // Built before the session opens: a value the console cannot take stops the step with nothing
  // sent.
  const std::vector<std::string> lines = ComList->AddCommands("WLAN", key);
  if (lines.empty()) {
    Services().writeLog("No command WLAN/" + key + " for " + device.Model + ": nothing to send");
    return StepResult::Outcome(
        AddedOutcome("DeviceNotSupported", FailureOutcome(), "the model has no command for it"));
  }

  ExitCommand.clear();
  XMLDevice->GetCommand("EXIT", "EXIT", ExitCommand);
  WebLogout(device.IP, device.Login, device.Password);
  if (!Connect()) {
    OvTel->Disconnect();
    Services().writeLog("Disconnected");
    return StepResult::Outcome("DeviceNotResponse");
  }
  IStepWaits& waits = *Services().waits;
  if (device.Model == "R860HN EE") {
    waits.Wait(5000);
    Send(state.WlanModeN ? "wlan setwmode 9" : "wlan setwmode 0");
  }
  SetGauge(Services(), kGauge[mode]);
  for (const std::string& line : lines) Send(line);
  if (device.Model == "VRX960N EE") {
    waits.Wait(5000);
    Send(state.WlanModeN ? "wlan radio 1" : "wlan radio 0");
  }
  if (!device.Device.WLAN_SCAN)
    if (IMainView* view = Services().view; view && view->GaugeExists())
      view->SetGaugeMax(view->GaugeMax() + 35);
  if (device.Model == "R860HN EE") waits.Wait(15000);
  OvTel->Disconnect();
  Services().writeLog("Disconnected");
  if (device.Model == "R860HN EE") waits.Wait(10000);
  Finish(mode);
  return StepResult::None();
}

bool TSAWLANsetup::Connect() {
  const TDev& device = *Services().setup->CurrentDevice;
  TOvTel& session = *OvTel;
  session.SetOnProgress([](TOvTel&) { QCoreApplication::processEvents(); });
  session.SetHost(device.IP);
  session.SetPassword(device.Password);
  if (session.Connect(2, ExitCommand) == 0) return true;
  session.Disconnect();
  return session.Connect(2, ExitCommand) == 0;
}

void TSAWLANsetup::Send(const std::string& line) {
  std::string reply;
  OvTel->SendCommandReply(line, kCommandMs, reply);
  Services().writeLog(reply);
}

void TSAWLANsetup::Finish(int mode) {
  TSetup& state = *Services().setup;
  const TDev& device = *state.CurrentDevice;
  state.WlanStatusOpen = false;
  try {
    if (XmlWlan) XmlWlan->Save();
  } catch (const std::exception& e) {
    // The device has its settings; only the offer of them on the next run is lost.
    Services().writeLog(std::string("Wi-Fi settings not kept: ") + e.what());
  }
  if (!Salvanto(device.Model)) {
    try {
      StatReport report(state);
      std::string file;
      report.BuildStatReport(StatReport::kWlan, true, false, file);
      report.PostStatReport(file, false);
    } catch (const std::exception& e) {
      Services().writeLog(std::string("Usage report: ") + e.what());
    }
  }
  if (mode == 4) {
    NameOutcome("Off");
    return;
  }
  FillSummary(mode);
  if (!device.Device.WLAN_SCAN) Services().waits->Wait(35000);
  NameOutcome("Next");
  // Once the chain the outcome started has returned.
  if (!state.DesktopDir.empty() && state.SaveWlanFile) WriteSettingsFile();
}

void TSAWLANsetup::FillSummary(int mode) {
  TSetup& state = *Services().setup;
  const auto text = [this](const char* key) { return Services().languageText(key).toStdString(); };
  static const char* const kAuth[] = {"htmWLAN_SEC_WPA2", "htmWLAN_SEC_WPA", "htmWLAN_SEC_OPEN",
                                      "htmWLAN_SEC_OPEN"};
  static const char* const kCipher[] = {"htmWLAN_SEC_AES", "htmWLAN_SEC_TKIP", "htmWLAN_SEC_WEP",
                                        "htmWLAN_SEC_DISABLED"};
  state.WlanSec0 = state.WlanSsid;
  state.WlanSec1 = text(kAuth[mode]);
  state.WlanSec2 = text(kCipher[mode]);
  state.WlanSec3 = mode == 3 ? "-" : state.WlanKey;
  state.WlanSec4 = mode == 2 ? "1" : "-";
  if (mode == 3) state.WlanStatusOpen = true;
}

std::string TSAWLANsetup::SettingsFileText(const TSetup& state,
                                           const std::function<QString(const QString&)>& text) {
  const auto lang = [&text](const char* key) { return text(key).toStdString(); };
  std::vector<std::string> lines = {
      "Рекомендации по настройке подключения к беспроводной сети на компьютере.",
      "При настройке беспроводной сети на компьютере следуйте инструкции в руководстве "
      "пользователя.",
      "", "Если беспроводное соединение установить не удастся:",
      "- Обновите драйверы беспроводного адаптера. Актуальные драйверы можно найти на сайте "
      "производителя "
      "беспроводного адаптера/ноутбука."};
  if (state.WlanSecurity == 0 || state.WlanSecurity == 1)
    lines.push_back(
        "- Для совместимости с устаревшими адаптерами настройте беспроводную сеть интернет-центра "
        "с базовой "
        "защитой (WEP).");
  lines.insert(
      lines.end(),
      {"", "Параметры беспроводной сети:", lang("WLAN_FILE_1") + "\t" + state.WlanSec1,
       lang("WLAN_FILE_2") + "\t\t" + state.WlanSec2, lang("WLAN_FILE_0") + "\t" + state.WlanSec0,
       lang("WLAN_FILE_3") + "\t\t" + state.WlanSec3,
       lang("WLAN_FILE_4") + "\t\t" + state.WlanSec4});
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

// A file the user may do without: a failure is logged and nothing more.
void TSAWLANsetup::WriteSettingsFile() {
  const TSetup& state = *Services().setup;
  try {
    SaveWlanSettingsFile(state, SettingsFileText(state, Services().languageText));
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Wi-Fi settings text file not written: ") + e.what());
  }
}
