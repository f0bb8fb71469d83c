#pragma once
// Console sessions opened for a step. A step names the device and how to connect (a policy of
// plain data, one line in the step) and gets a scope object: the device record's address, login
// and password meet the session here only, and the scope leaves the device (the exit command,
// then the disconnect) on every path out of the step: an outcome, an exception or a cancel. A
// blocking session the next step goes on with is handed on explicitly (Keep()).
//
//   auto console = ConsoleSessions(Devices(), waits).OpenKestrum(device, {.attempts = 2,
//                                                                         .retries = 1,
//                                                                         .retryDelayMs = 500});
//   if (!console) return StepResult::Outcome("GetParamsError");
//   console->SendCommandReply("sys atsh", 20000, reply);

#include "Ordana/device/search/TDev.h"

#include <functional>
#include <string>

class IStepWaits;
class TOvTel;
class TTelnet2;
class TTelnet3R;
struct DeviceContext;

// How a scope connects. Round one is the first connect; each retry is one more round after the
// failed session is closed and retryDelayMs waited (a cancelled wait ends the retries).
struct ConnectPolicy {
  enum class Probe {
    None,
    // The first round counts only when the device also answers "sys atsh".
    AfterConnect,
    // A first-round connect that reports failure is tried with "sys atsh": the console may be up
    // though its prompt went unseen.
    OnFailure,
  };

  // Connects per round (for the session over Kestrum, the object's own attempts).
  int attempts = 2;
  // Rounds after a failed first one.
  int retries = 0;
  int retryDelayMs = 0;
  // Waited before the first connect.
  int waitBeforeMs = 0;
  Probe probe = Probe::None;
  int probeTimeOutMs = 3000;
  // Logs the device's web interface out first: a web session open on it refuses the console.
  bool webLogout = false;
  // Sent when the scope leaves the device.
  std::string exitCommand;
  // The session over Kestrum: runs inside each blocking call while the scope is open (none when
  // empty).
  std::function<void(TOvTel&)> progress;
};

// Handles pending events: the usual progress of a step that keeps its window responsive.
void PumpConsoleEvents(TOvTel&);

// The session over Kestrum, open for one step.
class KestrumConsole {
 public:
  KestrumConsole(TOvTel& session, IStepWaits& waits, const TDev& device, ConnectPolicy policy);
  ~KestrumConsole();
  KestrumConsole(KestrumConsole&& other) noexcept;
  KestrumConsole(const KestrumConsole&) = delete;
  KestrumConsole& operator=(const KestrumConsole&) = delete;
  KestrumConsole& operator=(KestrumConsole&&) = delete;

  explicit operator bool() const { return result_ == 0; }
  // The session's result of the last connect or probe (0 connected).
  int Result() const { return result_; }
  TOvTel* operator->() const { return session_; }
  TOvTel& Session() const { return *session_; }

  // Closes and connects again after waiting delayMs (false on a cancelled wait or a failed
  // connect); the policy's attempts, no probe.
  bool Reconnect(int delayMs);
  // Leaves the device now (the exit command given at connect); idempotent.
  void Close();
  // Leaves the device with another exit command (empty: none).
  void CloseWith(const std::string& exitCommand);
  // Runs once the scope has left the device (a log line of the step's).
  void WhenClosed(std::function<void()> closed) { closed_ = std::move(closed); }

 private:
  int Round(bool first);
  void Closed();
  std::function<void()> closed_;
  TOvTel* session_;
  IStepWaits* waits_;
  ConnectPolicy policy_;
  int result_ = 9;
  bool open_ = false;
};

// The blocking session, open for one step or handed on to the next one.
class BlockingConsole {
 public:
  BlockingConsole(TTelnet3R& session, IStepWaits& waits, const TDev& device, int timeOut,
                  ConnectPolicy policy);
  ~BlockingConsole();
  BlockingConsole(BlockingConsole&& other) noexcept;
  BlockingConsole(const BlockingConsole&) = delete;
  BlockingConsole& operator=(const BlockingConsole&) = delete;
  BlockingConsole& operator=(BlockingConsole&&) = delete;

  explicit operator bool() const { return connected_; }
  TTelnet3R* operator->() const { return session_; }
  TTelnet3R& Session() const { return *session_; }

  // Closes (exit command) and connects again with the same parameters; no wait, no probe.
  bool Reconnect();
  // Leaves the session connected for the next step: the scope no longer closes it.
  void Keep() { kept_ = true; }
  // Sends the exit command and closes now; idempotent.
  void Close();

 private:
  bool Round(bool first);
  TTelnet3R* session_;
  IStepWaits* waits_;
  ConnectPolicy policy_;
  TTelnetParams params_;
  bool connected_ = false;
  bool kept_ = false;
  bool closed_ = false;
};

// The event-driven session for one step: the step's events are detached when the scope ends, so
// an ended step hears nothing more. It opens no connection itself (the session connects on its
// first line).
class EventConsole {
 public:
  explicit EventConsole(TTelnet2& session);
  ~EventConsole();
  EventConsole(EventConsole&& other) noexcept;
  EventConsole(const EventConsole&) = delete;
  EventConsole& operator=(const EventConsole&) = delete;
  EventConsole& operator=(EventConsole&&) = delete;

  TTelnet2* operator->() const { return session_; }
  TTelnet2& Session() const { return *session_; }
  // Detaches the step's events now.
  void Detach();

 private:
  TTelnet2* session_;
};

// The console sessions of a device context, opened with the step's waits.
class ConsoleSessions {
 public:
  ConsoleSessions(const DeviceContext& devices, IStepWaits& waits)
      : devices_(devices), waits_(waits) {}

  KestrumConsole OpenKestrum(const TDev& device, ConnectPolicy policy) const;
  // timeOut bounds each operation of the session, in milliseconds.
  BlockingConsole OpenBlocking(const TDev& device, int timeOut, ConnectPolicy policy) const;
  EventConsole OpenEvents() const;

 private:
  const DeviceContext& devices_;
  IStepWaits& waits_;
};
