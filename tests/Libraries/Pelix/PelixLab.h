#pragma once
// A network test lab with everything the search server keeps on disk pointed into temporary
// folders: host folder (journal, log), registry (interface settings) and the DHCP client's state.
// The lab's veth links pc0 and pc1 stand in for the PC's wired cards (Pelix.ini, [Links]).
#include "tests/Libraries/Pelix/TempHostDir.h"
#include "tests/netlab/NetLab.h"

#include "Platform/netcfg/NetlinkRoute.h"
#include "tests/BuildPaths.h"

#include <cstdlib>

namespace pelix::test {

class PelixLab {
 public:
  explicit PelixLab(netlab::LabOptions options = {}) : lab(options) {
    setenv("ROUTELYNX_NETCFG_STATE", (lab.WorkDirectory() + "/netcfg").c_str(), 1);
    setenv("ROUTELYNX_NETCFG_DHCP_EVENT",
           (std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event").c_str(), 1);
    host.Write("Pelix.ini", kLabLinks);
    // Code run in the namespace by setns sees the machine's /etc/resolv.conf: DNS goes here.
    setenv("ROUTELYNX_NETCFG_RESOLVER", ResolverFile().c_str(), 1);
  }
  static constexpr const char* kLabLinks = "[Links]\r\npc0=wired\r\npc1=wired\r\n";
  std::string ResolverFile() const { return lab.WorkDirectory() + "/resolv.conf"; }
  ~PelixLab() {
    unsetenv("ROUTELYNX_NETCFG_STATE");
    unsetenv("ROUTELYNX_NETCFG_DHCP_EVENT");
    unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }

  TempHostDir host;
  TempRegistry registry;
  netlab::NetLab lab;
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
