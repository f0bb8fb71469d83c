// Pelix.so as its clients use it: registered with the registration tool into a temporary
// registry, created by programmatic identifier, called through its vtables and late-bound.
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "Libraries/Pelix/server/PelixInterfaces.h"
#include "tests/Libraries/Pelix/PelixLab.h"
#include "tests/Libraries/Pelix/TempHostDir.h"

#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/com/ConnectionPoint.h"
#include "Platform/com/Variant.h"
#include "Platform/process/ChildProcess.h"
#include "tests/BuildPaths.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace pelix;
using namespace pelix::core;
using namespace pelix::server;
using pelix::test::LinkUp;
using pelix::test::TempHostDir;

namespace {

// Runs the registration tool with the given arguments and returns its exit code, or -1 when
// RunProcess yields no result within the 30-second limit.
int RunRegsvr32(const std::vector<std::string>& args) {
  platform::process::ProcessRequest request;
  request.argv = {build_paths::kRegsvr32};
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  auto out = platform::process::RunProcess(request, std::chrono::seconds(30));
  return out ? out.value().exitCode : -1;
}

// registry_ is a member, so it is built before SetUp runs; registration in SetUp therefore lands
// in the temporary registry.
class PelixServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunRegsvr32({"/s", build_paths::kPelix}), 0);
    platform::com::CoInitialize(nullptr);
  }
  void TearDown() override { platform::com::CoUninitialize(); }
  template <class I>
  platform::com::ComPtr<I> Create(const char16_t* progId) {
    platform::com::CLSID clsid{};
    EXPECT_EQ(platform::com::CLSIDFromProgID(progId, &clsid), platform::com::S_OK);
    platform::com::ComPtr<I> object;
    EXPECT_EQ(platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                                              I::iid, object.PutVoid()),
              platform::com::S_OK);
    return object;
  }
  pelix::test::TempRegistry registry_;
};

// A TCP listener on 127.0.0.1 with an ephemeral port.
struct Listener {
  // The socket is opened by the member initializer before the constructor body binds it.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  unsigned port = 0;
  Listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The zeroed address keeps port 0, so bind takes an ephemeral port; getsockname then reads
    // back which one.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 8);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
};

}  // namespace

TEST_F(PelixServer, BothProgrammaticIdentifiersNameOneClassAndUnregisterRemovesThem) {
  for (const char16_t* name : {u"Pelix.DSE", u"Pelix.DSE.1"}) {
    platform::com::CLSID clsid{};
    EXPECT_EQ(platform::com::CLSIDFromProgID(name, &clsid), platform::com::S_OK);
    EXPECT_EQ(clsid, CLSID_DSE);
  }
  EXPECT_TRUE(Create<IAdap>(u"Pelix.Adap.1"));
  // After "/u" unregisters the server, neither identifier resolves any more.
  EXPECT_EQ(RunRegsvr32({"/s", "/u", build_paths::kPelix}), 0);
  platform::com::CLSID clsid{};
  EXPECT_NE(platform::com::CLSIDFromProgID(u"Pelix.DSE", &clsid), platform::com::S_OK);
  EXPECT_NE(platform::com::CLSIDFromProgID(u"Pelix.Adap", &clsid), platform::com::S_OK);
}

TEST_F(PelixServer, NewSearchObjectSettings) {
  auto dse = Create<IDSE>(u"Pelix.DSE");
  ASSERT_TRUE(dse);
  // Both presets differ from VARIANT_TRUE, VARIANT_FALSE and 0, so each check passes only if the
  // getter actually wrote its value.
  VARIANT_BOOL flag = 1;
  uint32_t number = 7;
  dse->get_ADS_AutoMode(&flag);
  EXPECT_EQ(flag, platform::com::VARIANT_FALSE);
  dse->get_ADS_DefaultOnly(&flag);
  EXPECT_EQ(flag, platform::com::VARIANT_TRUE);
  dse->get_ADS_DiscoverDHCP(&flag);
  EXPECT_EQ(flag, platform::com::VARIANT_FALSE);
  dse->get_ADS_WriteLog(&flag);
  EXPECT_EQ(flag, platform::com::VARIANT_FALSE);
  dse->get_ADS_TimeOutPortScan(&number);
  EXPECT_EQ(number, 0u);
  // The put must round-trip through the matching get.
  dse->put_ADS_TimeOutSnifferArp(2500);
  dse->get_ADS_TimeOutSnifferArp(&number);
  EXPECT_EQ(number, 2500u);

  // The searches themselves run only inside test network namespaces (tests/Libraries/Pelix/search).
  // With no search run, the node cursor stands at the end at once.
  platform::com::Bstr ip, mac, iface;
  EXPECT_EQ(dse->ADS_FirstNode(ip.Out(), mac.Out(), iface.Out()), platform::com::S_OK);
  dse->get_ADS_EOF_Node(&flag);
  EXPECT_EQ(flag, platform::com::VARIANT_TRUE);
}

