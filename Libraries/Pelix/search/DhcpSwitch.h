#pragma once
// Switches a device's address to DHCP over its telnet console and learns the address it takes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Libraries/Pelix/search/SearchHost.h"
#include "Libraries/Pelix/search/SearchTypes.h"

namespace pelix::search {

// The telnet session object, driven late-bound. Created, used and released on one thread.
class TelnetSession {
 public:
  virtual ~TelnetSession() = default;
  virtual void AddReplyLogin(const std::string& text) = 0;
  virtual void AddReplyPassword(const std::string& text) = 0;
  virtual void AddReplyPrompt(const std::string& text) = 0;
  // Property puts: false when the object refuses the value (a text over its limit, say).
  virtual bool PutHostIP(const std::string& address) = 0;
  virtual bool PutLogin(const std::string& login) = 0;
  virtual bool PutPassword(const std::string& password) = 0;
  virtual std::uint32_t ConnectX() = 0;
  virtual std::uint32_t SendCommand1(const std::string& command, std::uint32_t timeoutMs) = 0;
};

// Creates a session on the calling thread; null when the object cannot be created.
using TelnetFactory = std::function<std::unique_ptr<TelnetSession>()>;

struct DhcpSwitchRequest {
  IfaceRecord iface;  // the PC interface the device is on
  MacAddress deviceMac{};
  Ipv4Address deviceIp{};
  std::string login;     // UTF-8
  std::string password;  // UTF-8
  unsigned timeoutSeconds = 0;
  // How long the caller waits for the telnet worker; past it the switch counts as failed and the
  // worker finishes on its own, unless the command is already on its way: then the caller waits
  // for the command's end.
  unsigned workerWaitMs = 0;  // 0: timeoutSeconds * 1000 + 5000
  // Test seam: runs when that wait has run out, before the caller decides whether to give up.
  std::function<void()> afterWorkerWait;
};

// Logs in (a second attempt when the first fails; further attempts a second apart while the device
// does not let the session in, up to the time-out of the system clock, never after a refused
// login), sends "config network dhcp" and watches the
// ARP traffic of the interface for the device's MAC with a new sender address (neither its present
// address nor 0.0.0.0 or 192.168.1.10). True with `newIp` set when one was seen; false on a capture
// that cannot be opened, a failed login, a worker that does not finish in time, or no such packet
// before the time-out. A login or password the session object refuses ends the switch before any
// connection: the object would otherwise log in with its own default credentials.
bool R5300TMV_SetDHCPOn_GetNewIP(SearchHost& host, const TelnetFactory& telnet,
                                 const DhcpSwitchRequest& request, Ipv4Address& newIp);

}  // namespace pelix::search
