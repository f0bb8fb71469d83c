#pragma once
// Writing DNS servers to a resolver file (resolv.conf layout). The layer does this only when a
// resolver file is configured: by default DNS settings stay in the settings store and the
// DHCP lease, because under `ip netns exec` without a namespace copy of /etc/resolv.conf a
// write would reach the machine's own file.

#include "Ipv4.h"
#include "Status.h"

#include <string>
#include <vector>

namespace routelynx::netcfg {

// Replaces the file atomically (temporary file, fsync, rename) with one "nameserver" line per
// server, in order.
Status writeResolverFile(const std::string& path, const std::vector<Ipv4>& servers);

} // namespace routelynx::netcfg