TEST_F(PelixServer, PortCheckLateBoundByDispidAndOverlongAddressRefused) {
  auto dse = Create<IDSE>(u"Pelix.DSE");
  ASSERT_TRUE(dse);
  // The name goes in writable arrays because GetIDsOfNames takes char16_t**.
  char16_t name[] = u"ADS_CheckPort";
  char16_t* names[] = {name};
  platform::com::DISPID id = 0;
  ASSERT_EQ(dse->GetIDsOfNames(platform::com::IID_NULL, names, 1,
                               platform::com::LOCALE_USER_DEFAULT, &id),
            platform::com::S_OK);
  EXPECT_EQ(id, 0x15);

  Listener listener;
  platform::com::Bstr address(u"127.0.0.1");
  VARIANT_BOOL status = 0;
  // Invoke takes its arguments in reverse order. args[3] is the address, [2] the port, [1] the
  // 4000 time-out, and [0] the by-reference result, the same order as the direct ADS_CheckPort
  // call below.
  platform::com::VARIANT args[4];
  for (auto& a : args) platform::com::VariantInit(&a);
  args[3].vt = platform::com::VT_BSTR;
  // The VARIANT only borrows the string. The args are never cleared, so only address frees it.
  args[3].bstrVal = address.get();
  args[2].vt = platform::com::VT_UI4;
  args[2].ulVal = listener.port;
  args[1].vt = platform::com::VT_UI4;
  args[1].ulVal = 4000;
  args[0].vt = platform::com::VT_BOOL | platform::com::VT_BYREF;
  args[0].byref = &status;
  // The four fields are the arguments, no named-argument ids, 4 arguments and 0 named ones.
  platform::com::DISPPARAMS params{args, nullptr, 4, 0};
  EXPECT_EQ(dse->Invoke(id, platform::com::IID_NULL, platform::com::LOCALE_USER_DEFAULT,
                        platform::com::DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            platform::com::S_OK);
  EXPECT_EQ(status, platform::com::VARIANT_TRUE);

  // 20 characters: refused, never cut to an address that exists.
  platform::com::Bstr tooLong(u"127.0.0.1.0000000001");
  // Preset to TRUE so that a FALSE answer shows the member wrote it.
  status = platform::com::VARIANT_TRUE;
  EXPECT_EQ(dse->ADS_CheckPort(tooLong.get(), listener.port, 1000, &status), platform::com::S_OK);
  EXPECT_EQ(status, platform::com::VARIANT_FALSE);
}

TEST_F(PelixServer, ProgressReachesEveryAdvisedSink) {
  auto dse = Create<IDSE>(u"Pelix.DSE");
  ASSERT_TRUE(dse);
  int fired = 0;
  auto* sink = platform::com::DispatchSink::Create<platform::com::DispatchSink>(DIID__IDSEEvents);
  sink->On(DISPID_Progress, [&] { ++fired; });
  {
    // Ending this scope unadvises the sink, so only the two triggers inside it are counted and
    // fired ends at 2.
    platform::com::EventConnection connection;
    ASSERT_EQ(connection.Connect(dse.get(), DIID__IDSEEvents, sink->Identity()),
              platform::com::S_OK);
    dse->TriggerProgress();
    dse->TriggerProgress();
  }
  dse->TriggerProgress();  // unadvised
  EXPECT_EQ(fired, 2);
  sink->Release();
}

TEST_F(PelixServer, AdapterListNeverShowsLoopbackAndHasNoNames) {
  TempHostDir host;
  auto adap = Create<IAdap>(u"Pelix.Adap");
  ASSERT_TRUE(adap);
  adap->ADAP_First();
  VARIANT_BOOL eof = 0;
  // The list is read as ADAP_First, then one EOF query each round after ADAP_Next.
  for (adap->get_ADAP_EOF(&eof); !eof; adap->ADAP_Next(), adap->get_ADAP_EOF(&eof)) {
    platform::com::Bstr id, name;
    adap->get_ADAP_PnPDeviceID(id.Out());
    adap->get_ADAP_Name(name.Out());
    EXPECT_EQ(id.Utf8().find("IF_lo&"), std::string::npos);
    EXPECT_EQ(name.Utf8(), "");
  }
}

// The same server inside the network lab's PC namespace: ping, the dial-up check and the two
// rollback members over a journal with an address the PC was given.
TEST_F(PelixServer, RollbackPingAndDialUpInsideTheLab) {
  NETLAB_REQUIRE_LAB();
  pelix::test::PelixLab env;
  ASSERT_EQ(RunRegsvr32({"/s", build_paths::kPelix}), 0);  // into the lab's own registry
  // The lambda runs inside the PC namespace and brackets its own component use with CoInitialize
  // and CoUninitialize.
  EXPECT_TRUE(env.lab.InPc([&] {
    platform::com::CoInitialize(nullptr);
    {
      auto dse = Create<IDSE>(u"Pelix.DSE");
      ASSERT_TRUE(dse);
      VARIANT_BOOL answered = 0;
      platform::com::Bstr device(u"192.168.1.1");
      dse->LIB_Ping(device.get(), 1500, &answered);
      EXPECT_EQ(answered, platform::com::VARIANT_TRUE);
      uint32_t kind = 9;
      // The capture swallows whatever LIB_CheckPPP prints; kind is preset to 9 so that 0 shows it
      // was written.
      testing::internal::CaptureStdout();
      dse->LIB_CheckPPP(&kind);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(kind, 0u);

      // An address the search added, journalled as it does.
      auto& net = SystemPcNetwork();
      CNetIfaceList list;
      list.RefreshInterfaces(net);
      // The PC namespace is expected to show exactly one interface.
      ASSERT_EQ(list.Items().size(), 1u);
      CRollback journal(net);
      ASSERT_TRUE(list.Items()[0].AddAddress(net, journal, Ipv4Address::ParseLenient("10.9.8.7"),
                                             Ipv4Address::ParseLenient("255.255.255.0")));

      // ADS_Rollback must remove the address but keep rback.ini; ADS_RollbackRes then reports TRUE
      // and deletes the file.
      dse->ADS_Rollback(platform::com::VARIANT_FALSE);
      EXPECT_FALSE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("10.9.8.7")))
          << env.host.Read("rback.ini") << env.host.Read("logads.txt");
      EXPECT_TRUE(std::filesystem::exists(env.host.File("rback.ini")));
      VARIANT_BOOL result = 0;
      dse->ADS_RollbackRes(platform::com::VARIANT_FALSE, &result);
      EXPECT_EQ(result, platform::com::VARIANT_TRUE);
      EXPECT_FALSE(std::filesystem::exists(env.host.File("rback.ini")));
    }
    platform::com::CoUninitialize();
  }));
}

