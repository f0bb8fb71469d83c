#pragma once
// The event-driven console session to the current device: a step queues lines, one goes out each
// time the device shows its prompt, and values after given reply labels come back through
// ParseReplyLine and OnValues. Logs in blind through the menu console (password, "24", "8").
// Main thread only; events arrive through the Qt event loop.

#include "Platform/inet/TelnetComponent.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TSetup;

class TTelnet2 : public QObject {
 public:
  static constexpr int kDefaultTimeoutMs = 100000;
  // After the blind login the console answers each typed line (a password-only console shows a
  // prompt for each); the first queued line goes out once it has been this quiet.
  static constexpr int kLoginQuietMs = 700;
  // OnError's code when a cancel or the program's end, in one of the pauses before a line, ended
  // the batch: nothing more went out and the session closed.
  static constexpr int kCancelled = 998;

  // `timeoutMs` bounds every operation (a batch or a masked command) from its start.
  explicit TTelnet2(TSetup& state, int timeoutMs = kDefaultTimeoutMs);
  ~TTelnet2() override;

  // The console port; the device's is 23, tests point it elsewhere.
  void SetPort(std::uint16_t port) { port_ = port; }

  void Connect();
  void Disconnect();
  void SendCommand(const std::string& command);
  // False when the lines cannot be taken, also when a cancel or the program's end comes in the
  // pause before them (nothing goes out then).
  bool SendCommands(std::vector<std::string> lines);
  void SendWithMasks(const std::string& command, const std::vector<std::string>& labels);
  void Abort();

  bool CommandsPending() const { return commandsPending_; }
  bool Busy() const { return busy_; }
  bool Connected() const { return telnet_.Connected(); }

  std::function<void(bool found)> OnValues;
  std::function<void()> OnFinish;
  std::function<void()> OnLoginFailed;
  std::function<void()> OnData;
  std::function<void(int code)> OnError;
  std::function<void()> OnTimeout;
  std::function<void()> OnDisconnected;

 private:
  struct Mask {
    std::string label, value;
    bool found = false;
  };

  void SendNext();
  // The device showed its prompt for the line in flight: values, OnData, the next line.
  void PromptArrived();
  void LoginQuiet();
  // Ends the batch or masked command under way: nothing queued goes out any more.
  void EndOperation();
  void FailLoginLater();
  void ArmTimer();
  void TimerFired();
  void DoError(int code);
  void DoFinish();
  void DoValues(bool found);
  void DoData();
  void DoDisconnected();
  void DataIn(const QByteArray& chunk);
  // The login's "Password:" prompts in the bytes from `from` on, one cut by a read included.
  void CountPasswordPrompts(std::size_t from);
  // A cancel or the program's end in the pause before a line: the batch ends, the session closes.
  void Cancelled();
  void LoggedIn();
  bool PromptReceived() const;

  TSetup& state_;
  bool commandsPending_ = false;
  std::vector<Mask> masks_;
  std::deque<std::string> queue_;
  std::string received_;
  platform::inet::TelnetComponent telnet_;
  bool masksActive_ = false;
  QTimer timer_;
  bool lastLineSent_ = false;
  bool busy_ = false;
  std::string loginLines_;  // typed blind once the connection is up
  std::uint16_t port_ = 23;
  bool settling_ = false;       // the console still answers the blind login
  QTimer quietTimer_;           // ends the settling once the console is quiet
  bool waitingToSend_ = false;  // inside SendNext's pause: what comes belongs to the line before
  unsigned operation_ = 0;      // moves on whenever a batch starts or ends
  int passwordPrompts_ = 0;     // since the connection opened: a second one refuses the login
};

// Clears the step events (not OnDisconnected), so a step that has ended hears nothing more.
void DetachStepEvents(TTelnet2& session);

// The value one character after the first `label` in `text`, up to the next CR.
bool ExtractValueAfter(const std::string& text, const std::string& label, std::string& value);

// The program's event-driven session (made by the main window).
extern TTelnet2* Telnet2;
