/*
 * Identifies a device over its telnet console and checks its firmware against the device database.
 * Identify opens a KestrumConsole and first takes the model remembered for the MAC. It sends "sys
 * atsh", a second time if the first answer does not parse, and falls back to "show version",
 * reading labelled values through ExtractValue. For a known model it stores the MAC's model entry
 * and closes with the exit command. Status is 9 while running, a console or send code on error, 0
 * when identified, and 50 when the device answered but was not identified. CheckFirmware,
 * GetNewestFirmware and GetExitCommand write the model and target firmware into TSetup. TDevList
 * sorts devices by last octet and reports address changes to the grid.
 */
#include "Ordana/device/search/TDev.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"

#include <QCoreApplication>

namespace {

// Without a language table, the key itself is shown.
QString LangText(const char* key) { return Lang ? Lang->GetText(key) : QString(key); }

int LastOctet(const std::string& ip) {
  const auto dot = ip.rfind('.');
  return devicetext::TryParseInt(dot == std::string::npos ? ip : ip.substr(dot + 1)).value_or(0);
}

void LogReply(const std::string& reply) { WriteLog(QString::fromStdString(reply)); }

// The model remembered for the MAC, when the database still knows it.
std::string RememberedModel(const std::string& mac, TXMLDevice& database, TDevice& record) {
  std::string model;
  RegReadDeviceListEntry(mac, model);
  // A model is returned, and the record filled, only when the registry name passes
  // AcceptableModelName and the database still knows it.
  if (!TDev::AcceptableModelName(model) || !database.FindModel(model)) return {};
  database.GetDevice(model, record);
  return model;
}

}  // namespace

bool TDev::AcceptableModelName(const std::string& model) {
  if (model.empty() || model.size() > 64) return false;
  for (const unsigned char c : model)
    if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return true;
}

bool TDev::ExtractValue(const std::string& text, const std::string& label, std::string& value,
                        char terminator) {
  // Cleared first, so a missing label leaves the value empty. A value that trims to nothing counts
  // as not found.
  value.clear();
  const auto at = text.find(label);
  if (at == std::string::npos) return false;
  const std::string rest = text.substr(at + label.size());
  auto end = rest.find(terminator);
  // When the terminator is absent, the first '#' ends the value. With '\n' as terminator, "F/W
  // version : 1.2 \n" under label "F/W version :" gives "1.2".
  if (end == std::string::npos) end = rest.find('#');
  if (end == std::string::npos) return false;
  value = devicetext::Trim(rest.substr(0, end));
  return !value.empty();
}

bool TDev::ParseAtsh(const std::string& text, std::string& model, std::string& firmware) {
  static const std::pair<const char*, const char*> kLabels[] = {
      {"Product Model          :", "RAS version            :"},
      {"Product Model :", "F/W version :"},
      {"Product Model :", "OvNOS version :"},
  };
  // The label pairs are tried in order, and each try rewrites model and firmware. After a false
  // return they hold whatever the last pair left.
  for (const auto& [modelLabel, firmwareLabel] : kLabels)
    if (ExtractValue(text, modelLabel, model) && ExtractValue(text, firmwareLabel, firmware))
      return true;
  return false;
}

bool TDev::ParseShowVersion(const std::string& text, std::string& model, std::string& firmware) {
  return ExtractValue(text, "Product model :", model) &&
         ExtractValue(text, "Firmware version :", firmware);
}

