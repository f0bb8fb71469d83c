// The search and adapter objects when the platform or memory fails under a member: the member
// answers with its failure value instead of ending the process.
#include "Libraries/Pelix/server/CAdap.h"
#include "Libraries/Pelix/server/CDSE.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "tests/Libraries/Pelix/TempHostDir.h"

#include "Platform/com/Bstr.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

// The replacement operator new reads this flag; relaxed order is enough because only the flag's
// own value matters.
std::atomic<bool> failAllocations{false};

}  // namespace

// Every allocation of this test program fails while failAllocations is set. The replacements pair
// malloc with free, which the compiler's new/delete pairing check cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // While the flag is set, every allocation through operator new fails at once.
  if (failAllocations.load(std::memory_order_relaxed)) throw std::bad_alloc();
  // A zero-size request is raised to one byte, so a null from malloc(0) is not taken as running
  // out of memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both delete forms free, because this new takes its memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace pelix;
using namespace pelix::core;
using namespace pelix::server;
using pelix::test::TempHostDir;

namespace {

// A network layer that fails the way the real one does when memory runs out.
class ThrowingPcNetwork final : public PcNetwork {
 public:
  // Every override throws bad_alloc, so any member that calls into the network layer meets an
  // out-of-memory failure.
  std::optional<std::vector<PcInterface>> Interfaces() override { throw std::bad_alloc(); }
  std::optional<std::vector<PcAdapter>> Adapters() override { throw std::bad_alloc(); }
  std::optional<std::vector<PcConnection>> Connections() override { throw std::bad_alloc(); }
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string&) override {
    throw std::bad_alloc();
  }
  int32_t SetConnectionEnabled(const std::string&, bool) override { throw std::bad_alloc(); }
  std::optional<std::vector<PcAddressRow>> AddressTable() override { throw std::bad_alloc(); }
  bool AddAddress(uint32_t, Ipv4Address, Ipv4Address) override { throw std::bad_alloc(); }
  bool DeleteAddress(uint32_t) override { throw std::bad_alloc(); }
  bool SetAddressDhcp(const std::string&) override { throw std::bad_alloc(); }
  bool SetDnsDhcp(const std::string&) override { throw std::bad_alloc(); }
  std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t) override { throw std::bad_alloc(); }
  bool ExportInterfaceSettings(const std::string&, const std::string&) override {
    throw std::bad_alloc();
  }
  bool ImportInterfaceSettings(const std::string&, const std::string&) override {
    throw std::bad_alloc();
  }
  std::optional<std::vector<DialupConnection>> DialupConnections(int&) override {
    throw std::bad_alloc();
  }
};

// The deleter calls Release instead of delete, so Owned gives up the reference Create handed out
// when the fixture ends.
template <class T>
struct Released {
  void operator()(T* object) const { object->Release(); }
};
template <class T>
using Owned = std::unique_ptr<T, Released<T>>;

class ServerGuards : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the network and the host directory exist before the
  // two objects and outlive them.
  ThrowingPcNetwork network_;
  TempHostDir host_;
  Owned<CDSE> dse_{CDSE::Create<CDSE>(network_)};
  Owned<CAdap> adap_{CAdap::Create<CAdap>(network_)};
};

