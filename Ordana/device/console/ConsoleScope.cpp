/*
 * Opens, drives and leaves console sessions for a step. ConsoleSessions picks the context's
 * session, ends a busy event-driven session when the policy asks, builds the scope and then
 * attaches the step's sent hook. Each scope constructor connects at once by its ConnectPolicy: an
 * optional wait, a web logout, a first round, then retries, each after a disconnect and
 * retryDelayMs. Sends pass through LineOut so the hook hears each line first. Destructors leave
 * the device, and move constructors clear the source's open or closed state so only one object
 * does so.
 */
#include "Ordana/device/console/ConsoleScope.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/WaitServices.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kProbe = "sys atsh";
// Any nonzero result reads as not connected. Reconnect() sets this value before its wait, so the
// scope reports failure until a round succeeds.
constexpr int kFailed = 9;

// Waits before a further round; false when the wait was cancelled.
bool Pause(IStepWaits& waits, int milliseconds) {
  // A non-positive delay skips the wait and counts as not cancelled: retryDelayMs 0 returns true
  // without calling Wait.
  return milliseconds <= 0 || waits.Wait(milliseconds);
}

// A wait of the open: false when it was cancelled or the step is to stop, as the step's own
// pause decides.
bool OpenPause(IStepWaits& waits, int milliseconds, const ConsoleStop& stop) {
  // The stop is asked only after the wait, so with a 0 ms wait a stop that already holds still
  // ends the open.
  return Pause(waits, milliseconds) && !(stop && stop());
}

// The scope's stop, asked by the blocking session while it waits, for as long as this lives.
class SessionStop {
 public:
  // SetStop hands back the session's previous stop, which the destructor puts back on every exit,
  // exceptions included.
  SessionStop(TTelnet3& session, const ConsoleStop& stop)
      : session_(session), before_(session.SetStop(stop)) {}
  ~SessionStop() { session_.SetStop(std::move(before_)); }
  SessionStop(const SessionStop&) = delete;
  SessionStop& operator=(const SessionStop&) = delete;

 private:
  TTelnet3& session_;
  ConsoleStop before_;
};

}  // namespace

void PumpConsoleEvents(TOvTel&) { EventPump().Pump(); }

bool EndBusyEventSession(TTelnet2& session, const std::string& exitCommand, IStepWaits& waits,
                         const ConsoleLog& log) {
  if (!session.Busy()) return false;
  if (log) log("The console session of an earlier step is busy: it is closed first");
  // Without an exit command nothing would make the device hang up: the session is closed now.
  if (!exitCommand.empty()) {
    session.SendCommand(exitCommand);
    constexpr int kSlice = 100;
    // With kBusySessionCloseMs 10000 this makes at most 100 waits of 100 ms; a cancelled wait ends
    // the loop early.
    for (int waited = 0; session.Connected() && waited < kBusySessionCloseMs; waited += kSlice)
      if (!waits.Wait(kSlice)) break;
    if (session.Connected() && log)
      log("The device kept the busy session open: it is disconnected");
  }
  session.Disconnect();
  return true;
}

KestrumConsole::KestrumConsole(TOvTel& session, IStepWaits& waits, const ConsoleDevice& device,
                               ConnectPolicy policy, ConsoleLog log, const ConsoleStop& stop)
    : log_(std::move(log)), session_(&session), waits_(&waits), policy_(std::move(policy)) {
  session.SetOnProgress(policy_.progress);
  // A cancelled pre-wait ends the open only under waitBeforeStops. Then open_ stays false and
  // result_ keeps its nonzero start, so the scope reads as failed and its destructor does nothing.
  if (!OpenPause(waits, policy_.waitBeforeMs, stop) && policy_.waitBeforeStops) {
    session.SetOnProgress(nullptr);
    return;
  }
  if (policy_.webLogout) WebLogout(device.address, device.login, device.password);
  session.SetHost(device.address);
  session.SetPassword(device.password);
  // open_ is set before the rounds, so even a failed open gets Close(): a disconnect, and the
  // progress handler cleared.
  open_ = true;
  result_ = Round(true);
  // With attempts 2 and retries 1, Round(true) makes up to two connects plus any probe. On failure
  // the session is disconnected, retryDelayMs waited and Round(false) runs once more. A cancelled
  // wait or a stop keeps the last nonzero result.
  for (int retry = 0; result_ != 0 && retry < policy_.retries; ++retry) {
    session.Disconnect();
    if (!OpenPause(waits, policy_.retryDelayMs, stop)) break;
    result_ = Round(false);
  }
  if (result_ == 0 && policy_.logConnection && log_) log_("Connected");
}

