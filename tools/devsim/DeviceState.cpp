/*
 * Keeps one device's variables, pending reboot values, received lines and per-rule call counts
 * behind a single mutex, so console sessions and the web and FTP sides can share them. Set and
 * ApplyReboot release the mutex before running the change handler. The reboot, FTP and move
 * handlers are copied under the lock and run outside it, so a handler may call back into the state
 * without deadlocking.
 */
#include "tools/devsim/DeviceState.h"

namespace devsim {

std::string ImageVersion(std::string_view image) {
  // Bytes below 0x20 or from 0x7f up are dropped, a "\r" before the newline included, and only the
  // first 64 kept bytes count; an image without a newline is read whole.
  constexpr std::size_t kMaxImageLine = 64;
  std::string version;
  for (const char c : image.substr(0, image.find('\n')))
    if (c >= 0x20 && c < 0x7f && version.size() < kMaxImageLine) version += c;
  return version;
}

DeviceState::DeviceState(DeviceProfile profile) : profile_(std::move(profile)) {
  variables_["login"] = profile_.login;
  variables_["password"] = profile_.password;
  // Initial values expand in file order against what is set so far: with x=1 and then y=%x%2, y
  // becomes "12", while a reference to a later variable expands to empty text.
  for (const auto& [name, value] : profile_.variables) variables_[name] = ExpandLocked(value);
}

std::string DeviceState::Variable(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = variables_.find(name);
  return found == variables_.end() ? std::string() : found->second;
}

void DeviceState::Set(const std::string& name, std::string value) {
  {
    std::lock_guard lock(mutex_);
    variables_[name] = std::move(value);
  }
  Changed();
}

void DeviceState::SetOnReboot(const std::string& name, std::string value) {
  std::lock_guard lock(mutex_);
  pending_[name] = std::move(value);
}

std::string DeviceState::Expand(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return ExpandLocked(text);
}

std::string DeviceState::ExpandLocked(std::string_view text) const {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto open = text.find('%', pos);
    const auto close = open == std::string_view::npos ? open : text.find('%', open + 1);
    // A lone or unmatched "%" ends the expansion, so "50%" is copied as written.
    if (close == std::string_view::npos) {
      out += text.substr(pos);
      break;
    }
    out += text.substr(pos, open - pos);
    const std::string name(text.substr(open + 1, close - open - 1));
    if (name.empty()) {
      out += '%';
    } else if (const auto found = variables_.find(name); found != variables_.end()) {
      out += found->second;
    }
    pos = close + 1;
  }
  return out;
}

bool DeviceState::Holds(const std::vector<Guard>& guards) const {
  std::lock_guard lock(mutex_);
  for (const auto& guard : guards) {
    if (guard.kind == Guard::Kind::After) {
      if (!lines_.count(guard.name)) return false;
      continue;
    }
    const auto found = variables_.find(guard.name);
    const bool equal =
        (found == variables_.end() ? std::string() : found->second) == ExpandLocked(guard.value);
    // An unset variable compares as empty text, and the guard's value is expanded anew at each
    // check, so it follows variables that changed since.
    if (equal != (guard.kind == Guard::Kind::Equals)) return false;
  }
  return true;
}

int DeviceState::NoteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.insert(line);
  return ++lineCount_;
}

int DeviceState::CountCall(const CommandRule* rule) {
  std::lock_guard lock(mutex_);
  return ++calls_[rule];
}

void DeviceState::ApplyReboot() {
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, value] : pending_) variables_[name] = std::move(value);
    pending_.clear();
  }
  Changed();
}

void DeviceState::Install(Handler DeviceState::*slot, Handler handler) {
  std::lock_guard lock(mutex_);
  this->*slot = std::move(handler);
}

// Handlers run outside the lock: they may read the state again.
void DeviceState::Call(Handler DeviceState::*slot) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    handler = this->*slot;
  }
  if (handler) handler();
}

}  // namespace devsim
