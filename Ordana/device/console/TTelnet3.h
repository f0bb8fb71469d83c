#pragma once
// The blocking console session: each operation (connect and log in, a command, the exit command)
// pumps events until the device's prompt, a failure, the time-out or the caller's stop ends it.
// The prompt is learned while connecting. TTelnet3R retries connects and commands until an overall
// time-out or the stop.

#include "Ordana/device/search/TDev.h"

#include "Platform/inet/TelnetComponent.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class TTelnet3 : public QObject {
 public:
  TTelnet3();
  ~TTelnet3() override;

  // The console port; the device's is 23, tests point it elsewhere.
  void SetPort(std::uint16_t port) { port_ = port; }
  std::uint16_t Port() const { return port_; }

  bool Connect(const TTelnetParams& params);
  // logReply false: the caller logs the reply itself, so that it stands in the log once.
  bool SendCommand(const std::string& command, std::string& reply, bool logReply = true);
  void Disconnect(const std::string& exitCommand);
  void SendExit(const std::string& exitCommand);
  bool IsConnected();

  const std::string& Prompt() const { return prompt_; }
  // The parameters of the last connect (empty before the first one).
  const TTelnetParams& LastParams() const { return params_; }
  int GetTelnetTimeout() const { return params_.TimeOut; }

  // Asked every kStopPollMs while an operation waits: a stop that comes during the wait ends it
  // there as a failed one (the reply reads kStoppedReply), and one that comes during TTelnet3R's
  // retries ends them. A stop that already held when the call began leaves it to its end: the
  // caller goes on regardless (it leaves the device, say). Empty: only the device or the time-out
  // ends a wait. Returns the stop it replaces.
  std::function<bool()> SetStop(std::function<bool()> stop);
  bool StopAsked() const { return stop_ && stop_(); }
  static constexpr int kStopPollMs = 100;
  static constexpr const char* kStoppedReply = "stopped";

 protected:
  TTelnetParams params_;

 private:
  enum class Operation { Connect, Command, Exit };

  // Runs one operation to its end; false when another one is still running (an event handler
  // pumping inside an operation must not start a second one).
  bool Execute(Operation operation, const std::string& pending);
  void Exit(const std::string& exitCommand, bool close);
  void DataIn(const QByteArray& bytes);
  void Finish(const std::string& reply);

  platform::inet::TelnetComponent telnet_;
  QTimer timer_;
  std::string received_;
  std::string prompt_ = "ras>";
  Operation operation_ = Operation::Connect;
  bool running_ = false;
  bool done_ = true;
  std::string reply_;
  int loginPrompts_ = 0, passwordPrompts_ = 0;
  bool loginFailed_ = false;
  std::uint16_t port_ = 23;
  std::function<bool()> stop_;
};

class TTelnet3R : public TTelnet3 {
 public:
  bool ConnectR(const TTelnetParams& params, int timeOut);
  bool SendCommandR(const std::string& command, std::string& reply, int timeOut);
};

// The program's blocking session, handed from step to step (made by the main window).
extern TTelnet3R* Telnet3R;
