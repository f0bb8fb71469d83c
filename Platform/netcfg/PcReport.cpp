/*
 * Builds four text reports about the PC's network (link identities, proxy variables, a card list,
 * and per-link addresses, gateways, routes and DNS servers) and writes each as a file of one
 * folder, with "\r\n" line ends. WritePcReport reads the link list once, through a NetworkControl
 * with default settings, and hands that one result to three report builders, so those reports
 * describe the same links. LinkSettings also reads the address table, the routes and each link's
 * default gateway. A builder turns a failed read into a line of text instead of an error, so every
 * file is still written, and only a failure to write reaches the caller.
 */
#include "Platform/netcfg/PcReport.h"

#include "Platform/process/ChildProcess.h"
#include "Platform/netcfg/NetworkControl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// The process environment, which ProxySettings reads when it is given no entries.
extern char** environ;

namespace platform::netcfg {
namespace {

namespace fs = std::filesystem;
using platform::net::Status;

// Both spellings are listed because matching is case-sensitive and either may be set; they are
// reported in this order.
const char* const kProxyVariables[] = {"http_proxy", "https_proxy", "ftp_proxy",   "all_proxy",
                                       "no_proxy",   "HTTP_PROXY",  "HTTPS_PROXY", "FTP_PROXY",
                                       "ALL_PROXY",  "NO_PROXY"};

// O_NOFOLLOW makes open fail when the last path component is a symlink, and O_TRUNC drops earlier
// content; mode 0600 applies only when the file is created. write may take fewer bytes than asked,
// so the loop goes on until none are left, and it retries on EINTR.
Status WriteReport(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return Status::Failure(errno, "cannot write " + file.string() + ": " + std::strerror(errno));
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    // A return of 0 would make the loop spin without progress, so it counts as a failure; errno is
    // saved before close can change it.
    if (written <= 0) {
      const int error = errno;
      ::close(fd);
      return Status::Failure(error, "cannot write " + file.string() + ": " + std::strerror(error));
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // A failing close is reported as well, because a delayed write error can show up there.
  return ::close(fd) == 0 ? Status::Ok() : Status::Failure(errno, "cannot write " + file.string());
}

const char* OperStateText(KernelOperState state) {
  switch (state) {
    case KernelOperState::NotPresent:
      return "not present";
    case KernelOperState::Down:
      return "down";
    case KernelOperState::LowerLayerDown:
      return "lower layer down";
    case KernelOperState::Testing:
      return "testing";
    case KernelOperState::Dormant:
      return "dormant";
    case KernelOperState::Up:
      return "up";
    default:
      return "unknown";
  }
}

// Maps a link index to a name for the route lines; if two links share an index, the later one
// wins.
std::map<int, std::string> NamesByIndex(const std::vector<LinkInfo>& links) {
  std::map<int, std::string> names;
  for (const LinkInfo& link : links) names[link.index] = link.name;
  return names;
}

// One section per non-loopback link. Any media subtype other than wireless or wired prints as
// "other".
std::string CardList(const Result<std::vector<LinkInfo>>& links) {
  if (!links) return "links not readable: " + links.Status().Message() + "\r\n";
  std::ostringstream out;
  for (const LinkInfo& link : links.value()) {
    if (link.loopback) continue;
    out << "[" << link.name << "]\r\n"
        << "Index=" << link.index << "\r\n"
        << "Description=" << link.Description() << "\r\n"
        << "Driver=" << link.driver << "\r\n"
        << "Bus=" << link.bus << " " << link.busAddress << "\r\n"
        << "Kind=" << link.kind << "\r\n"
        << "MAC=" << (link.hasMac ? platform::net::FormatMac(link.mac) : std::string()) << "\r\n"
        << "Adapter=" << (link.IsAdapter() ? "yes" : "no") << "\r\n"
        << "Medium="
        << (link.mediaSubType == MediaWireless ? "wireless"
            : link.mediaSubType == MediaWired  ? "wired"
                                               : "other")
        << "\r\n"
        << "State=" << (link.adminUp ? "up" : "down") << ", " << OperStateText(link.operState)
        << "\r\n"
        << "MTU=" << link.mtu << "\r\n\r\n";
  }
  return out.str();
}

std::vector<std::string> DnsServers(const fs::path& resolverFile) {
  std::vector<std::string> servers;
  std::ifstream in(resolverFile);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, address;
    if (words >> word >> address && word == "nameserver") servers.push_back(address);
  }
  return servers;
}

// A failed address or route read does not stop the report: each link section then has only its
// DefaultGateway line, and the reason follows after all the sections. The DNS servers come from
// the given file, not from NetworkControl.
std::string LinkSettings(NetworkControl& pc, const Result<std::vector<LinkInfo>>& links,
                         const fs::path& resolverFile) {
  std::ostringstream out;
  if (!links) return "links not readable: " + links.Status().Message() + "\r\n";
  const auto addresses = pc.AddressTable();
  const auto routes = pc.Routes();
  const auto names = NamesByIndex(links.value());
  for (const LinkInfo& link : links.value()) {
    if (link.loopback) continue;
    out << "[" << link.name << " " << link.Guid() << "]\r\n";
    if (addresses) {
      for (const AddressInfo& address : addresses.value())
        if (address.index == link.index)
          out << "IPAddress=" << address.address.ToString()
              << " SubnetMask=" << address.Mask().ToString()
              << (address.Expires() ? " (leased)" : "") << "\r\n";
    }
    // DefaultGateway returns a plain address, not a Result, so it is printed as it is.
    out << "DefaultGateway=" << pc.DefaultGateway(link.index).ToString() << "\r\n\r\n";
  }
  if (!addresses) out << "addresses not readable: " << addresses.Status().Message() << "\r\n";
  out << "[Routes]\r\n";
  if (routes) {
    for (const RouteInfo& route : routes.value()) {
      // A route whose out index matches no listed link shows the bare index instead of a name.
      const auto name = names.find(route.outIndex);
      out << route.destination.ToString() << "/" << route.prefixLength << " via "
          << route.gateway.ToString() << " dev "
          << (name == names.end() ? std::to_string(route.outIndex) : name->second) << " metric "
          << route.metric << " table " << route.table << "\r\n";
    }
  } else {
    out << "routes not readable: " << routes.Status().Message() << "\r\n";
  }
  out << "\r\n[DNS]\r\n";
  for (const std::string& server : DnsServers(resolverFile))
    out << "NameServer=" << server << "\r\n";
  return out.str();
}

// Entries that are given replace the environment completely; the process environment is read only
// when none are given.
std::string ProxySettings(const std::vector<std::string>& given) {
  std::vector<std::string> environment = given;
  if (environment.empty())
    for (char** entry = environ; entry && *entry; ++entry) environment.emplace_back(*entry);
  std::ostringstream out;
  out << "[Proxy]\r\n";
  for (const char* name : kProxyVariables) {
    const std::string prefix = std::string(name) + "=";
    for (const std::string& entry : environment)
      if (entry.rfind(prefix, 0) == 0)
        out << name << "=" << WithoutCredentials(entry.substr(prefix.size())) << "\r\n";
  }
  return out.str();
}

// One tab-separated line per non-loopback link.
std::string InterfaceIdentities(const Result<std::vector<LinkInfo>>& links) {
  if (!links) return "links not readable: " + links.Status().Message() + "\r\n";
  std::ostringstream out;
  for (const LinkInfo& link : links.value()) {
    if (link.loopback) continue;
    out << link.name << "\tGUID=" << link.Guid() << "\tHardwareId=" << link.HardwareId()
        << "\tInstanceId=" << link.InstanceId() << "\tOperStatus=" << link.operStatus
        << "\tType=" << link.type << "\r\n";
  }
  return out.str();
}

}  // namespace

// Built once, on first call. It lists the same names in the same order as the reports array of
// WritePcReport, so adding a report means changing both.
const std::vector<std::string>& PcReportNames() {
  static const std::vector<std::string> names = {"adap.oid", "internet.txt", "adaplist.txt",
                                                 "adapsett.txt"};
  return names;
}

std::string WithoutCredentials(const std::string& proxy) {
  const std::size_t scheme = proxy.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t hostEnd = proxy.find('/', hostStart);
  const std::size_t at =
      proxy.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at == std::string::npos || at < hostStart) return proxy;
  return proxy.substr(0, hostStart) + proxy.substr(at + 1);
}

