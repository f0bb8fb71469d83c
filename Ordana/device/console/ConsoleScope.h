#pragma once
// Console sessions opened for a step. A step names the device and how to connect (a policy of
// plain data, one line in the step) and gets a scope object: the device's address, login and
// password meet the session here only, and the scope leaves the device (the exit command, then
// the disconnect) on every path out of the step: an outcome, an exception or a cancel. A
// blocking session the next step goes on with is handed on explicitly (Keep()). The scope hands
// out sending only: connects, reconnects and disconnects are its own, by the policy.
//
//   auto console = ConsoleSessions(Devices(), waits).OpenKestrum(device, {.attempts = 2,
//                                                                         .retries = 1,
//                                                                         .retryDelayMs = 500});
//   if (!console) return StepResult::Outcome("GetParamsError");
//   console.Send("sys atsh", 20000, reply);

#include "Ordana/device/console/ConsoleChannel.h"
#include "Ordana/device/search/TDev.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class IStepWaits;
class TOvTel;
class TTelnet2;
class TTelnet3R;
struct DeviceContext;

// The device a scope opens: the current record's, or one given as a value (a reset device on its
// factory address with its factory password) that leaves the current record as it is.
struct ConsoleDevice {
  ConsoleDevice(std::string address, std::string login, std::string password)
      : address(std::move(address)), login(std::move(login)), password(std::move(password)) {}
  // The record's address, login and password as they are now.
  ConsoleDevice(const TDev& device)  // NOLINT(google-explicit-constructor): a record is a device
      : ConsoleDevice(device.IP, device.Login, device.Password) {}
  std::string address, login, password;
};

// The log a scope writes its lines to (empty: none).
using ConsoleLog = std::function<void(const std::string&)>;
// Whether the step is to stop (cancel, exit, the wizard's end), asked at the open's waits: the
// waits alone do not see every stop (empty: never). The blocking session asks it while it waits
// for the device too (a connect, a reply).
using ConsoleStop = std::function<bool()>;

// Told of each line a step sends through a scope, before it goes out: the step's record of what
// it changed on the device hears of it there (not of the login, the probe, a pager's line end or
// the exit command, which change nothing). Empty: nobody is told.
using ConsoleSent = std::function<void(const std::string& line)>;

// The longest wait for the device to hang up a busy event-driven session after its exit command.
inline constexpr int kBusySessionCloseMs = 10000;

// Ends the event-driven session when an earlier step left it busy with a batch (nothing
// otherwise): sends exitCommand and waits in slices of 100 ms until the connection is gone or
// kBusySessionCloseMs have passed (a cancelled wait ends it early), then disconnects; without an
// exit command it disconnects at once. Returns true when the session was busy.
bool EndBusyEventSession(TTelnet2& session, const std::string& exitCommand, IStepWaits& waits,
                         const ConsoleLog& log);

// How a scope connects. Round one is the first connect; each retry is one more round after the
// failed session is closed and retryDelayMs waited (a cancelled wait or a stop ends the retries).
struct ConnectPolicy {
  enum class Probe {
    None,
    // The first round counts only when the device also answers "sys atsh".
    AfterConnect,
    // A first-round connect that reports failure is tried with "sys atsh": the console may be up
    // though its prompt went unseen.
    OnFailure,
    // Every round counts only when the device also answers "sys atsh" (blocking session).
    EveryRound,
  };

  // Connects per round (for the session over Kestrum, the object's own attempts).
  int attempts = 2;
  // Rounds after a failed first one.
  int retries = 0;
  // Connects per round after the first; 0: attempts.
  int retryAttempts = 0;
  int retryDelayMs = 0;
  // Waited before the first connect.
  int waitBeforeMs = 0;
  // A cancelled wait or a stop during waitBeforeMs ends the open: nothing is connected.
  bool waitBeforeStops = false;
  // An event-driven session an earlier step left busy holds the console: it is ended first
  // (EndBusyEventSession with exitCommand), before the wait.
  bool endBusyEvents = false;
  // "Connected" in the log when the scope opens the device, "Disconnected" each time it leaves.
  bool logConnection = false;
  Probe probe = Probe::None;
  int probeTimeOutMs = 3000;
  // Logs the device's web interface out first: a web session open on it refuses the console.
  bool webLogout = false;
  // Sent when the scope leaves the device.
  std::string exitCommand;
  // The session over Kestrum: runs inside each blocking call while the scope is open (none when
  // empty).
  std::function<void(TOvTel&)> progress;

  int AttemptsOfRound(bool first) const {
    return first || retryAttempts <= 0 ? attempts : retryAttempts;
  }
};

// Handles pending events: the usual progress of a step that keeps its window responsive.
void PumpConsoleEvents(TOvTel&);

// A line time-out the session over Kestrum needs where a line gives none.
inline constexpr int kKestrumTimeOutMs = 20000;
// The session's result of a reading that ran to its time-out or to silence.
inline constexpr int kKestrumTimedOut = 6;

