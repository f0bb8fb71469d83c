#pragma once
// The PC's network as a set of text reports for a diagnostic archive, in place of the registry
// exports and the adapter report program of other systems. Read-only: nothing here changes the
// PC. Each report is a file of a given folder, written with mode 0600:
//
//   adaplist.txt  the network cards: every link with its driver, bus, MAC, medium and state
//   adapsett.txt  the settings per link: addresses, default gateway, routes; the DNS servers
//   internet.txt  the proxy settings of the environment (credentials in them are cut out)
//   adap.oid      the identities and status of each link as the interface lists give them

#include "Platform/net/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform::netcfg {

struct PcReportSources {
  // Where the DNS servers are read ("nameserver" lines).
  std::filesystem::path resolverFile = "/etc/resolv.conf";
  // "NAME=value" entries the proxy report reads; empty: the process's environment.
  std::vector<std::string> environment;
};

// The four report names, in the order they are written.
const std::vector<std::string>& PcReportNames();

// Writes the four reports into folder. A report whose data cannot be read still gets its file,
// holding the reason; the result is the first failure to write a file.
platform::net::Status WritePcReport(const std::filesystem::path& folder,
                                    const PcReportSources& sources = {});

// A proxy address without the user name and password it may carry ("http://u:p@h:3128" ->
// "http://h:3128").
std::string WithoutCredentials(const std::string& proxy);

// The output of `ip` with these arguments, or a line saying why it could not run.
std::string IpOutput(const std::vector<std::string>& arguments);

}  // namespace platform::netcfg
