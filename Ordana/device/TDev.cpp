/*
 * Implements a found device's checks against the model database, logging each outcome, and orders
 * the search's device list by last address octet.
 */
#include "TDev.h"

#include "DeviceText.h"
#include "TSetup.h"
#include "TXMLLang.h"
#include "WriteLog.h"

namespace {

// Falls back to the key itself when no language store exists.
QString LangText(const char* key) { return Lang ? Lang->GetText(key) : QString(key); }

int LastOctet(const std::string& ip) {
  const auto dot = ip.rfind('.');
  return devicetext::TryParseInt(dot == std::string::npos ? ip : ip.substr(dot + 1)).value_or(0);
}

}  // namespace

void TDev::GetTelnetParams(TTelnetParams& params) const {
  params.Host = IP;
  params.Login = Login;
  params.Password = Password;
  params.TimeOut = 10000;
}

// Returns 0 when an update is needed (flag set), 1 when the firmware is current, 2 when the
// firmware is unknown and 3 when the model is unknown. The flag is cleared first so no earlier
// true survives codes 1 to 3.
int32_t TDev::CheckFirmware(TSetup& state, TXMLDevice& database) const {
  state.NeedFirmwareUpdate = false;
  state.Model = Model;
  if (!database.FindModel(Model)) {
    WriteLog("[013] " + LangText("DeviceNotSupported") + ": " + QString::fromStdString(Model));
    return 3;
  }
  state.TargetFirmware = Firmware;
  platform::XmlElement node;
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
  platform::XmlElement node;
  if (!database.FindModel(Model, node)) return false;
  database.NewestFirmware(node, firmware);
  return !firmware.empty();
}

// "sys quit" stays when the model has no newest firmware; otherwise the state names the model and
// its newest firmware before the EXIT lookup.
void TDev::GetExitCommand(TSetup& state, TXMLDevice& database, std::string& command) const {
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