int32_t TDev::Identify(TOvTel& session, TSetup& state, TXMLDevice& database, std::string& reply) {
  Status = 9;
  reply.clear();
  KestrumConsole console(session, WizardWaits(), *this,
                         {.attempts = 2, .exitCommand = "sys quit", .progress = [](TOvTel&) {
                            QCoreApplication::processEvents();
                          }});
  // Read before the console is checked, so even a failed open leaves the remembered model in
  // Model.
  Model = RememberedModel(MAC, database, Device);
  if (!console) {
    Status = console.Result();
    console.CloseWith("");
    return Status;
  }
  CancellableSleep(700);
  std::string answer;
  const int sent = session.SendCommandReply("sys atsh", 4000, answer);
  LogReply(answer);
  if (sent != 0) {
    Status = sent;
    console.CloseWith("");
    return Status;
  }
  // A device-supplied model that could become a key name or a path is taken as no answer.
  const auto parsed = [](bool ok, const std::string& model) {
    if (ok && !AcceptableModelName(model)) {
      WriteLog("Model name refused: not printable, too long or holds a separator");
      return false;
    }
    return ok;
  };
  // An unparsed or refused first answer is requested again with a longer wait and parsed again
  // below.
  if (!parsed(ParseAtsh(answer, Model, Firmware), Model)) {
    session.SendCommandReply("sys atsh", 5000, answer);
    LogReply(answer);
  }
  const auto identified = [&]() {
    session.FilterBuffer(answer);
    reply = answer;
    // state.Model is set even when the database does not know the model.
    state.Model = Model;
    if (!database.FindModel(Model)) return false;
    database.GetDevice(Model, Device);
    return true;
  };
  const auto finish = [&]() {
    RegWriteDeviceListEntry(MAC, Model);
    Status = 0;
    std::string exit;
    GetExitCommand(state, database, exit);
    console.CloseWith(exit);
    return Status;
  };
  if (parsed(ParseAtsh(answer, Model, Firmware), Model) && identified()) {
    // For this model, WirelessMode is 0 unless the LAN DHCP is off. In that case it is 1 for AP
    // and 2 for client mode.
    if (state.Model == "R-720W") {
      std::string dhcp;
      session.SendCommandReply("ip dhcp ?", 5000, dhcp);
      WirelessMode = 0;
      if (dhcp.find("Now: LAN dhcp off") != std::string::npos) {
        std::string mode;
        session.SendCommandReply("wlan mode ?", 5000, mode);
        if (mode.find("Now: AP") != std::string::npos)
          WirelessMode = 1;
        else if (mode.find("Now: Client") != std::string::npos)
          WirelessMode = 2;
      }
    }
    return finish();
  }
  const int shown = session.SendCommandReply("show version", 5000, answer);
  LogReply(answer);
  if (shown != 0) {
    Status = shown;
    // A failed "show version" closes without any exit command.
    console.Close();
    return Status;
  }
  if (parsed(ParseShowVersion(answer, Model, Firmware), Model) && identified()) return finish();
  session.FilterBuffer(answer);
  reply = answer;
  console.CloseWith("quit");
  Status = 50;
  return Status;
}

void TDev::GetTelnetParams(TTelnetParams& params) const {
  params.Host = IP;
  params.Login = Login;
  params.Password = Password;
  params.TimeOut = 10000;
}

int32_t TDev::CheckFirmware(TSetup& state, TXMLDevice& database) const {
  // Returns 3 for an unknown model and 2 for unknown firmware. For known firmware it returns 0
  // when an update is needed, which also sets NeedFirmwareUpdate, and 1 when it is not.
  state.NeedFirmwareUpdate = false;
  state.Model = Model;
  if (!database.FindModel(Model)) {
    WriteLog("[013] " + LangText("DeviceNotSupported") + ": " + QString::fromStdString(Model));
    return 3;
  }
  state.TargetFirmware = Firmware;
  platform::xml::XmlElement node;
  if (database.FindFirmware(Firmware, node)) {
    if (database.NeedFirmwareUpdate(Model, Firmware)) {
      WriteLog("Need firmware update");
      state.NeedFirmwareUpdate = true;
      return 0;
    }
    WriteLog("Firmware update not need.");
    return 1;
  }
  database.NeedFirmwareUpdate(Model, Firmware);
  WriteLog("[014] " + LangText("FirmwareNotSupported") + ": " + QString::fromStdString(Firmware));
  return 2;
}

bool TDev::GetNewestFirmware(TXMLDevice& database, std::string& firmware) const {
  platform::xml::XmlElement node;
  if (!database.FindModel(Model, node)) return false;
  database.NewestFirmware(node, firmware);
  return !firmware.empty();
}

void TDev::GetExitCommand(TSetup& state, TXMLDevice& database, std::string& command) const {
  // Stays "sys quit" unless the database lists a newest firmware for the model. In that case the
  // model and target firmware are stored in state before the EXIT command is read.
  command = "sys quit";
  std::string newest;
  if (!GetNewestFirmware(database, newest)) return;
  state.Model = Model;
  state.TargetFirmware = newest;
  database.GetCommand("EXIT", "EXIT", command);
}

void TDevList::SortByAddress() {
  for (std::size_t i = 0; i < devices_.size(); ++i)
    for (std::size_t j = i + 1; j < devices_.size(); ++j)
      if (LastOctet(devices_[j]->IP) < LastOctet(devices_[i]->IP))
        std::swap(devices_[i], devices_[j]);
}

void TDevList::SetAddress(int index, const std::string& ip) {
  TDev& device = *GetDevice(index);
  device.IP = ip;
  // The grid hears about the change only for devices that have a row.
  if (device.GridRow >= 0 && OnAddressSet) OnAddressSet(device.GridRow, ip);
}
