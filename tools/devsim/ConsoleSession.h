#pragma once

#include "tools/devsim/DeviceProfile.h"
#include "tools/devsim/DeviceState.h"
#include "tools/devsim/Holds.h"
#include "tools/devsim/Journal.h"
#include "tools/devsim/LineReader.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace devsim {

// One client's dialogue with the console, run on the thread that serves the connection: login in
// the profile's style, then commands until the client leaves, a command ends the connection or
// the server stops (its stop descriptor turns readable). Owns and closes the socket.
class ConsoleSession {
 public:
  ConsoleSession(int socket, int stopEvent, unsigned id, DeviceState& device, Journal& journal,
                 Holds& holds);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  void Run();

 private:
  enum class Outcome { Continue, End };

  bool LogIn();
  bool Menu();
  void Commands();
  Outcome Command(const LineReader::Line& line);
  bool Reply(const std::string& echo, const std::string& body, PromptMode mode);
  // Keeps the reply back while the line's hold stands; false when the session is to end.
  bool Hold(const ReplyHold& hold);
  // Runs a fetch command's transfer and keeps its result in the device's variables.
  void Fetch(const CommandRule& rule, const std::string& url, const std::string& user,
             const std::string& password);
  // Sends `text` and then `prompt`, the prompt cut in two writes when the device splits prompts.
  bool SendWithPrompt(const std::string& text, const std::string& prompt);
  bool SendSplit(const std::string& text, const std::string& prompt);

  bool NextLine(LineReader::Line& line);
  bool Pump(int timeoutMs, int wakeEvent = -1);
  bool Pause(int milliseconds);
  bool ReadFor(int milliseconds, bool untilPeerCloses);
  bool Send(std::string_view bytes);
  void End(const std::string& reason);

  const int socket_;
  const int stopEvent_;
  const unsigned id_;
  DeviceState& device_;
  const DeviceProfile& profile_;
  Journal& journal_;
  Holds& holds_;
  LineReader reader_;
  std::map<const CommandRule*, int> runs_;
  bool peerClosed_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  std::string endReason_;
};

}  // namespace devsim