// The session over Kestrum, open for one step.
class KestrumConsole : public ConsoleChannel {
 public:
  KestrumConsole(TOvTel& session, IStepWaits& waits, const ConsoleDevice& device,
                 ConnectPolicy policy, ConsoleLog log = {}, const ConsoleStop& stop = {});
  ~KestrumConsole();
  KestrumConsole(KestrumConsole&& other) noexcept;
  KestrumConsole(const KestrumConsole&) = delete;
  KestrumConsole& operator=(const KestrumConsole&) = delete;
  KestrumConsole& operator=(KestrumConsole&&) = delete;

  explicit operator bool() const { return result_ == 0; }
  // The session's result of the last connect or probe (0 connected).
  int Result() const { return result_; }

  // Sends a line; the session's result (0 answered), its reply in reply.
  int Send(const std::string& line, int timeOutMs, std::string& reply);
  int Send(const std::string& line, int timeOutMs);
  // Sends a line a character at a time, pauseMs after each (a console that loses fast input);
  // the session's result (0 answered), its reply in reply.
  int SendSlow(const std::string& line, int timeOutMs, std::string& reply, int pauseMs);
  // Sends a line and reads until waitFor shows (a question of the device) or the time-out.
  int SendUntil(const std::string& line, int timeOutMs, std::string& reply,
                const std::string& waitFor);
  // Sends a line end alone (a pager's "next page"); reads up to the prompt or, when waitFor is
  // given, until that text shows. An empty line above sends nothing.
  int SendLineEnd(int timeOutMs, std::string& reply, const std::string& waitFor = {});
  // Sends a line with its reply written to a file.
  int SendToFile(const std::string& line, int timeOutMs, const std::string& fileName);

  // Closes and connects again after waiting delayMs (false on a cancelled wait or a failed
  // connect); the policy's attempts, no probe.
  bool Reconnect(int delayMs);

  // As a channel: a line with no time-out of its own takes kKestrumTimeOutMs; Reconnect() waits
  // nothing; replies are logged as they came but for the values after secret labels (a key or
  // password the device shows, which the wizard may never have been told: MaskSecretValues), a
  // line unanswered after what came of it.
  Reply Exchange(const ChannelLine& line, std::string& reply) override;
  bool Connected() const override { return result_ == 0; }
  bool Reconnect() override { return Reconnect(0); }
  std::string Answered(const std::string& reply) const override;
  std::string Unanswered(const std::string& line, const std::string& reply) const override;
  // Leaves the device now (the exit command given at connect); idempotent.
  void Close();
  // Leaves the device with another exit command (empty: none).
  void CloseWith(const std::string& exitCommand);
  // Runs once the scope has left the device (a log line of the step's).
  void WhenClosed(std::function<void()> closed) { closed_ = std::move(closed); }
  // Told of each line before it goes out (ConsoleSent).
  void WhenLineOut(ConsoleSent sent) { sent_ = std::move(sent); }

 private:
  int Round(bool first);
  void Closed();
  void LineOut(const std::string& line) const {
    if (sent_) sent_(line);
  }
  std::function<void()> closed_;
  ConsoleSent sent_;
  ConsoleLog log_;
  TOvTel* session_;
  IStepWaits* waits_;
  ConnectPolicy policy_;
  int result_ = 9;
  bool open_ = false;
};

// The blocking session, open for one step or handed on to the next one. As a channel it sends
// every line as it is (no slow sending, no text waited for; a line end alone is an empty line).
class BlockingConsole : public ConsoleChannel {
 public:
  BlockingConsole(TTelnet3R& session, IStepWaits& waits, const ConsoleDevice& device, int timeOut,
                  ConnectPolicy policy, ConsoleLog log = {}, const ConsoleStop& stop = {});
  ~BlockingConsole();
  BlockingConsole(BlockingConsole&& other) noexcept;
  BlockingConsole(const BlockingConsole&) = delete;
  BlockingConsole& operator=(const BlockingConsole&) = delete;
  BlockingConsole& operator=(BlockingConsole&&) = delete;

  explicit operator bool() const { return connected_; }
  // Whether a cancelled wait or a stop ended the open before its rounds were done.
  bool OpenCut() const { return openCut_; }

  // Sends a line; true when the device answered (reply holds what it said). timeOutMs 0: the
  // session's own time-out. The step's stop ends the wait for the reply (and the retries of a
  // line with its own time-out) as a line left unanswered.
  bool Send(const std::string& line, std::string& reply, int timeOutMs = 0);
  // Sends a line whose reply the caller logs itself (the session's own time-out).
  bool SendLoggedByCaller(const std::string& line, std::string& reply);
  // Whether the connection is still up (the device may have hung up).
  bool StillConnected() const;
  // Sends a line the device answers by hanging up (a reset): the session is left after it.
  void SendLast(const std::string& line);

