#pragma once
// The wizard's one console session to the device, over the telnet object of Kestrum. Every
// failure of an object call becomes result 9; Connect retries, Disconnect leaves with the exit
// command given at connect time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TXMLDevice;

class TOvTel {
 public:
  // Creates the object by its programmatic identifier; throws std::runtime_error naming the
  // component when it cannot be created or set up. `password` is the factory password setting.
  explicit TOvTel(const std::string& password);
  ~TOvTel();
  TOvTel(const TOvTel&) = delete;
  TOvTel& operator=(const TOvTel&) = delete;

  // Runs nested inside every blocking call, whenever the object reports progress.
  void SetOnProgress(std::function<void(TOvTel&)> handler) { onProgress_ = std::move(handler); }
  void SetHost(const std::string& address);
  // The console port; the device's is 23, tests point it elsewhere.
  void SetPort(uint16_t port);
  void SetPassword(const std::string& password);

  int Connect(int attempts, const std::string& exitCommand);
  int Disconnect();
  int DisconnectWith(const std::string& command);
  int SendCommand(const std::string& command, int timeOut);
  int SendCommandReply(const std::string& command, int timeOut, std::string& reply);
  int SendCommandWait(const std::string& command, int timeOut, std::string& reply,
                      const std::string& waitString);
  int SendCommandSlow(const std::string& command, int timeOut, std::string& reply, int pause);
  int SendCommandToFile(const std::string& command, int timeOut, const std::string& fileName);
  // Sends a line end alone (one CR), as a console's pager asks for its next page: an empty
  // command above sends nothing. Reads up to the prompt or, when waitString is given, until that
  // text shows.
  int SendLineEnd(int timeOut, std::string& reply, const std::string& waitString = {});
  void SendDeviceCommand(TXMLDevice& database, const std::string& section, const std::string& key,
                         std::string& reply, int timeOut);
  void FilterBuffer(std::string& buffer);

  bool Connected() const { return connected_; }
  // True while a call into the object runs; a progress handler that pumps events sees it set,
  // so the window can hold back a close or another step until the call returns.
  bool Busy() const { return busy_ > 0; }

 private:
  struct Object;
  class BusyScope;
  void DoProgress();
  template <class Invoke>
  int Send(const std::string& command, std::string* reply, Invoke invoke);
  template <class Invoke>
  int Call(const std::string& command, std::string* reply, Invoke invoke);

  std::unique_ptr<Object> object_;
  std::chrono::steady_clock::time_point lastConnect_{};
  bool everConnected_ = false;
  bool connected_ = false;
  int busy_ = 0;
  std::string exitCommand_;
  std::function<void(TOvTel&)> onProgress_;
};

// The program's one session, made by the main window on its first activation.
extern TOvTel* OvTel;
