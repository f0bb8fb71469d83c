#pragma once
// The DHCP client of an interface: busybox udhcpc, started with an argument vector and tracked
// by its pid file. udhcpc calls the event program (netcfg-dhcp-event, built beside the
// program) on each lease event; that program applies the lease to the link (address with the
// lease's lifetime, default route) and writes it to <namespace folder>/<interface>.lease, where
// Lease() reads it.
//
// The state files of a network namespace live in a folder of their own under the state folder,
// net-<namespace id> (NamespaceStateDirectory): two namespaces with an interface of the same
// name never read each other's. A lease counts only while its client runs and the interface
// still holds its address; the files of a client that no longer runs are removed.

#include "Platform/netcfg/Ipv4.h"
#include "Platform/net/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::netcfg {

struct DhcpClientSettings {
  std::vector<std::string> clientCommand = {"busybox", "udhcpc"};
  // Empty: netcfg-dhcp-event in the folder of the running program.
  std::string eventProgram;
  // Pid files, logs and leases, each namespace's in its subfolder net-<namespace id>. Created
  // (mode 0700, as every folder made on the way) when missing.
  std::string stateDirectory = "/run/routelynx/netcfg";
  // When set, the event program writes the lease's DNS servers to this resolver file, or
  // with resolvedLink, sets them for the link in systemd-resolved.
  std::string resolverFile;
  bool resolvedLink = false;
  // Discover attempts and seconds between them before the client goes on in the background.
  unsigned discoverAttempts = 3;
  unsigned discoverInterval = 2;
  // Gets one line for each thing worth the log (state files of a client that no longer runs
  // removed, say); empty: nothing is logged.
  std::function<void(const std::string&)> log;
};

struct DhcpLease {
  Ipv4Address address;
  Ipv4Address mask;
  Ipv4Address router;
  Ipv4Address server;
  std::vector<Ipv4Address> dnsServers;
  std::uint32_t leaseSeconds = 0;
};

// Asked while a wait of the client runs (every few tens of milliseconds): true ends the wait at
// once with ECANCELED. Empty: only the wait's own bound ends it.
using DhcpStop = std::function<bool()>;

class DhcpClient {
 public:
  explicit DhcpClient(DhcpClientSettings settings);

  // Starts a client on the interface unless one runs already. Returns when it holds a lease
  // or has gone on in the background without one (after the discover attempts). A stop ends the
  // client that was starting.
  Status Start(const std::string& interfaceName, const DhcpStop& stop = {});
  // Ends the client; the address and route it configured stay, its lease file goes (the lease
  // no longer counts without its client).
  Status Stop(const std::string& interfaceName);
  // The client gives its lease back (the event program removes the address) and waits.
  Status release(const std::string& interfaceName, const DhcpStop& stop = {});
  // Asks a running client to renew, or starts one. A stop ends the wait for the lease; the client
  // goes on asking for it.
  Status Renew(const std::string& interfaceName, const DhcpStop& stop = {});

  // The udhcpc of the interface in the calling thread's network namespace: the process the pid
  // file names when it is a udhcpc of that interface in this namespace; while the pid file
  // names none (a client that moves to the background rewrites it a moment later), a udhcpc of
  // this namespace started with that interface and this pid file.
  std::optional<pid_t> RunningClient(const std::string& interfaceName) const;
  // The lease of the interface, while its client runs and the interface holds the lease's
  // address. The lease and pid files of a client that no longer runs are removed (a line to
  // the log says so); a running client's files stay, also while its address is missing.
  std::optional<DhcpLease> Lease(const std::string& interfaceName) const;

  const DhcpClientSettings& Settings() const { return settings_; }
  std::string EventProgram() const;

 private:
  // The calling thread's namespace folder under the state folder; empty when the namespace
  // cannot be told (no /proc).
  std::string NamespaceDirectory() const;
  std::string PidFile(const std::string& interfaceName) const;
  std::string LeaseFile(const std::string& interfaceName) const;
  Status PrepareStateDirectory() const;
  void RemoveStaleState(const std::string& interfaceName, const std::string& leaseText) const;
  void Log(const std::string& line) const;

  DhcpClientSettings settings_;
};

// The lease file's text (one "name=value" per line) and back.
std::string FormatLease(const DhcpLease& lease);
std::optional<DhcpLease> ParseLease(const std::string& text);

// The interface names a lease file may be written for: what a Linux link name may hold.
bool IsValidInterfaceName(const std::string& name);

// The calling thread's network namespace, as a namespace file.
inline constexpr const char* kOwnNetworkNamespace = "/proc/thread-self/ns/net";

// The identity of a network namespace: the inode number of a namespace file that refers to it
// (kOwnNetworkNamespace, /proc/<pid>/ns/net, or /run/netns/<name> for one made by `ip netns`).
// Empty when the file cannot be read. The kernel may give the number to a new namespace once
// the old one is gone: it tells namespaces that exist at the same time apart.
std::optional<std::uint64_t> NetworkNamespaceId(
    const std::string& namespaceFile = kOwnNetworkNamespace);

// <state folder>/net-<id>: the folder of the pid, lease and log files of the DHCP clients of the
// namespace that namespaceFile refers to (by default the calling thread's). DhcpClient and the
// event program both find their files there; a test that starts udhcpc by hand in a namespace
// names its pid file there too. Empty when the namespace cannot be told.
std::string NamespaceStateDirectory(const std::string& stateDirectory,
                                    const std::string& namespaceFile = kOwnNetworkNamespace);

// Creates the folder and those on the way to it that are missing, each private (mode 0700),
// and makes the folder itself private; folders that exist on the way are left as they are.
Status MakePrivateDirectories(const std::string& path);

}  // namespace platform::netcfg