  // Closes (exit command) and connects again with the same parameters; no wait, no probe.
  bool Reconnect() override;
  bool Connected() const override { return connected_; }
  Reply Exchange(const ChannelLine& line, std::string& reply) override;
  std::string Answered(const std::string& reply) const override {
    return "Telnet3 reply: " + reply;
  }
  std::string Unanswered(const std::string& line, const std::string&) const override {
    return "Telnet3: no answer to " + line;
  }
  // Logs in again with the same parameters by the policy's attempts where the connection is gone
  // (a connection that still answers goes on); also after Close(). No exit command, no probe.
  bool Reopen();
  // Leaves the session connected for the next step: the scope no longer closes it.
  void Keep() { kept_ = true; }
  // Sends the exit command and closes now; idempotent.
  void Close();

  // Told of each line before it goes out (ConsoleSent).
  void WhenLineOut(ConsoleSent sent) { sent_ = std::move(sent); }

  // ---- The whole open again ----
  // A connection that still answers goes on; else the device is opened again as the scope's
  // start did: the policy's rounds with their probe and retries, "Connected" logged when the
  // policy says. For a step that comes back to the device over a long watch.
  bool ReopenByRounds();

 private:
  friend class ConsoleSessions;
  // A session of the scope's own (ConsoleSessions::OpenPrivateBlocking), which goes with it.
  std::unique_ptr<TTelnet3R> own_;
  bool Round(bool first);
  // The first round and the retries of the policy; true when one connected. A stop of the step
  // that comes meanwhile ends a connect's wait, the attempts and the rounds (OpenCut()); one that
  // held already leaves them to the policy's waits.
  bool Rounds();
  bool StopCame() const;
  // A line sent with the stop given asked while its reply is waited for (none: to its end).
  bool SendOn(const std::string& line, std::string& reply, int timeOutMs, const ConsoleStop& stop);
  void LineOut(const std::string& line) const {
    if (sent_ && !line.empty()) sent_(line);
  }
  TTelnet3R* session_;
  IStepWaits* waits_;
  ConnectPolicy policy_;
  ConsoleLog log_;
  ConsoleStop stop_;
  ConsoleSent sent_;
  TTelnetParams params_;
  bool connected_ = false;
  bool openCut_ = false;
  // The step's stop held as the rounds began.
  bool stopHeld_ = false;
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
  // log takes the policy's lines ("Connected", the busy session's end); stop ends the open's
  // waits as the step's own pauses end; sent hears of each line the scopes send.
  ConsoleSessions(const DeviceContext& devices, IStepWaits& waits, ConsoleLog log = {},
                  ConsoleStop stop = {}, ConsoleSent sent = {})
      : devices_(devices),
        waits_(waits),
        log_(std::move(log)),
        stop_(std::move(stop)),
        sent_(std::move(sent)) {}

  KestrumConsole OpenKestrum(const ConsoleDevice& device, ConnectPolicy policy) const;
  // timeOut bounds each operation of the session, in milliseconds.
  BlockingConsole OpenBlocking(const ConsoleDevice& device, int timeOut,
                               ConnectPolicy policy) const;
  EventConsole OpenEvents() const;
  // Ends a busy event-driven session now (EndBusyEventSession), for a step that must free the
  // console before work of its own that comes ahead of its connect.
  bool EndBusyEvents(const std::string& exitCommand) const;
  // Leaves a blocking session an earlier step kept (Keep()) with exitCommand, so the next open
  // logs in anew; true when there was one.
  bool LeaveKeptBlocking(const std::string& exitCommand) const;

  // ---- Sessions handed on and the event-driven session ----
  // The blocking session an earlier step may have kept (Keep()) goes on: the open takes that
  // connection's time-out where there was one, else timeOut.
  BlockingConsole OpenHandedOn(const ConsoleDevice& device, int timeOut,
                               ConnectPolicy policy) const;
  // A blocking session of the scope's own, on the shared session's console port, for a step
  // whose dialogue must not touch the session handed from step to step (a kept one goes on
  // untouched). It goes with the scope; Keep() does not hand it on.
  BlockingConsole OpenPrivateBlocking(const ConsoleDevice& device, int timeOut,
                                      ConnectPolicy policy) const;
  // Ends the event-driven session now: the step events and the disconnect handler an earlier
  // step left are taken off first, so no step hears the end; exitCommand is sent first when the
  // session is connected (empty: none).
  void LeaveEvents(const std::string& exitCommand) const;
  // The event-driven session, for an event action that finishes in its handlers
  // (EventConsoleAction); other steps open a scope.
  TTelnet2& EventSession() const;

 private:
  void BeforeOpen(const ConnectPolicy& policy) const;
  const DeviceContext& devices_;
  IStepWaits& waits_;
  ConsoleLog log_;
  ConsoleStop stop_;
  ConsoleSent sent_;
};
