#pragma once
// The DHCP client of an interface: busybox udhcpc, started with an argument vector and tracked
// by its pid file. udhcpc calls the event program (netcfg-dhcp-event, built beside the
// program) on each lease event; that program applies the lease to the link (address with the
// lease's lifetime, default route) and writes it to <state folder>/<interface>.lease, where
// Lease() reads it.

#include "Platform/netcfg/Ipv4.h"
#include "Platform/net/Result.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::netcfg {

struct DhcpClientSettings {
  std::vector<std::string> clientCommand = {"busybox", "udhcpc"};
  // Empty: netcfg-dhcp-event in the folder of the running program.
  std::string eventProgram;
  // Pid files, logs and leases. Created (mode 0700) when missing.
  std::string stateDirectory = "/run/routelynx/netcfg";
  // When set, the event program writes the lease's DNS servers to this resolver file, or
  // with resolvedLink, sets them for the link in systemd-resolved.
  std::string resolverFile;
  bool resolvedLink = false;
  // Discover attempts and seconds between them before the client goes on in the background.
  unsigned discoverAttempts = 3;
  unsigned discoverInterval = 2;
};

struct DhcpLease {
  Ipv4Address address;
  Ipv4Address mask;
  Ipv4Address router;
  Ipv4Address server;
  std::vector<Ipv4Address> dnsServers;
  std::uint32_t leaseSeconds = 0;
};

class DhcpClient {
 public:
  explicit DhcpClient(DhcpClientSettings settings);

  // Starts a client on the interface unless one runs already. Returns when it holds a lease
  // or has gone on in the background without one (after the discover attempts).
  Status Start(const std::string& interfaceName);
  // Ends the client; what it configured stays.
  Status Stop(const std::string& interfaceName);
  // The client gives its lease back (the event program removes the address) and waits.
  Status release(const std::string& interfaceName);
  // Asks a running client to renew, or starts one.
  Status Renew(const std::string& interfaceName);

  std::optional<pid_t> RunningClient(const std::string& interfaceName) const;
  std::optional<DhcpLease> Lease(const std::string& interfaceName) const;

  const DhcpClientSettings& Settings() const { return settings_; }
  std::string EventProgram() const;

 private:
  std::string PidFile(const std::string& interfaceName) const;
  std::string LeaseFile(const std::string& interfaceName) const;
  Status PrepareStateDirectory() const;

  DhcpClientSettings settings_;
};

// The lease file's text (one "name=value" per line) and back.
std::string FormatLease(const DhcpLease& lease);
std::optional<DhcpLease> ParseLease(const std::string& text);

// The interface names a lease file may be written for: what a Linux link name may hold.
bool IsValidInterfaceName(const std::string& name);

}  // namespace platform::netcfg
