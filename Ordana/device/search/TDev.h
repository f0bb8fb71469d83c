#pragma once
// A device that the search found, the list of them, what the blocking console sessions need to
// log in, and the identification dialogue over the wizard's console session.

#include "Ordana/engine/FactoryPassword.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TOvTel;
class TSetup;

struct TTelnetParams {
  std::string Host, Login, Password;
  int32_t TimeOut = 0;
};

class TDev {
 public:
  std::string IP;
  std::string MAC;
  std::string Model;
  std::string Firmware;
  std::string SearchFirmware;
  // The version a firmware transfer sent that the device did not confirm it runs: what it runs is
  // unknown until it reports its version again. Empty when none is in doubt.
  std::string FirmwareUnconfirmed;
  // The image of the last firmware update that sent nothing at all (no FTP login, no file, no
  // answer): the device keeps the firmware it had. Empty once a transfer sent something.
  std::string FirmwareNotSent;
  // The device's settings were reset to factory for the image its web form took last.
  bool ResetForFirmware = false;
  std::string Login = "admin";
  // The devices' factory password, as set up.
  std::string Password = ConfiguredFactoryPassword();
  std::string LabelText;
  // 50 not identified, 9 running, 0 identified, 8 login refused, else the session's code.
  int32_t Status = 50;
  TDevice Device;
  std::string AdapterMac, AdapterGate, AdapterMask, AdapterId;
  uint8_t WirelessMode = 0;  // 0 unknown, 1 access point, 2 client
  int32_t GridRow = -1;      // the row of its node in the node grid; -1 none

  void GetTelnetParams(TTelnetParams& params) const;
  // Logs in over the session, asks the device for its model and firmware and matches them against
  // the database: 0 identified, 8 login refused, 50 model unknown, else the session's code.
  int32_t Identify(TOvTel& session, TSetup& state, TXMLDevice& database, std::string& reply);
  static bool ExtractValue(const std::string& text, const std::string& label, std::string& value,
                           char terminator = '\r');
  static bool ParseAtsh(const std::string& text, std::string& model, std::string& firmware);
  static bool ParseShowVersion(const std::string& text, std::string& model, std::string& firmware);
  // A model text from a device becomes the wizard's model and a registry key name: printable,
  // at most 64 characters, no path or key separators.
  static bool AcceptableModelName(const std::string& model);
  // 0 update needed, 1 current, 2 firmware unknown, 3 model unknown.
  int32_t CheckFirmware(TSetup& state, TXMLDevice& database) const;
  bool GetNewestFirmware(TXMLDevice& database, std::string& firmware) const;
  // "sys quit" unless the model's newest firmware names an exit command.
  void GetExitCommand(TSetup& state, TXMLDevice& database, std::string& command) const;
};

// Holds devices it does not own.
class TDevList {
 public:
  void Clear() { devices_.clear(); }
  void Add(TDev* device) { devices_.push_back(device); }
  TDev* GetDevice(int index) const { return devices_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(devices_.size()); }
  // Sets the device's address and shows it in the device's row of the node grid.
  void SetAddress(int index, const std::string& ip);
  // Shows an address in a row of the node grid; unset where no grid is shown.
  std::function<void(int row, const std::string& ip)> OnAddressSet;
  // Ascending by the number after the last "." of the address.
  void SortByAddress();

 private:
  std::vector<TDev*> devices_;
};
