#pragma once

#include "tools/devsim/DeviceProfile.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace devsim {

// The firmware version an uploaded image carries: its first line, cut to printable bytes (at
// most 64).
std::string ImageVersion(std::string_view image);

// What every side of one device shares (console sessions, the web and FTP sides): its profile and
// its variables, the lines it received, the call counts, and the values that a reboot applies.
// The login password is the variable "password", the login name "login".
class DeviceState {
 public:
  explicit DeviceState(DeviceProfile profile);

  const DeviceProfile& Profile() const { return profile_; }
  std::string Password() const { return Variable("password"); }
  void SetPassword(std::string password) { Set("password", std::move(password)); }

  std::string Variable(const std::string& name) const;
  void Set(const std::string& name, std::string value);
  void SetOnReboot(const std::string& name, std::string value);
  // %NAME% becomes the variable's value (empty when unset), %% a single %.
  std::string Expand(std::string_view text) const;
  bool Holds(const std::vector<Guard>& guards) const;

  // A command line came in: remembered for after guards; returns its device-wide number.
  int NoteLine(const std::string& line);
  // The device-wide call number of this run of the rule.
  int CountCall(const CommandRule* rule);

  // Asks the device to reboot (the server installs the handler); applyReboot then sets the
  // pending values.
  using Handler = std::function<void()>;
  void RequestReboot() { Call(&DeviceState::rebootHandler_); }
  void ApplyReboot();
  void OnReboot(Handler handler) { Install(&DeviceState::rebootHandler_, std::move(handler)); }
  void RequestFtp() { Call(&DeviceState::ftpHandler_); }
  void OnFtp(Handler handler) { Install(&DeviceState::ftpHandler_, std::move(handler)); }
  // The variable "address" (the device's address with its prefix) was set by a command whose
  // reply has gone out: the server moves the device there.
  void RequestMove() { Call(&DeviceState::moveHandler_); }
  void OnMove(Handler handler) { Install(&DeviceState::moveHandler_, std::move(handler)); }
  // Called after any variable changed (outside the state's lock).
  void OnChange(Handler handler) { Install(&DeviceState::changeHandler_, std::move(handler)); }

 private:
  std::string ExpandLocked(std::string_view text) const;

  const DeviceProfile profile_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> variables_;
  std::map<std::string, std::string> pending_;
  std::set<std::string> lines_;
  std::map<const CommandRule*, int> calls_;
  int lineCount_ = 0;
  void Install(Handler DeviceState::*slot, Handler handler);
  void Call(Handler DeviceState::*slot);
  void Changed() { Call(&DeviceState::changeHandler_); }

  Handler rebootHandler_;
  Handler ftpHandler_;
  Handler moveHandler_;
  Handler changeHandler_;
};

}  // namespace devsim
