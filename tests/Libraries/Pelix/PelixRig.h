#pragma once
// A network test rig with everything the search server keeps on disk pointed into temporary
// folders: host folder (journal, log), registry (interface settings) and the DHCP client's state.
// The rig's veth links pc0 and pc1 stand in for the PC's wired cards (Pelix.ini, [Links]).
#include "tests/Libraries/Pelix/TempHostDir.h"
#include "tests/netrig/NetRig.h"

#include "Platform/netcfg/NetlinkRoute.h"
#include "tests/BuildPaths.h"

#include <cstdlib>

namespace pelix::test {

class PelixRig {
 public:
  explicit PelixRig(netrig::RigOptions options = {}) : rig(options) {
    setenv("ROUTELYNX_NETCFG_STATE", (rig.WorkDirectory() + "/netcfg").c_str(), 1);
    setenv("ROUTELYNX_NETCFG_DHCP_EVENT",
           (std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event").c_str(), 1);
    host.Write("Pelix.ini", kRigLinks);
    // Code run in the namespace by setns sees the machine's /etc/resolv.conf: DNS goes here.
    setenv("ROUTELYNX_NETCFG_RESOLVER", ResolverFile().c_str(), 1);
  }
  static constexpr const char* kRigLinks = "[Links]\r\npc0=wired\r\npc1=wired\r\n";
  std::string ResolverFile() const { return rig.WorkDirectory() + "/resolv.conf"; }
  ~PelixRig() {
    unsetenv("ROUTELYNX_NETCFG_STATE");
    unsetenv("ROUTELYNX_NETCFG_DHCP_EVENT");
    unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }

  TempHostDir host;
  TempRegistry registry;
  netrig::NetRig rig;
};

// Whether a link of the calling namespace (loopback included) is switched on, as the kernel tells.
inline bool LinkUp(const std::string& name) {
  platform::netcfg::NetlinkRoute route;
  auto links = route.Links();
  if (links)
    for (const auto& l : links.value())
      if (l.name == name) return l.adminUp;
  return false;
}

}  // namespace pelix::test
