// pelix_change_series: makes the series of PC changes an automatic device search makes, through
// the search server's own code, and kills itself (SIGKILL) just before the Nth change of the PC
// when asked to. The rollback test runs it inside the lab's PC namespace and then checks that the
// journal left behind restores the PC exactly.
//
//   pelix_change_series KILL_BEFORE            (0: make every change and end normally)
//   pelix_change_series KILL_BEFORE rollback   runs a partial rollback instead, killed the same way
#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "tests/netlab/NetLab.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace pelix;
using namespace pelix::core;

namespace {

// Passes every question to the PC's network layer and dies before the chosen change.
class KillingPcNetwork final : public PcNetwork {
 public:
  KillingPcNetwork(PcNetwork& inner, int killBefore) : inner_(inner), killBefore_(killBefore) {}

  std::optional<std::vector<PcInterface>> Interfaces() override { return inner_.Interfaces(); }
  std::optional<std::vector<PcAdapter>> Adapters() override { return inner_.Adapters(); }
  std::optional<std::vector<PcConnection>> Connections() override { return inner_.Connections(); }
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string& g) override {
    return inner_.PnpInstanceIdOfGuid(g);
  }
  std::optional<std::vector<PcAddressRow>> AddressTable() override { return inner_.AddressTable(); }
  uint32_t ContextOfAddress(Ipv4Address a) override { return inner_.ContextOfAddress(a); }
  std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t i) override {
    return inner_.DnsServers(i);
  }
  std::optional<std::vector<DialupConnection>> DialupConnections(int& e) override {
    return inner_.DialupConnections(e);
  }

  int32_t SetConnectionEnabled(const std::string& n, bool on) override {
    Change("switch " + n);
    return inner_.SetConnectionEnabled(n, on);
  }
  bool AddAddress(uint32_t i, Ipv4Address a, Ipv4Address m) override {
    Change("add address " + a.ToString());
    return inner_.AddAddress(i, a, m);
  }
  bool DeleteAddress(uint32_t c) override {
    Change("delete address");
    return inner_.DeleteAddress(c);
  }
  bool SetAddressDhcp(const std::string& n) override {
    Change("address by DHCP " + n);
    return inner_.SetAddressDhcp(n);
  }
  bool SetDnsDhcp(const std::string& n) override {
    Change("DNS by DHCP " + n);
    return inner_.SetDnsDhcp(n);
  }
  bool ExportInterfaceSettings(const std::string& g, const std::string& f) override {
    Change("export " + g);
    return inner_.ExportInterfaceSettings(g, f);
  }
  std::optional<std::string> ResolverState(const std::string& g) override {
    return inner_.ResolverState(g);
  }
  bool RestoreResolverState(const std::string& g, const std::string& state) override {
    Change("restore resolver " + g);
    return inner_.RestoreResolverState(g, state);
  }
  bool ImportInterfaceSettings(const std::string& g, const std::string& f) override {
    Change("import " + g);
    return inner_.ImportInterfaceSettings(g, f);
  }

 private:
  void Change(const std::string& what) {
    ++count_;
    std::printf("change %d: %s\n", count_, what.c_str());
    std::fflush(stdout);
    if (count_ == killBefore_) raise(SIGKILL);
  }
  PcNetwork& inner_;
  int killBefore_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (!netlab::InsideLabNamespace()) {
    std::fprintf(stderr,
                 "pelix_change_series changes the PC: it runs only inside a test lab namespace\n");
    return 2;
  }
  KillingPcNetwork network(SystemPcNetwork(), argc > 1 ? std::atoi(argv[1]) : 0);
  CRollback journal(network);
  if (argc > 2 && std::string(argv[2]) == "rollback") return journal.Run(false) ? 0 : 1;

  // Every interface the search saw is switched on again by the rollback.
  CNetIfaceList interfaces;
  interfaces.RefreshInterfaces(network);
  for (const auto& iface : interfaces.Items()) journal.RecordSwitchedOn(iface.Info().pnpInstanceId);

  // Every wired adapter without a working interface is switched on.
  CEthAdapterList adapters;
  adapters.Load(network);
  adapters.EnableAllWired(network, journal);

  // The wired interface is turned to DHCP, its settings saved first.
  for (const auto& iface : interfaces.Items()) {
    if (iface.Info().name != "pc0") continue;
    if (!journal.RecordInterfaceParams(iface.Info().guid)) return 3;
    CNetsh::SetAddressDhcp(network, iface.Info().name);
    CNetsh::SetDnsDhcp(network, iface.Info().name);
  }

  // A temporary address in a network the PC has no address in.
  interfaces.RefreshInterfaces(network);
  for (auto& iface : interfaces.Items())
    if (iface.Info().name == "pc0")
      iface.AddAddress(network, journal, Ipv4Address::ParseLenient("10.20.30.40"),
                       Ipv4Address::ParseLenient("255.255.255.0"));
  std::printf("done\n");
  return 0;
}
