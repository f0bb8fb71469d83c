/*
 * Unit tests of the three port-forwarding lists, with no device in play. A fresh TServicesList
 * holds eleven built-in services in a fixed order; later tests count on that 11. Services are
 * found by name in upper case and by exact port range, and hosts are keyed by MAC whatever its
 * case. TRulesList deletes a rule together with its custom service only, checks inclusive port
 * overlap, and fills each rule's host from a THostList by address. Service, Host and Rule build
 * the shared entries the lists hold.
 */
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"

#include <gtest/gtest.h>

#include <tuple>

namespace port_forwarding_lists_test {

// Always TCP; the kind defaults to Custom, which the removal tests below depend on.
std::shared_ptr<TService> Service(const std::string& name, int32_t first, int32_t last,
                                  uint8_t kind = TService::Custom) {
  return std::make_shared<TService>(TService{name, TService::Tcp, first, last, kind});
}

// The default name "-" is also what ResolveHosts leaves on a rule whose address no host has.
std::shared_ptr<THost> Host(const std::string& ip, const std::string& mac,
                            const std::string& name = "-") {
  auto host = std::make_shared<THost>();
  host->Ip = ip;
  host->Mac = mac;
  host->Name = name;
  return host;
}

std::shared_ptr<TRule> Rule(std::shared_ptr<TService> service, const std::string& hostIp = "") {
  auto rule = std::make_shared<TRule>();
  rule->Service = std::move(service);
  // Writes the address into the host object a new TRule already holds; with the default "" the
  // rule points at no address.
  rule->Host->Ip = hostIp;
  return rule;
}

TEST(TServicesList, StartsWithTheBuiltInServicesInOrder) {
  TServicesList services;
  using Row = std::tuple<std::string, uint8_t, int32_t, int32_t, uint8_t>;
  // Fields: name, protocol code, first port, last port, kind.
  const std::vector<Row> expected = {{"CounterStrike", 2, 27015, 27015, 1},
                                     {"eMuleTCP", 0, 4662, 4662, 1},
                                     {"eMuleUDP", 1, 4672, 4672, 1},
                                     {"FTP", 0, 20, 21, 0},
                                     {"HTTP", 0, 80, 80, 0},
                                     {"HTTPS", 0, 443, 443, 0},
                                     {"TELNET", 0, 23, 23, 0},
                                     {"Torrent", 0, 6880, 6881, 1},
                                     {"Radmin", 2, 4899, 4899, 1},
                                     {"RemoteDesktop", 0, 3389, 3389, 1},
                                     {"VNC", 2, 5900, 5900, 1}};
  std::vector<Row> actual;
  for (int i = 0; i < services.GetCount(); ++i) {
    const TService& s = *services.Items(i);
    actual.emplace_back(s.Name, s.Protocol, s.FirstPort, s.LastPort, s.Kind);
  }
  EXPECT_EQ(actual, expected);
}

TEST(TServicesList, FindsByNameInUpperCaseAndByExactPorts) {
  TServicesList services;
  // Checks upper-casing beyond ASCII: "ВЕБ-СЕРВЕР" finds the Cyrillic "Веб-сервер".
  services.Add(Service("Веб-сервер", 8080, 8081));
  EXPECT_EQ(services.FindByName("emuletcp")->Name, "eMuleTCP");
  EXPECT_EQ(services.FindByName("ВЕБ-СЕРВЕР")->FirstPort, 8080);
  EXPECT_EQ(services.FindByName("nothing"), nullptr);
  EXPECT_EQ(services.FindByPorts(20, 21)->Name, "FTP");
  // Both ends must match: 21-21 is not FTP's 20-21.
  EXPECT_EQ(services.FindByPorts(21, 21), nullptr);
}

TEST(TServicesList, RemovesCustomServicesNextToEachOtherAndTheOneUnderTheCursor) {
  TServicesList services;
  services.AddFirst(Service("A", 1, 1));
  services.AddFirst(Service("B", 2, 2));
  services.Add(Service("C", 3, 3));
  // Custom services go whether they were added at the front or the back. That removes A, B and C
  // and leaves the 11 built-ins with CounterStrike first.
  services.RemoveCustom();
  EXPECT_EQ(services.GetCount(), 11);
  EXPECT_EQ(services.Items(0)->Name, "CounterStrike");

  services.First();
  services.Next();
  // First then Next puts the cursor on index 1, eMuleTCP, which is deleted.
  services.DeleteCurrent();
  EXPECT_EQ(services.Current()->Name, "eMuleUDP") << "the cursor stands on the next one";
  EXPECT_EQ(services.GetCount(), 10);
}

TEST(THostList, ListsAMacAddressOnceWhateverItsCase) {
  THostList hosts;
  hosts.AddHost(Host("192.168.1.33", "00:1a:2b:3c:4d:5e"));
  hosts.AddHost(Host("192.168.1.34", "00:1A:2B:3C:4D:5E"));
  auto storage = Host("192.168.1.40", "00:00:00:00:00:40", "KDX520 EE");
  storage->DevType = dtNAS;
  hosts.AddHost(storage);
  EXPECT_EQ(hosts.GetCount(), 2);
  // The second MAC differs only in case, so its host is refused and its address is never listed.
  EXPECT_EQ(hosts.FindByIp("192.168.1.34"), nullptr);
  EXPECT_EQ(hosts.FindByIp("192.168.1.40"), storage);
  std::shared_ptr<THost> found;
  EXPECT_TRUE(hosts.GetHostByDevType(dtNAS, found));
  EXPECT_EQ(found, storage);
  hosts.Clear();
  EXPECT_FALSE(hosts.GetHostByDevType(dtNAS, found));
  EXPECT_TRUE(hosts.Eof());
}

TEST(TRulesList, CountsItsRules) {
  TRulesList rules;
  EXPECT_EQ(rules.GetCount(), 0);
  rules.Add(Rule(Service("web", 8080, 8080)));
  rules.Add(Rule(Service("ftp", 20, 21, TService::Standard)));
  EXPECT_EQ(rules.GetCount(), 2);
  rules.Clear();
  EXPECT_EQ(rules.GetCount(), 0);
}

TEST(TRulesList, DeletingARuleTakesItsCustomServiceOnly) {
  TServicesList services;
  auto custom = Service("web", 8080, 8080);
  services.Add(custom);
  TRulesList rules;
  rules.Add(Rule(services.FindByName("HTTP")));
  rules.Add(Rule(custom));
  // Index 1 is the rule using the custom "web", so that service leaves the list. The built-in HTTP
  // of rule 0 stays in the list, which ends back at the 11 built-ins.
  rules.Delete(1, services);
  EXPECT_EQ(services.FindByName("web"), nullptr);
  rules.Delete(0, services);
  EXPECT_NE(services.FindByName("HTTP"), nullptr);
  rules.Delete(5, services);  // out of range: nothing
  EXPECT_EQ(rules.GetCount(), 0);
  EXPECT_EQ(services.GetCount(), 11);
}

TEST(TRulesList, PortRangesOverlap) {
  TRulesList rules;
  rules.Add(Rule(Service("web", 8080, 8090)));
  const struct {
    int32_t first, last;
    bool free;
  } cases[] = {{8000, 8079, true},  {8000, 8080, false}, {8085, 8085, false},
               {8090, 9000, false}, {8091, 9000, true},  {7000, 9000, false}};
  for (const auto& c : cases)
    EXPECT_EQ(rules.PortsFree(c.first, c.last), c.free) << c.first << "-" << c.last;
}

TEST(TRulesList, ComparesServiceNamesAndMacsInUpperCase) {
  TRulesList rules;
  auto rule = Rule(Service("Web", 80, 80));
  rule->Host->Mac = "00:aa:bb:cc:dd:ee";
  rules.Add(rule);
  EXPECT_FALSE(rules.IsServiceNameFree("WEB"));
  EXPECT_TRUE(rules.IsServiceNameFree("Web2"));
  // Matches by name alone: a different service object "wEB" with other ports counts as used.
  EXPECT_TRUE(rules.UsesService(*Service("wEB", 1, 1)));
  EXPECT_TRUE(rules.UsesHostMac("00:AA:BB:CC:DD:EE"));
  EXPECT_FALSE(rules.UsesHostMac("00:AA:BB:CC:DD:EF"));
}

TEST(TRulesList, ResolvesHostsByAddress) {
  THostList hosts;
  auto pc = Host("192.168.1.33", "00:11:22:33:44:55", "desk");
  pc->IsThisPc = true;
  hosts.AddHost(pc);
  TRulesList rules;
  rules.Add(Rule(Service("a", 1, 1), "192.168.1.33"));
  rules.Add(Rule(Service("b", 2, 2), "192.168.1.99"));
  rules.Items(1)->Host->Mac = "stale";
  rules.ResolveHosts(hosts);
  const THost& found = *rules.Items(0)->Host;
  EXPECT_EQ(std::tie(found.Mac, found.Name, found.IsThisPc),
            std::make_tuple("00:11:22:33:44:55", "desk", true));
  const THost& missing = *rules.Items(1)->Host;
  // A rule whose address no host has is reset: the "stale" MAC is cleared, the name becomes "-"
  // and IsThisPc false.
  EXPECT_EQ(std::tie(missing.Mac, missing.Name, missing.IsThisPc), std::make_tuple("", "-", false));
}

}  // namespace port_forwarding_lists_test