// Runs ip with a ten-second limit. The exit code is not checked: whatever ip printed is returned,
// even when it fails.
std::string IpOutput(const std::vector<std::string>& arguments) {
  platform::process::ProcessRequest request;
  request.argv = {"ip"};
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  const auto run = platform::process::RunProcess(request, std::chrono::seconds(10));
  if (!run) return "ip could not run: " + run.Status().Message() + "\r\n";
  return run.value().output;
}

platform::net::Status WritePcReport(const std::filesystem::path& folder,
                                    const PcReportSources& sources) {
  // Default settings give this object no settings store; only reading calls are made on it.
  NetworkControl pc(PcNetworkSettings{});
  const auto links = pc.Links();
  const std::pair<const char*, std::string> reports[] = {
      {"adap.oid", InterfaceIdentities(links)},
      {"internet.txt", ProxySettings(sources.environment)},
      {"adaplist.txt", CardList(links)},
      {"adapsett.txt", LinkSettings(pc, links, sources.resolverFile)},
  };
  // first stays OK until a write fails. Later failures are dropped, but all four files are still
  // attempted.
  Status first;
  for (const auto& [name, text] : reports) {
    const Status written = WriteReport(folder / name, text);
    if (!written && first) first = written;
  }
  return first;
}

}  // namespace platform::netcfg