// The source's open_ becomes false, so its destructor's Close() returns at once.
KestrumConsole::KestrumConsole(KestrumConsole&& other) noexcept
    : closed_(std::move(other.closed_)),
      sent_(std::move(other.sent_)),
      log_(std::move(other.log_)),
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
  int result = session_->Connect(policy_.AttemptsOfRound(first), policy_.exitCommand);
  // Only the first round probes, and only under AfterConnect. The probe's result replaces the
  // connect's, so a device that connects but leaves "sys atsh" unanswered fails the round.
  if (result == 0 && first && policy_.probe == ConnectPolicy::Probe::AfterConnect) {
    std::string reply;
    result = session_->SendCommandReply(kProbe, policy_.probeTimeOutMs, reply);
  }
  return result;
}

int KestrumConsole::Send(const std::string& line, int timeOutMs, std::string& reply) {
  LineOut(line);
  return session_->SendCommandReply(line, timeOutMs, reply);
}

int KestrumConsole::Send(const std::string& line, int timeOutMs) {
  LineOut(line);
  return session_->SendCommand(line, timeOutMs);
}

int KestrumConsole::SendSlow(const std::string& line, int timeOutMs, std::string& reply,
                             int pauseMs) {
  LineOut(line);
  return session_->SendCommandSlow(line, timeOutMs, reply, pauseMs);
}

int KestrumConsole::SendUntil(const std::string& line, int timeOutMs, std::string& reply,
                              const std::string& waitFor) {
  LineOut(line);
  return session_->SendCommandWait(line, timeOutMs, reply, waitFor);
}

// No LineOut here: a line end alone changes nothing on the device.
int KestrumConsole::SendLineEnd(int timeOutMs, std::string& reply, const std::string& waitFor) {
  return session_->SendLineEnd(timeOutMs, reply, waitFor);
}

int KestrumConsole::SendToFile(const std::string& line, int timeOutMs,
                               const std::string& fileName) {
  LineOut(line);
  return session_->SendCommandToFile(line, timeOutMs, fileName);
}

ConsoleChannel::Reply KestrumConsole::Exchange(const ChannelLine& line, std::string& reply) {
  reply.clear();
  const int timeOutMs = line.timeOutMs > 0 ? line.timeOutMs : kKestrumTimeOutMs;
  int result = 0;
  // Precedence is a line end first, then text to wait for, then slow sending, else a plain send. A
  // line with both waitFor and charPauseMs is therefore not sent slowly.
  if (line.lineEnd)
    result = SendLineEnd(timeOutMs, reply, line.waitFor);
  else if (!line.waitFor.empty())
    result = SendUntil(line.text, timeOutMs, reply, line.waitFor);
  else if (line.charPauseMs > 0)
    result = SendSlow(line.text, timeOutMs, reply, line.charPauseMs);
  else
    result = Send(line.text, timeOutMs, reply);
  if (result == 0) return Reply::Answered;
  // A timed-out line with waitFor "Password:" and some reply gives TextNeverShowed; the same line
  // with an empty reply gives Unanswered.
  if (result == kKestrumTimedOut && !line.waitFor.empty() && !reply.empty())
    return Reply::TextNeverShowed;
  return Reply::Unanswered;
}

std::string KestrumConsole::Answered(const std::string& reply) const {
  return MaskSecretValues(reply);
}

std::string KestrumConsole::Unanswered(const std::string& line, const std::string& reply) const {
  // With an empty reply only the quoted line remains: line "sys atsh" gives No answer to "sys
  // atsh".
  return (reply.empty() ? std::string() : MaskSecretValues(reply) + "\n") + "No answer to \"" +
         line + "\"";
}

bool KestrumConsole::Reconnect(int delayMs) {
  session_->Disconnect();
  // open_ is set so a later Close() disconnects even after a failed reconnect. result_ turns
  // nonzero before the wait, so a cancelled wait leaves the scope failed.
  open_ = true;
  result_ = kFailed;
  if (!Pause(*waits_, delayMs)) return false;
  result_ = Round(false);
  return result_ == 0;
}

void KestrumConsole::Close() {
  if (!open_) return;
  // open_ is cleared before the disconnect, so a disconnect that throws is not tried again by the
  // destructor.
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
  if (policy_.logConnection && log_) log_("Disconnected");
  if (closed_) closed_();
}