// The adapter members journal what they switch before switching it: a wizard killed after it
// switched pc0 off through Adap and pc1 on through the search object leaves a journal from which
// the next rollback brings both back as they were.
TEST_F(PelixServer, AdaptersSwitchedByTheMembersComeBackAfterAKill) {
  NETLAB_REQUIRE_LAB();
  pelix::test::PelixLab env;
  ASSERT_EQ(RunRegsvr32({"/s", build_paths::kPelix}), 0);  // into the lab's own registry
  // Adds a veth pair in the PC namespace so that pc1 exists next to pc0.
  env.lab.IpInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  // This marker file, written just before the kill, proves the lambda got that far; the kill makes
  // InPc report false.
  const std::string reached = env.host.File("switched");
  EXPECT_FALSE(env.lab.InPc([&] {
    platform::com::CoInitialize(nullptr);
    auto adap = Create<IAdap>(u"Pelix.Adap");
    auto dse = Create<IDSE>(u"Pelix.DSE");
    // Each early return leaves no marker, which the ASSERT after the lambda catches.
    if (!adap || !dse) return;
    VARIANT_BOOL eof = 0;
    for (adap->ADAP_First(), adap->get_ADAP_EOF(&eof); !eof;
         adap->ADAP_Next(), adap->get_ADAP_EOF(&eof)) {
      platform::com::Bstr id;
      adap->get_ADAP_PnPDeviceID(id.Out());
      if (id.Utf8() == "ROOT\\IF_pc0&") break;
    }
    // eof being set here means pc0 was not found in the list.
    if (eof) return;
    // Adap disables pc0, where its cursor stopped, and the search object switches pc1 on with
    // TRUE.
    adap->ADAP_Disable();
    platform::com::Bstr pc1(u"ROOT\\IF_pc1&");
    dse->LIB_DisableEnableConnection(pc1.get(), platform::com::VARIANT_TRUE);
    std::ofstream(reached) << "pc0 off, pc1 on\n";
    // SIGKILL runs no destructors and no CoUninitialize.
    raise(SIGKILL);  // no clean end: nothing but the journal is left
  }));
  ASSERT_TRUE(std::filesystem::exists(reached)) << env.host.Read("logads.txt");
  const std::string journal = env.host.Read("rback.ini");
  EXPECT_NE(journal.find("ROOT\\IF_pc0&"), std::string::npos) << journal;
  EXPECT_NE(journal.find("ROOT\\IF_pc1&"), std::string::npos) << journal;

  // The second run finds the links as the kill left them; one rollback must bring pc0 back up,
  // take pc1 down, and make the PC's address local again.
  NETLAB_EXPECT_OK(env.lab.InPc([&] {
    EXPECT_FALSE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("pc1"));
    platform::com::CoInitialize(nullptr);
    {
      auto dse = Create<IDSE>(u"Pelix.DSE");
      ASSERT_TRUE(dse);
      dse->ADS_Rollback(platform::com::VARIANT_FALSE);
    }
    platform::com::CoUninitialize();
    EXPECT_TRUE(LinkUp("pc0")) << env.host.Read("logads.txt");
    EXPECT_FALSE(LinkUp("pc1"));
    EXPECT_TRUE(
        CNetIface::IsLocalAddress(SystemPcNetwork(), Ipv4Address::ParseLenient("192.168.1.2")));
  }));
}
