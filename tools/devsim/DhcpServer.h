#pragma once
// The device's DHCP server: busybox udhcpd on the device's link, handing out the profile's host
// numbers of the device's network, with the device as router and DNS server. Its configuration,
// lease and log files are in a private folder removed with the object.

#include "tools/devsim/DeviceAddress.h"
#include "tools/devsim/DeviceProfile.h"

#include <string>
#include <sys/types.h>

namespace devsim {

class DhcpServer {
 public:
  explicit DhcpServer(DhcpSide side) : side_(side) {}
  ~DhcpServer();
  DhcpServer(const DhcpServer&) = delete;
  DhcpServer& operator=(const DhcpServer&) = delete;

  // Serves the network of `device` on its link (restarting when it runs); returns once udhcpd
  // listens. Throws std::runtime_error when it may not (the machine's own namespace) or cannot.
  void Start(const LinkAddress& device);
  void Stop();
  bool Running() const { return pid_ > 0; }
  // The pool now, "first - last" ("" while stopped).
  std::string Pool() const { return pool_; }

 private:
  DhcpSide side_;
  std::string folder_;
  pid_t pid_ = -1;
  std::string pool_;
};

}  // namespace devsim
