#pragma once

#include "tools/devsim/DeviceProfile.h"
#include "tools/devsim/FtpServer.h"
#include "tools/devsim/Journal.h"
#include "tools/devsim/WebServer.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace devsim {

class DeviceState;

// The simulated device's console on a TCP port: plain bytes, no telnet option negotiation. Each
// connection gets its own thread and dialogue (up to maxSessions at once; one more is accepted and
// closed at once). Every byte received goes to the journal.
//
//     devsim::ConsoleServer device(devsim::DeviceProfile::parse(profileText));
//     device.start();                       // 127.0.0.1, a free port
//     connect to 127.0.0.1:device.port() ...
//     device.journal().received();          // what the client sent
//     device.stop();                        // or let the destructor do it
class ConsoleServer {
 public:
  explicit ConsoleServer(DeviceProfile profile, unsigned maxSessions = 8);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // The ports of the web and FTP sides (0: a free one). Unset, they are the profile's, or free
  // ones when the console itself takes a free port. Before start.
  void setWebPort(std::uint16_t port) { webPort_ = port; }
  void setFtpPort(std::uint16_t port) { ftpPort_ = port; }

  // Binds and listens on a dotted IPv4 address (port 0: a free port), then serves on a thread of
  // its own; the web and FTP sides (when the profile has them) listen on the same address.
  // Throws std::runtime_error when the address is bad or cannot be bound, or when the server
  // already runs.
  void start(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
  // Ends every session and the listener, and waits for their threads. Safe to call twice.
  void stop();

  bool running() const { return stopEvent_ >= 0; }
  std::uint16_t port() const { return port_; }
  std::string address() const { return address_; }

  Journal& journal() { return journal_; }
  const Journal& journal() const { return journal_; }
  // The login password now, after any command that changed it.
  std::string password() const;
  // Connections accepted so far.
  unsigned sessionCount() const { return sessionCount_; }
  // A device variable now (firmware, modulation, ...).
  std::string variable(const std::string& name) const;
  // Reboots finished so far (the console listens again).
  unsigned bootCount() const { return bootCount_; }

  std::uint16_t webPort() const { return web_.port(); }
  std::vector<HttpRequest> webRequests() const { return web_.requests(); }
  bool ftpRunning() const { return ftp_.running(); }
  std::uint16_t ftpPort() const { return ftp_.port(); }
  std::vector<std::string> ftpUploads() const { return ftp_.uploads(); }

 private:
  struct Running;

  void acceptLoop();
  void reapFinished(bool all);
  bool reboot();
  void startFtp();
  static int openListener(const std::string& address, std::uint16_t& port);

  std::unique_ptr<DeviceState> device_;
  const unsigned maxSessions_;
  Journal journal_;
  int listener_ = -1;
  int stopEvent_ = -1;
  int sessionStop_ = -1;  // ends the sessions (stop or reboot)
  int rebootEvent_ = -1;
  int ftpEvent_ = -1;
  int webPort_ = -1;
  int ftpPort_ = -1;
  std::atomic<unsigned> bootCount_{0};
  std::uint16_t port_ = 0;
  std::string address_;
  std::thread acceptor_;
  std::list<Running> sessions_;
  WebServer web_;
  FtpServer ftp_;
  std::atomic<unsigned> sessionCount_{0};
};

}  // namespace devsim