BlockingConsole::BlockingConsole(TTelnet3R& session, IStepWaits& waits, const ConsoleDevice& device,
                                 int timeOut, ConnectPolicy policy, ConsoleLog log,
                                 const ConsoleStop& stop)
    : session_(&session),
      waits_(&waits),
      policy_(std::move(policy)),
      log_(std::move(log)),
      stop_(stop) {
  if (!OpenPause(waits, policy_.waitBeforeMs, stop) && policy_.waitBeforeStops) {
    // Nothing was opened: the scope has nothing to leave.
    openCut_ = closed_ = true;
    return;
  }
  if (policy_.webLogout) WebLogout(device.address, device.login, device.password);
  params_.Host = device.address;
  params_.Login = device.login;
  params_.Password = device.password;
  params_.TimeOut = timeOut;
  connected_ = Rounds();
  if (connected_ && policy_.logConnection && log_) log_("Connected");
}

bool BlockingConsole::Rounds() {
  // The step's stop is installed in the session only for the rounds, so a connect's wait can end
  // on it.
  const SessionStop stop(*session_, stop_);
  // StopCame() reports only a stop that arose after the rounds began. A stop already holding is
  // left to the retry pause, which asks it directly.
  stopHeld_ = stop_ && stop_();
  bool connected = Round(true);
  for (int retry = 0; !connected && !StopCame() && retry < policy_.retries; ++retry) {
    session_->Disconnect(policy_.exitCommand);
    if (!OpenPause(*waits_, policy_.retryDelayMs, stop_)) {
      openCut_ = true;
      break;
    }
    connected = Round(false);
  }
  // A failure that came with a fresh stop is marked cut, which tells it apart from a device that
  // never answered.
  if (!connected && StopCame()) openCut_ = true;
  return connected;
}

bool BlockingConsole::ReopenByRounds() {
  if (StillConnected()) return true;
  closed_ = false;
  openCut_ = false;
  connected_ = Rounds();
  if (connected_ && policy_.logConnection && log_) log_("Connected");
  return connected_;
}

// The source's closed_ becomes true, so its destructor does nothing. own_ moves along, so a
// private session stays alive with the new scope.
BlockingConsole::BlockingConsole(BlockingConsole&& other) noexcept
    : own_(std::move(other.own_)),
      session_(other.session_),
      waits_(other.waits_),
      policy_(std::move(other.policy_)),
      log_(std::move(other.log_)),
      stop_(std::move(other.stop_)),
      sent_(std::move(other.sent_)),
      params_(std::move(other.params_)),
      connected_(other.connected_),
      openCut_(other.openCut_),
      kept_(other.kept_),
      closed_(std::exchange(other.closed_, true)) {}

BlockingConsole::~BlockingConsole() {
  // A kept shared session stays connected for the next step. A private one is closed even when
  // kept, because it dies with the scope.
  if (kept_ && !own_) return;
  try {
    Close();
  } catch (...) {
    // Leaving the device never raises out of a scope that may be unwinding.
  }
}

bool BlockingConsole::Round(bool first) {
  bool connected = false;
  for (int attempt = 0; !connected && attempt < policy_.AttemptsOfRound(first) && !StopCame();
       ++attempt)
    connected = session_->Connect(params_);
  std::string reply;
  // EveryRound probes after every connected round and AfterConnect only after the first; in both
  // cases the probe's answer decides the round.
  const bool probeAfter = (first && policy_.probe == ConnectPolicy::Probe::AfterConnect) ||
                          policy_.probe == ConnectPolicy::Probe::EveryRound;
  if (probeAfter && connected) connected = session_->SendCommand(kProbe, reply);
  // Under OnFailure, a first round that reported failure still sends the probe, and an answer
  // counts as connected.
  if (first && policy_.probe == ConnectPolicy::Probe::OnFailure && !connected)
    connected = session_->SendCommand(kProbe, reply);
  return connected;
}

bool BlockingConsole::StopCame() const { return !stopHeld_ && stop_ && stop_(); }

bool BlockingConsole::Send(const std::string& line, std::string& reply, int timeOutMs) {
  return SendOn(line, reply, timeOutMs, stop_);
}

bool BlockingConsole::SendOn(const std::string& line, std::string& reply, int timeOutMs,
                             const ConsoleStop& stop) {
  LineOut(line);
  const SessionStop asked(*session_, stop);
  // A positive time-out is the line's own; 0 or less falls back to the session's time-out.
  return timeOutMs > 0 ? session_->SendCommandR(line, reply, timeOutMs)
                       : session_->SendCommand(line, reply);
}

ConsoleChannel::Reply BlockingConsole::Exchange(const ChannelLine& line, std::string& reply) {
  // A line end goes out as an empty string, which LineOut skips. A line that is not stoppable gets
  // an empty stop, so its reply is waited for to the end.
  return SendOn(line.lineEnd ? std::string() : line.text, reply, line.timeOutMs,
                line.stoppable ? stop_ : ConsoleStop())
             ? Reply::Answered
             : Reply::Unanswered;
}