TEST_F(ServerGuards, FailingNetworkGivesFailureResultsAndKeepsTheJournal) {
  // The journal holds one [ON] entry with CRLF line ends.
  host_.Write("rback.ini", "[ON]\r\n0=PCI\\IF_eth0&\\0000:00:19.0\r\n");
  VARIANT_BOOL rolledBack = platform::com::VARIANT_TRUE;
  // The member still returns S_OK; the preset TRUE turning FALSE shows that the rollback was
  // reported as failed.
  EXPECT_EQ(dse_->ADS_RollbackRes(platform::com::VARIANT_TRUE, &rolledBack), platform::com::S_OK);
  EXPECT_EQ(rolledBack, platform::com::VARIANT_FALSE);
  // The journal stays for the next rollback to finish.
  EXPECT_TRUE(std::filesystem::exists(host_.File("rback.ini")));
  // A plain rollback over the same journal also returns S_OK.
  EXPECT_EQ(dse_->ADS_Rollback(platform::com::VARIANT_FALSE), platform::com::S_OK);

  // Preset to 7 so that the 0 shows the member wrote a value.
  uint32_t dialup = 7;
  EXPECT_EQ(dse_->LIB_CheckPPP(&dialup), platform::com::S_OK);
  EXPECT_EQ(dialup, 0u);
  EXPECT_EQ(dse_->LIB_DisableEnableConnection(platform::com::Bstr(u"PCI\\IF_eth0&").get(),
                                              platform::com::VARIANT_FALSE),
            platform::com::S_OK);

  // Adapters() throws, so the list is empty at once. Enable and Disable with no current adapter
  // still answer S_OK.
  EXPECT_EQ(adap_->ADAP_First(), platform::com::S_OK);
  VARIANT_BOOL eof = platform::com::VARIANT_FALSE;
  EXPECT_EQ(adap_->get_ADAP_EOF(&eof), platform::com::S_OK);
  EXPECT_EQ(eof, platform::com::VARIANT_TRUE);
  EXPECT_EQ(adap_->ADAP_Enable(), platform::com::S_OK);
  EXPECT_EQ(adap_->ADAP_Disable(), platform::com::S_OK);
}

// Members run with every allocation failing: a port check whose worker thread cannot start, a
// ping that cannot build its request, texts that cannot be handed out.
struct AllocationCase {
  // Also used as the test's name suffix by the generator at the end of the instantiation.
  const char* name;
  std::function<void(CDSE&, CAdap&)> call;
};

class MemberWithoutMemory : public ServerGuards,
                            public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(MemberWithoutMemory, AnswersWithItsFailureValue) {
  // Allocations fail only around the member call.
  failAllocations = true;
  GetParam().call(*dse_, *adap_);
  failAllocations = false;
}

template <class Member>
VARIANT_BOOL FlagOf(Member member) {
  // The preset is TRUE, so a FALSE result shows the member wrote its failure value; the S_OK check
  // runs inside the helper.
  VARIANT_BOOL flag = platform::com::VARIANT_TRUE;
  EXPECT_EQ(member(&flag), platform::com::S_OK);
  return flag;
}

INSTANTIATE_TEST_SUITE_P(
    ServerGuards, MemberWithoutMemory,
    ::testing::Values(AllocationCase{"CheckPort",
                                     [](CDSE& dse, CAdap&) {
                                       platform::com::BSTR ip =
                                           platform::com::SysAllocString(u"127.0.0.1");
                                       const auto flag = FlagOf([&](VARIANT_BOOL* f) {
                                         // Port 9 with a time-out of 100.
                                         return dse.ADS_CheckPort(ip, 9, 100, f);
                                       });
                                       // The string is freed only after the member has finished
                                       // with it.
                                       platform::com::SysFreeString(ip);
                                       EXPECT_EQ(flag, platform::com::VARIANT_FALSE);
                                     }},
                      AllocationCase{"Ping",
                                     [](CDSE& dse, CAdap&) {
                                       platform::com::BSTR ip =
                                           platform::com::SysAllocString(u"127.0.0.1");
                                       const auto flag = FlagOf([&](VARIANT_BOOL* f) {
                                         return dse.LIB_Ping(ip, 100, f);
                                       });
                                       platform::com::SysFreeString(ip);
                                       EXPECT_EQ(flag, platform::com::VARIANT_FALSE);
                                     }},
                      AllocationCase{"AdapterList",
                                     [](CDSE&, CAdap& adap) {
                                       // Under failing allocations the list starts and stays at
                                       // its end.
                                       EXPECT_EQ(adap.ADAP_First(), platform::com::S_OK);
                                       const auto eof = FlagOf(
                                           [&](VARIANT_BOOL* f) { return adap.get_ADAP_EOF(f); });
                                       EXPECT_EQ(eof, platform::com::VARIANT_TRUE);
                                     }}),
    [](const ::testing::TestParamInfo<AllocationCase>& info) {
      // The case's name becomes the generated test's name.
      return std::string(info.param.name);
    });

}  // namespace
