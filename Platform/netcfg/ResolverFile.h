#pragma once
// Where the PC's DNS servers go: a resolver file (resolv.conf layout), or systemd-resolved per
// link when it runs for the caller's network namespace. The layer writes DNS servers only when
// a target is configured (see PcNetworkSettings). The machine's own resolver file is never
// written from a namespace made by `ip netns`: there /etc/resolv.conf is the namespace's own only
// under `ip netns exec` with a copy in /etc/netns/NAME (mounted over it).

#include "Platform/netcfg/Ipv4.h"
#include "Platform/net/Result.h"

#include <string>
#include <vector>

namespace platform::netcfg {

struct ResolverTarget {
  enum class Kind { None, File, Resolved };
  Kind kind = Kind::None;
  std::string file;  // Kind::File
};

// systemd-resolved when it runs and this process is not in a namespace made by `ip netns` (the
// service knows the machine's links only); otherwise the resolver file.
ResolverTarget SystemResolverTarget(const std::string& file = "/etc/resolv.conf");

// Replaces the file atomically (temporary file, fsync, rename; through a symbolic link, the file
// it names) with one "nameserver" line per server, in order. A file that is a mount point (the
// namespace copy `ip netns exec` mounts over /etc/resolv.conf) is rewritten in place.
Status WriteResolverFile(const std::string& path, const std::vector<Ipv4Address>& servers);

// The link's DNS servers: written to the file, or set for the link in systemd-resolved.
Status SetResolverServers(const ResolverTarget& target, const std::string& link,
                          const std::vector<Ipv4Address>& servers);

// What a target holds before a change, so that it can be put back exactly.
struct ResolverState {
  bool existed = false;  // the file was there / the link had servers of its own
  std::string text;      // the file's bytes / the link's servers, blank-separated
};
Result<ResolverState> ReadResolverState(const ResolverTarget& target, const std::string& link);
Status RestoreResolverState(const ResolverTarget& target, const std::string& link,
                            const ResolverState& state);

}  // namespace platform::netcfg
