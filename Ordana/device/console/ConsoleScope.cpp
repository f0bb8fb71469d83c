#include "Ordana/device/console/ConsoleScope.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/WaitServices.h"

#include <utility>

namespace {

constexpr const char* kProbe = "sys atsh";
constexpr int kFailed = 9;

// Waits before a further round; false when the wait was cancelled.
bool Pause(IStepWaits& waits, int milliseconds) {
  return milliseconds <= 0 || waits.Wait(milliseconds);
}

}  // namespace

void PumpConsoleEvents(TOvTel&) { EventPump().Pump(); }

KestrumConsole::KestrumConsole(TOvTel& session, IStepWaits& waits, const TDev& device,
                               ConnectPolicy policy)
    : session_(&session), waits_(&waits), policy_(std::move(policy)) {
  session.SetOnProgress(policy_.progress);
  if (policy_.waitBeforeMs > 0) waits.Wait(policy_.waitBeforeMs);
  if (policy_.webLogout) WebLogout(device.IP, device.Login, device.Password);
  session.SetHost(device.IP);
  session.SetPassword(device.Password);
  open_ = true;
  result_ = Round(true);
  for (int retry = 0; result_ != 0 && retry < policy_.retries; ++retry) {
    session.Disconnect();
    if (!Pause(waits, policy_.retryDelayMs)) break;
    result_ = Round(false);
  }
}

KestrumConsole::KestrumConsole(KestrumConsole&& other) noexcept
    : closed_(std::move(other.closed_)),
      session_(other.session_),
      waits_(other.waits_),
      policy_(std::move(other.policy_)),
      result_(other.result_),
      open_(std::exchange(other.open_, false)) {}

KestrumConsole::~KestrumConsole() {
  try {
    Close();
  } catch (...) {
    // Leaving the device never raises out of a scope that may be unwinding.
  }
}

int KestrumConsole::Round(bool first) {
  int result = session_->Connect(policy_.attempts, policy_.exitCommand);
  if (result == 0 && first && policy_.probe == ConnectPolicy::Probe::AfterConnect) {
    std::string reply;
    result = session_->SendCommandReply(kProbe, policy_.probeTimeOutMs, reply);
  }
  return result;
}

bool KestrumConsole::Reconnect(int delayMs) {
  session_->Disconnect();
  open_ = true;
  result_ = kFailed;
  if (!Pause(*waits_, delayMs)) return false;
  result_ = Round(false);
  return result_ == 0;
}

void KestrumConsole::Close() {
  if (!open_) return;
  open_ = false;
  session_->Disconnect();
  Closed();
}

void KestrumConsole::CloseWith(const std::string& exitCommand) {
  if (!open_) return;
  open_ = false;
  session_->DisconnectWith(exitCommand);
  Closed();
}

void KestrumConsole::Closed() {
  session_->SetOnProgress(nullptr);
  if (closed_) closed_();
}

BlockingConsole::BlockingConsole(TTelnet3R& session, IStepWaits& waits, const TDev& device,
                                 int timeOut, ConnectPolicy policy)
    : session_(&session), waits_(&waits), policy_(std::move(policy)) {
  if (policy_.waitBeforeMs > 0) waits.Wait(policy_.waitBeforeMs);
  if (policy_.webLogout) WebLogout(device.IP, device.Login, device.Password);
  params_.Host = device.IP;
  params_.Login = device.Login;
  params_.Password = device.Password;
  params_.TimeOut = timeOut;
  connected_ = Round(true);
  for (int retry = 0; !connected_ && retry < policy_.retries; ++retry) {
    session.Disconnect(policy_.exitCommand);
    if (!Pause(waits, policy_.retryDelayMs)) break;
    connected_ = Round(false);
  }
}

BlockingConsole::BlockingConsole(BlockingConsole&& other) noexcept
    : session_(other.session_),
      waits_(other.waits_),
      policy_(std::move(other.policy_)),
      params_(std::move(other.params_)),
      connected_(other.connected_),
      kept_(other.kept_),
      closed_(std::exchange(other.closed_, true)) {}

BlockingConsole::~BlockingConsole() {
  if (kept_) return;
  try {
    Close();
  } catch (...) {
    // Leaving the device never raises out of a scope that may be unwinding.
  }
}

bool BlockingConsole::Round(bool first) {
  bool connected = false;
  for (int attempt = 0; !connected && attempt < policy_.attempts; ++attempt)
    connected = session_->Connect(params_);
  std::string reply;
  if (first && policy_.probe == ConnectPolicy::Probe::AfterConnect && connected)
    connected = session_->SendCommand(kProbe, reply);
  if (first && policy_.probe == ConnectPolicy::Probe::OnFailure && !connected)
    connected = session_->SendCommand(kProbe, reply);
  return connected;
}

bool BlockingConsole::Reconnect() {
  session_->Disconnect(policy_.exitCommand);
  closed_ = false;
  connected_ = session_->Connect(params_);
  return connected_;
}

void BlockingConsole::Close() {
  if (closed_) return;
  closed_ = true;
  connected_ = false;
  session_->Disconnect(policy_.exitCommand);
}

EventConsole::EventConsole(TTelnet2& session) : session_(&session) { DetachStepEvents(session); }

EventConsole::EventConsole(EventConsole&& other) noexcept
    : session_(std::exchange(other.session_, nullptr)) {}

EventConsole::~EventConsole() { Detach(); }

void EventConsole::Detach() {
  if (session_) DetachStepEvents(*session_);
}

KestrumConsole ConsoleSessions::OpenKestrum(const TDev& device, ConnectPolicy policy) const {
  return KestrumConsole(devices_.Kestrum(), waits_, device, std::move(policy));
}

BlockingConsole ConsoleSessions::OpenBlocking(const TDev& device, int timeOut,
                                              ConnectPolicy policy) const {
  return BlockingConsole(devices_.Blocking(), waits_, device, timeOut, std::move(policy));
}

EventConsole ConsoleSessions::OpenEvents() const { return EventConsole(devices_.Events()); }
