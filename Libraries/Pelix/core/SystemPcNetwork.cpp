/*
 * Chooses at build time which PcNetwork the program gets: the netcfg implementation when
 * PELIX_WITH_NETCFG is defined, otherwise a stub whose every query reports failure.
 * SystemPcNetwork hands out one function-local static object, built on its first call and shared
 * by all callers for the rest of the process.
 */
#include "Libraries/Pelix/core/PcNetwork.h"

#ifdef PELIX_WITH_NETCFG
#include "Libraries/Pelix/core/NetcfgPcNetwork.h"
#endif

#include <cerrno>

namespace pelix::core {

namespace {

// Stands in when the build has no network configuration layer: every question fails cleanly.
class UnavailablePcNetwork final : public PcNetwork {
 public:
  // Queries give nullopt, actions give false, and enabling a connection gives kStatusFailed.
  std::optional<std::vector<PcInterface>> Interfaces() override { return std::nullopt; }
  std::optional<std::vector<PcAdapter>> Adapters() override { return std::nullopt; }
  std::optional<std::vector<PcConnection>> Connections() override { return std::nullopt; }
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string&) override {
    return std::nullopt;
  }
  int32_t SetConnectionEnabled(const std::string&, bool) override { return kStatusFailed; }
  std::optional<std::vector<PcAddressRow>> AddressTable() override { return std::nullopt; }
  bool AddAddress(uint32_t, Ipv4Address, Ipv4Address) override { return false; }
  bool DeleteAddress(uint32_t) override { return false; }
  bool SetAddressDhcp(const std::string&) override { return false; }
  bool SetDnsDhcp(const std::string&) override { return false; }
  std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t) override { return std::nullopt; }
  bool ExportInterfaceSettings(const std::string&, const std::string&) override { return false; }
  bool ImportInterfaceSettings(const std::string&, const std::string&) override { return false; }
  std::optional<std::vector<DialupConnection>> DialupConnections(int& error) override {
    // ENOSYS lets a caller tell "not supported here" apart from a failed query.
    error = ENOSYS;
    return std::nullopt;
  }
};

}  // namespace

// C++ initialises the static once, on the first call, even when first calls race, and every later
// call returns the same object.
PcNetwork& SystemPcNetwork() {
#ifdef PELIX_WITH_NETCFG
  static NetcfgPcNetwork network;
#else
  static UnavailablePcNetwork network;
#endif
  return network;
}

}  // namespace pelix::core
