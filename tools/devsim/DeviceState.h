#pragma once

#include "tools/devsim/DeviceProfile.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace devsim {

// What every side of one device shares (console sessions, the web and FTP sides): its profile and
// its variables, the lines it received, the call counts, and the values that a reboot applies.
// The login password is the variable "password", the login name "login".
class DeviceState {
 public:
  explicit DeviceState(DeviceProfile profile);

  const DeviceProfile& profile() const { return profile_; }
  std::string password() const { return variable("password"); }
  void setPassword(std::string password) { set("password", std::move(password)); }

  std::string variable(const std::string& name) const;
  void set(const std::string& name, std::string value);
  void setOnReboot(const std::string& name, std::string value);
  // %NAME% becomes the variable's value (empty when unset), %% a single %.
  std::string expand(std::string_view text) const;
  bool holds(const std::vector<Guard>& guards) const;

  // A command line came in: remembered for after guards; returns its device-wide number.
  int noteLine(const std::string& line);
  // The device-wide call number of this run of the rule.
  int countCall(const CommandRule* rule);

  // Asks the device to reboot (the server installs the handler); applyReboot then sets the
  // pending values.
  using Handler = std::function<void()>;
  void requestReboot() { call(&DeviceState::rebootHandler_); }
  void applyReboot();
  void onReboot(Handler handler) { install(&DeviceState::rebootHandler_, std::move(handler)); }
  void requestFtp() { call(&DeviceState::ftpHandler_); }
  void onFtp(Handler handler) { install(&DeviceState::ftpHandler_, std::move(handler)); }
  // Called after any variable changed (outside the state's lock).
  void onChange(Handler handler) { install(&DeviceState::changeHandler_, std::move(handler)); }

 private:
  std::string expandLocked(std::string_view text) const;

  const DeviceProfile profile_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> variables_;
  std::map<std::string, std::string> pending_;
  std::set<std::string> lines_;
  std::map<const CommandRule*, int> calls_;
  int lineCount_ = 0;
  void install(Handler DeviceState::*slot, Handler handler);
  void call(Handler DeviceState::*slot);
  void changed() { call(&DeviceState::changeHandler_); }

  Handler rebootHandler_;
  Handler ftpHandler_;
  Handler changeHandler_;
};

}  // namespace devsim
