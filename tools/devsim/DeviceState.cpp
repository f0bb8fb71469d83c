#include "tools/devsim/DeviceState.h"

namespace devsim {

DeviceState::DeviceState(DeviceProfile profile) : profile_(std::move(profile)) {
  variables_["login"] = profile_.login;
  variables_["password"] = profile_.password;
  for (const auto& [name, value] : profile_.variables) variables_[name] = expandLocked(value);
}

std::string DeviceState::variable(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = variables_.find(name);
  return found == variables_.end() ? std::string() : found->second;
}

void DeviceState::set(const std::string& name, std::string value) {
  {
    std::lock_guard lock(mutex_);
    variables_[name] = std::move(value);
  }
  changed();
}

void DeviceState::setOnReboot(const std::string& name, std::string value) {
  std::lock_guard lock(mutex_);
  pending_[name] = std::move(value);
}

std::string DeviceState::expand(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return expandLocked(text);
}

std::string DeviceState::expandLocked(std::string_view text) const {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto open = text.find('%', pos);
    const auto close = open == std::string_view::npos ? open : text.find('%', open + 1);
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

bool DeviceState::holds(const std::vector<Guard>& guards) const {
  std::lock_guard lock(mutex_);
  for (const auto& guard : guards) {
    if (guard.kind == Guard::Kind::After) {
      if (!lines_.count(guard.name)) return false;
      continue;
    }
    const auto found = variables_.find(guard.name);
    const bool equal =
        (found == variables_.end() ? std::string() : found->second) == expandLocked(guard.value);
    if (equal != (guard.kind == Guard::Kind::Equals)) return false;
  }
  return true;
}

int DeviceState::noteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.insert(line);
  return ++lineCount_;
}

int DeviceState::countCall(const CommandRule* rule) {
  std::lock_guard lock(mutex_);
  return ++calls_[rule];
}

void DeviceState::applyReboot() {
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, value] : pending_) variables_[name] = std::move(value);
    pending_.clear();
  }
  changed();
}

void DeviceState::install(Handler DeviceState::*slot, Handler handler) {
  std::lock_guard lock(mutex_);
  this->*slot = std::move(handler);
}

// Handlers run outside the lock: they may read the state again.
void DeviceState::call(Handler DeviceState::*slot) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    handler = this->*slot;
  }
  if (handler) handler();
}

}  // namespace devsim
