#pragma once

#include "tools/devsim/DeviceAddress.h"
#include "tools/devsim/DeviceProfile.h"
#include "tools/devsim/DhcpServer.h"
#include "tools/devsim/FtpServer.h"
#include "tools/devsim/Holds.h"
#include "tools/devsim/Journal.h"
#include "tools/devsim/WebServer.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace devsim {

class DeviceState;

// The simulated device's console on a TCP port: plain bytes, no telnet option negotiation. Each
// connection gets its own thread and dialogue (up to maxSessions at once; one more is accepted and
// closed at once). Every byte received goes to the journal.
//
//     devsim::ConsoleServer device(devsim::DeviceProfile::Parse(profileText));
//     device.Start();                       // 127.0.0.1, a free port
//     connect to 127.0.0.1:device.Port() ...
//     device.Journal().Received();          // what the client sent
//     device.Stop();                        // or let the destructor do it
class ConsoleServer {
 public:
  explicit ConsoleServer(DeviceProfile profile, unsigned maxSessions = 8);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // The ports of the web and FTP sides (0: a free one). Unset, they are the profile's, or free
  // ones when the console itself takes a free port. Before start.
  void SetWebPort(std::uint16_t port) { webPort_ = port; }
  void SetFtpPort(std::uint16_t port) { ftpPort_ = port; }

  // Binds and listens on a dotted IPv4 address (port 0: a free port), then serves on a thread of
  // its own; the web and FTP sides (when the profile has them) listen on the same address.
  // Throws std::runtime_error when the address is bad or cannot be bound, or when the server
  // already runs.
  void Start(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
  // Ends every session and the listener, and waits for their threads. Safe to call twice.
  void Stop();

  bool Running() const { return stopEvent_ >= 0; }
  std::uint16_t Port() const { return port_; }
  // The address the console listens on now (a move changes it).
  std::string Address() const;
  // Moves finished so far (the console listens at the new address).
  unsigned MoveCount() const { return moveCount_; }
  // The DHCP server's pool now ("" while it does not run).
  std::string DhcpPool() const;

  devsim::Journal& Journal() { return journal_; }
  const devsim::Journal& Journal() const { return journal_; }
  // The replies held back (a command rule's hold = NAME): Release(NAME) lets them go,
  // WaitForHeld(NAME, ...) waits until one waits; WatchFolder takes release files.
  devsim::Holds& Holds() { return holds_; }
  const devsim::Holds& Holds() const { return holds_; }
  // The login password now, after any command that changed it.
  std::string Password() const;
  // Connections accepted so far.
  unsigned SessionCount() const { return sessionCount_; }
  // A device variable now (firmware, modulation, ...).
  std::string Variable(const std::string& name) const;
  // Reboots finished so far (the console listens again).
  unsigned BootCount() const { return bootCount_; }

  std::uint16_t WebPort() const { return web_.Port(); }
  std::vector<HttpRequest> WebRequests() const { return web_.Requests(); }
  bool FtpRunning() const { return ftp_.Running(); }
  std::uint16_t FtpPort() const { return ftp_.Port(); }
  std::vector<std::string> FtpUploads() const { return ftp_.Uploads(); }

 private:
  struct RunningSession;

  void AcceptLoop();
  void ReapFinished(bool all);
  bool Reboot();
  bool Move();
  // Every side stops and every session ends (a reboot or a move).
  void GoDown();
  // Every side listens again at the current address; false when stopped meanwhile.
  bool ComeUp();
  // Puts the link at the address the variable names, when it differs; notes why it cannot.
  void TakeNewAddress();
  // Gives the link the MAC the variable "mac" names, when it differs; notes why it cannot.
  void TakeNewMac();
  // The address variable asks for a lease ("dhcp"): it becomes the leased address, or the
  // address the device has, with a note why it got none.
  void ResolveLease();
  void StartDhcp();
  void StartFtp();
  // beforeTheAddress: bound though no link holds the address yet (it is about to).
  static int OpenListener(const std::string& address, std::uint16_t& port,
                          bool beforeTheAddress = false);

  std::unique_ptr<DeviceState> device_;
  const unsigned maxSessions_;
  devsim::Journal journal_;
  devsim::Holds holds_;
  int listener_ = -1;
  int stopEvent_ = -1;
  int sessionStop_ = -1;  // ends the sessions (stop or reboot)
  int rebootEvent_ = -1;
  int ftpEvent_ = -1;
  int moveEvent_ = -1;
  int webPort_ = -1;
  int ftpPort_ = -1;
  // The FTP side listened once: a side that stays open comes back with the device.
  bool ftpOpened_ = false;
  std::atomic<unsigned> bootCount_{0};
  std::uint16_t port_ = 0;
  mutable std::mutex addressMutex_;
  std::string address_;
  LinkAddress link_;  // the link and prefix of address_ ("" link: none found)
  std::atomic<unsigned> moveCount_{0};
  DhcpServer dhcp_;
  std::thread acceptor_;
  std::list<RunningSession> sessions_;
  WebServer web_;
  FtpServer ftp_;
  std::atomic<unsigned> sessionCount_{0};
};

}  // namespace devsim