bool BlockingConsole::SendLoggedByCaller(const std::string& line, std::string& reply) {
  LineOut(line);
  const SessionStop asked(*session_, stop_);
  return session_->SendCommand(line, reply, false);
}

bool BlockingConsole::StillConnected() const { return connected_ && session_->IsConnected(); }

void BlockingConsole::SendLast(const std::string& line) {
  LineOut(line);
  std::string reply;
  session_->SendCommand(line, reply);
  session_->SendExit(line);
}

bool BlockingConsole::Reopen() {
  closed_ = false;
  connected_ = false;
  // Makes at least one connect even with attempts 0; no disconnect comes first.
  for (int attempt = 0; !connected_ && attempt < std::max(policy_.attempts, 1); ++attempt)
    connected_ = session_->Connect(params_);
  return connected_;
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
  // The exit-command disconnect runs even when not connected, but "Disconnected" is logged only
  // when the scope was connected.
  const bool wasConnected = std::exchange(connected_, false);
  session_->Disconnect(policy_.exitCommand);
  if (wasConnected && policy_.logConnection && log_) log_("Disconnected");
}

EventConsole::EventConsole(TTelnet2& session) : session_(&session) { DetachStepEvents(session); }

// The source's pointer becomes null, so its Detach() does nothing.
EventConsole::EventConsole(EventConsole&& other) noexcept
    : session_(std::exchange(other.session_, nullptr)) {}

EventConsole::~EventConsole() { Detach(); }

void EventConsole::Detach() {
  if (session_) DetachStepEvents(*session_);
}

bool ConsoleSessions::EndBusyEvents(const std::string& exitCommand) const {
  return EndBusyEventSession(devices_.Events(), exitCommand, waits_, log_);
}

bool ConsoleSessions::LeaveKeptBlocking(const std::string& exitCommand) const {
  TTelnet3R& session = devices_.Blocking();
  if (!session.IsConnected()) return false;
  session.Disconnect(exitCommand);
  return true;
}

void ConsoleSessions::BeforeOpen(const ConnectPolicy& policy) const {
  // Runs before the scope's constructor, so a busy session is ended ahead of the pre-wait and the
  // connect.
  if (policy.endBusyEvents) EndBusyEvents(policy.exitCommand);
}

KestrumConsole ConsoleSessions::OpenKestrum(const ConsoleDevice& device,
                                            ConnectPolicy policy) const {
  BeforeOpen(policy);
  KestrumConsole console(devices_.Kestrum(), waits_, device, std::move(policy), log_, stop_);
  // The hook is attached after the constructor has connected, so login and probe lines are never
  // reported.
  console.WhenLineOut(sent_);
  return console;
}

BlockingConsole ConsoleSessions::OpenBlocking(const ConsoleDevice& device, int timeOut,
                                              ConnectPolicy policy) const {
  BeforeOpen(policy);
  BlockingConsole console(devices_.Blocking(), waits_, device, timeOut, std::move(policy), log_,
                          stop_);
  console.WhenLineOut(sent_);
  return console;
}

BlockingConsole ConsoleSessions::OpenPrivateBlocking(const ConsoleDevice& device, int timeOut,
                                                     ConnectPolicy policy) const {
  BeforeOpen(policy);
  auto own = std::make_unique<TTelnet3R>();
  if (devices_.blocking) own->SetPort(devices_.blocking->Port());
  // The session lives on the heap, so the scope may take it after connecting through it.
  TTelnet3R& session = *own;
  BlockingConsole console(session, waits_, device, timeOut, std::move(policy), log_, stop_);
  console.WhenLineOut(sent_);
  console.own_ = std::move(own);
  return console;
}

EventConsole ConsoleSessions::OpenEvents() const { return EventConsole(devices_.Events()); }

BlockingConsole ConsoleSessions::OpenHandedOn(const ConsoleDevice& device, int timeOut,
                                              ConnectPolicy policy) const {
  const TTelnetParams& last = devices_.Blocking().LastParams();
  // An empty last host means there was no earlier connect, so timeOut is used. Otherwise the kept
  // connection's time-out wins, e.g. 5000 over a given 20000.
  return OpenBlocking(device, last.Host.empty() ? timeOut : last.TimeOut, std::move(policy));
}

void ConsoleSessions::LeaveEvents(const std::string& exitCommand) const {
  TTelnet2& session = devices_.Events();
  DetachStepEvents(session);
  // OnDisconnected is taken off before the disconnect, so an earlier step's handler does not hear
  // it.
  session.OnDisconnected = nullptr;
  if (!exitCommand.empty() && session.Connected()) session.SendCommand(exitCommand);
  session.Disconnect();
}

TTelnet2& ConsoleSessions::EventSession() const { return devices_.Events(); }
