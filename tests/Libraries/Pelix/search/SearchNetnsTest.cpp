// The search server as the wizard uses it, on a real wire: Pelix.DSE and Pelix.Iface created by
// their identifiers inside the lab's PC namespace, the simulated device in the device namespace.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netlab/NetLab.h"

#include "Platform/com/ConnectionPoint.h"
#include "Platform/win/IniFile.h"
#include "tests/BuildPaths.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace pelix;
using namespace pelix::server;
using netlab::LabOptions;
using netlab::NetLab;
using pelix::search::testing::CreateByProgId;
using pelix::search::testing::JournalBytes;
using pelix::search::testing::ReadFile;
using pelix::search::testing::RegisteredServers;
using pelix::search::testing::Text;

namespace {

// The interface identifier the search reports for pc0. It is compared with the node cursor,
// result.ini and the interface inventory.
constexpr const char* kPc0Guid = "{70633000-0000-0000-0000-000000000000}";

// Re-reads the whole file every 50 ms so that text appended by a running process is seen. Returns
// false once limit has passed.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ReadFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The sample router's console with the command that switches it to DHCP.
std::string RouterProfile() {
  return ReadFile(std::string(build_paths::kDevsimProfileDir) + "/r5300.profile") +
         "\n[command config network dhcp]\nreply = OK\n";
}

// The simulated device's console on 192.168.1.1:23; returns once it listens.
void StartConsole(NetLab& lab, const std::string& journal,
                  const std::string& profileText = RouterProfile()) {
  // The journal file collects what the console receives. If "listening on" never appears, the
  // assertion prints the log and returns from this helper only, and the calling test goes on.
  const std::string profile = lab.WorkDirectory() + "/device.profile";
  std::ofstream(profile) << profileText;
  const std::string log = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile", profile,
                     "--journal", journal},
                    {}, log);
  ASSERT_TRUE(WaitForText(log, "devsim: listening on", std::chrono::seconds(10))) << ReadFile(log);
}

// One node as the search's node cursor returns it, converted to text.
struct Node {
  std::string ip, mac, iface;
};

// Runs one search of 192.168.1.0/24 as the wizard configures it and reads the nodes back.
uint32_t Search(bool portFilter, std::vector<Node>& nodes, int* progress = nullptr,
                uint32_t dhcpTimeOut = 1000) {
  // CoInitialize is matched by CoUninitialize at the end. The inner block releases the DSE object,
  // the sink connection and the cursor strings first. code stays 99 if ADS_Execute2 never writes
  // it.
  platform::com::CoInitialize(nullptr);
  uint32_t code = 99;
  {
    auto dse = CreateByProgId<IDSE>(u"Pelix.DSE");
    EXPECT_TRUE(dse);
    if (!dse) return code;
    // The sink counts Progress events fired during ADS_Execute2. The count reaches the caller
    // through progress only when a pointer is given.
    auto* sink = platform::com::DispatchSink::Create<platform::com::DispatchSink>(DIID__IDSEEvents);
    int fired = 0;
    sink->On(DISPID_Progress, [&] { ++fired; });
    platform::com::EventConnection connection;
    EXPECT_EQ(connection.Connect(dse.get(), DIID__IDSEEvents, sink->Identity()),
              platform::com::S_OK);

    dse->ADS_ClearAddressesList();
    dse->ADS_AddDefaultAddress(platform::com::Bstr(u"192.168.1.1").get(),
                               platform::com::Bstr(u"255.255.255.0").get());
    dse->put_ADS_AutoMode(platform::com::VARIANT_FALSE);
    dse->put_ADS_WriteLog(platform::com::VARIANT_TRUE);
    dse->put_ADS_FilterOrvek(platform::com::VARIANT_TRUE);
    dse->put_ADS_PortFilter(portFilter ? platform::com::VARIANT_TRUE
                                       : platform::com::VARIANT_FALSE);
    dse->put_ADS_TimeOutPortScan(2000);
    dse->put_ADS_TimeOutSnifferArp(1000);
    dse->put_ADS_TimeOutSnifferDhcpDiscover(dhcpTimeOut);
    dse->put_ADS_SleepAfterScanBeforeFilter(100);
    EXPECT_EQ(dse->ADS_Execute2(&code), platform::com::S_OK);

    platform::com::Bstr ip, mac, iface;
    VARIANT_BOOL eof = platform::com::VARIANT_TRUE;
    // Each step first moves the cursor, then reads the EOF flag. The node fetched by the move that
    // lands past the end is therefore never pushed.
    for (dse->ADS_FirstNode(ip.Out(), mac.Out(), iface.Out()), dse->get_ADS_EOF_Node(&eof); !eof;
         dse->ADS_NextNode(ip.Out(), mac.Out(), iface.Out()), dse->get_ADS_EOF_Node(&eof))
      nodes.push_back({Text(ip), Text(mac), Text(iface)});
    // The connection is dropped before the sink is released, and both happen before the DSE object
    // leaves the block.
    connection.Disconnect();
    sink->Release();
    if (progress) *progress = fired;
  }
  platform::com::CoUninitialize();
  return code;
}

// Each test registers its own servers and fails at once if registration fails. The servers' host
// files result.ini, rback.ini and logads.txt are what the tests inspect afterwards.
class SearchInRig : public ::testing::Test {
 protected:
  void SetUp() override {
    NETLAB_REQUIRE_LAB();
    servers_ = std::make_unique<RegisteredServers>();
    ASSERT_TRUE(servers_->Registered());
  }
  std::string ErrCode() const {
    return platform::win::IniFile(servers_->HostFile("result.ini"))
        .ReadString("ERROR", "ERRCODE", "<none>");
  }
  std::unique_ptr<RegisteredServers> servers_;
};

// The console on port 23 is up, so the device passes the port filter. It is the only node, on pc0,
// and at least six progress events fire.
TEST_F(SearchInRig, DeviceFoundThroughArpAndItsOpenTelnetPort) {
  NetLab lab;
  StartConsole(lab, lab.WorkDirectory() + "/journal.txt");
  EXPECT_TRUE(lab.InPc([] {
    std::vector<Node> nodes;
    int progress = 0;
    EXPECT_EQ(Search(true, nodes, &progress), 0u);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].ip, "192.168.1.1");
    EXPECT_EQ(nodes[0].mac, "02:52:4C:00:00:01");
    EXPECT_EQ(nodes[0].iface, kPc0Guid);
    EXPECT_GE(progress, 6);
  }));
  EXPECT_EQ(ErrCode(), "0");
  platform::win::IniFile result(servers_->HostFile("result.ini"));
  EXPECT_EQ(result.ReadString("PARAMS", "IP_0", ""), "192.168.1.1");
  EXPECT_EQ(result.ReadString("IFACE_0", "GUID", ""), kPc0Guid);
  EXPECT_NE(servers_->Read("logads.txt").find("ADS_OK"), std::string::npos);
}

// No console is started, so port 23 stays closed. Without the filter the device is found by ARP
// with code 0. With the filter it is dropped, code 1 comes back and the log reports it not
// present.
TEST_F(SearchInRig, DeviceWithoutConsoleIsFoundByArpAloneAndDroppedByThePortFilter) {
  NetLab lab;
  EXPECT_TRUE(lab.InPc([] {
    std::vector<Node> nodes;
    EXPECT_EQ(Search(false, nodes), 0u);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].ip, "192.168.1.1");
    nodes.clear();
    EXPECT_EQ(Search(true, nodes), 1u);
    EXPECT_TRUE(nodes.empty());
  }));
  EXPECT_NE(servers_->Read("logads.txt").find("nADS_NOT_PRESENT"), std::string::npos);
}

// Each case builds its own lab and expects no nodes. The code is checked three ways: returned,
// stored as ERRCODE, and logged alongside the named status. The empty network gives 1 and the
// pulled cable gives 4.
TEST_F(SearchInRig, EmptyNetworkAndPulledCable) {
  const struct {
    const char* name;
    LabOptions options;
    uint32_t code;
    const char* logged;
  } cases[] = {
      {"empty network",
       [] {
         LabOptions o;
         o.deviceAddress = "";
         return o;
       }(),
       1, "ADS_NOT_PRESENT"},
      {"cable pulled",
       [] {
         LabOptions o;
         o.deviceLinkUp = false;
         return o;
       }(),
       4, "ADS_CABLE_NOT_CONNECTED/ADS_IFACE_ERROR"},
  };
  for (const auto& c : cases) {
    NetLab lab(c.options);
    const uint32_t expected = c.code;
    EXPECT_TRUE(lab.InPc([expected] {
      std::vector<Node> nodes;
      EXPECT_EQ(Search(false, nodes), expected);
      EXPECT_TRUE(nodes.empty());
    })) << c.name;
    EXPECT_EQ(ErrCode(), std::to_string(c.code)) << c.name;
    EXPECT_NE(servers_->Read("logads.txt").find(c.logged), std::string::npos) << c.name;
  }
}

// A bridge with a port that has its carrier is no cable: with pc0's cable pulled the search
// reports the pulled cable, and neither it nor the full rollback that follows touches the bridge.
TEST_F(SearchInRig, BridgeIsNoCableAndTheFullRollbackLeavesItAlone) {
  LabOptions options;
  options.deviceLinkUp = false;
  NetLab lab(options);
  lab.IpInPc({"link", "add", "br0", "type", "bridge"});
  lab.IpInPc({"link", "add", "brp0", "type", "veth", "peer", "name", "brp0peer"});
  lab.IpInPc({"link", "set", "brp0", "master", "br0"});
  for (const char* name : {"br0", "brp0", "brp0peer"}) lab.IpInPc({"link", "set", name, "up"});
  lab.IpInPc({"address", "add", "10.77.0.1/24", "dev", "br0"});
  EXPECT_TRUE(lab.InPc([] {
    std::vector<Node> nodes;
    EXPECT_EQ(Search(false, nodes), 4u);
    platform::com::CoInitialize(nullptr);
    {
      auto dse = CreateByProgId<IDSE>(u"Pelix.DSE");
      ASSERT_TRUE(dse);
      VARIANT_BOOL rolledBack = platform::com::VARIANT_FALSE;
      // Passing VARIANT_TRUE asks ADS_RollbackRes for the full rollback, and rolledBack must come
      // back true.
      EXPECT_EQ(dse->ADS_RollbackRes(platform::com::VARIANT_TRUE, &rolledBack),
                platform::com::S_OK);
      EXPECT_EQ(rolledBack, platform::com::VARIANT_TRUE);
    }
    platform::com::CoUninitialize();
  }));
  EXPECT_EQ(ErrCode(), "4");
  const std::string log = servers_->Read("logads.txt");
  // Neither the bridge nor its port may appear in the search log, and afterwards br0 must still be
  // UP with its address.
  EXPECT_EQ(log.find("br0"), std::string::npos) << log;
  EXPECT_EQ(log.find("brp0"), std::string::npos) << log;
  const std::string bridge = lab.IpInPc({"-4", "address", "show", "dev", "br0"});
  EXPECT_NE(bridge.find(",UP,"), std::string::npos) << bridge;
  EXPECT_NE(bridge.find("10.77.0.1/24"), std::string::npos) << bridge;
}

// A PC straight out of the box: its interface has no address at all. The search gives it a
// temporary one in the device's network and finds the device there.
TEST_F(SearchInRig, PcWithoutAnyAddressFindsTheDevice) {
  LabOptions options;
  options.pcAddress.clear();
  NetLab lab(options);
  EXPECT_TRUE(lab.InPc([] {
    std::vector<Node> nodes;
    EXPECT_EQ(Search(false, nodes), 0u);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].ip, "192.168.1.1");
  }));
  EXPECT_NE(lab.IpInPc({"-4", "addr", "show", "dev", "pc0"}).find("192.168.1.60/24"),
            std::string::npos);
  EXPECT_EQ(servers_->Read("logads.txt").find("canceled! Orvek IP present!"), std::string::npos);
}

TEST_F(SearchInRig, DeviceAnsweringDhcpIsFoundThroughItsOffer) {
  // The PC has no address in the device's network; only the DHCP offer tells the search of it.
  LabOptions options;
  options.pcAddress = "10.9.9.2/24";
  NetLab lab(options);
  lab.StartDhcpServer();
  EXPECT_TRUE(lab.InPc([] {
    platform::com::CoInitialize(nullptr);
    {
      auto iface = CreateByProgId<IIface>(u"Pelix.Iface");
      ASSERT_TRUE(iface);
      iface->IFACE_First();
      platform::com::Bstr name;
      iface->get_IFACE_Name(name.Out());
      ASSERT_EQ(Text(name), "pc0");
      iface->NET_Init();
      iface->put_NET_TimeOutSnifferDhcpDiscover(
          3500);  // udhcpd checks the address by ARP before it offers
      iface->NET_AddAddressesDHCP();
      iface->NET_First();
      VARIANT_BOOL eof = platform::com::VARIANT_TRUE;
      iface->get_NET_EOF(&eof);
      ASSERT_FALSE(eof);
      platform::com::Bstr network;
      uint32_t origin = 0;
      iface->get_NET_IP(network.Out());
      iface->get_NET_TYPE(&origin);
      EXPECT_EQ(Text(network), "192.168.1.0");
      EXPECT_EQ(origin, 3u);
    }
    platform::com::CoUninitialize();

    std::vector<Node> nodes;
    // The longer DHCP sniffer timeout is passed on to the full search, so the offer arrives in
    // time there too.
    EXPECT_EQ(Search(false, nodes, nullptr, 3500), 0u);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0].ip, "192.168.1.1");
  }));
  // The search gave the PC a temporary address in the offered network, journalled for the rollback.
  EXPECT_NE(lab.IpInPc({"-4", "addr", "show", "dev", "pc0"}).find("192.168.1.60/24"),
            std::string::npos);
  // Exactly one temporary address is recorded under NTEContext in rback.ini for the rollback.
  EXPECT_EQ(
      platform::win::IniFile(servers_->HostFile("rback.ini")).ReadString("NTEContext", "COUNT", ""),
      "1");
}

TEST_F(SearchInRig, InterfaceInventoryListsThePcInterface) {
  NetLab lab;
  EXPECT_TRUE(lab.InPc([] {
    platform::com::CoInitialize(nullptr);
    {
      auto iface = CreateByProgId<IIface>(u"Pelix.Iface");
      ASSERT_TRUE(iface);
      iface->IFACE_First();
      VARIANT_BOOL eof = platform::com::VARIANT_TRUE;
      iface->get_IFACE_EOF(&eof);
      ASSERT_FALSE(eof);
      platform::com::Bstr id, name, ip, mask;
      uint32_t status = 0, media = 0;
      iface->get_IFACE_InterfaceID(id.Out());
      iface->get_IFACE_Name(name.Out());
      iface->get_IFACE_OperStatus(&status);
      iface->get_IFACE_MediaSubType(&media);
      iface->ADDRESS_First();
      iface->get_ADDRESS_IP(ip.Out());
      iface->get_ADDRESS_Mask(mask.Out());
      EXPECT_EQ(Text(id), kPc0Guid);
      EXPECT_EQ(Text(name), "pc0");
      EXPECT_EQ(status, 5u);
      EXPECT_EQ(media, 1u);
      EXPECT_EQ(Text(ip), "192.168.1.2");
      EXPECT_EQ(Text(mask), "255.255.255.0");
      iface->IFACE_Next();
      iface->get_IFACE_EOF(&eof);
      EXPECT_TRUE(eof);
      iface->get_IFACE_Name(name.Out());
      EXPECT_EQ(Text(name), "pc0");  // past the end the last interface stays

      VARIANT_BOOL open = platform::com::VARIANT_TRUE;
      // No console is started in this lab, so port 23 on the device is expected closed within the
      // 1000 timeout.
      iface->NET_FUNC_CheckPort(platform::com::Bstr(u"192.168.1.1").get(), 23, 1000, &open);
      EXPECT_FALSE(open);
    }
    platform::com::CoUninitialize();
  }));
}

// Runs udhcpc for dev0 in the device namespace once the console journal shows the command, as
// the device would after "config network dhcp"; its script takes the lease and announces it.
class DeviceDhcpClient {
 public:
  // The udhcpc script, on "bound" or "renew", replaces dev0's addresses with the leased one, using
  // mask 24 when none is given. It then sends three unsolicited ARP announcements so the PC learns
  // the new address.
  DeviceDhcpClient(NetLab& lab, std::string journal) : rig_(lab), journal_(std::move(journal)) {
    script_ = lab.WorkDirectory() + "/device-dhcp.sh";
    std::ofstream(script_) << "#!/bin/sh\n"
                              "case \"$1\" in bound|renew)\n"
                              "  ip addr flush dev \"$interface\"\n"
                              "  ip addr add \"$ip/${mask:-24}\" dev \"$interface\"\n"
                              "  busybox arping -U -c 3 -I \"$interface\" \"$ip\" >/dev/null 2>&1\n"
                              "esac\n"
                              "exit 0\n";
    // udhcpc runs the script directly, so the file must be executable.
    chmod(script_.c_str(), 0700);
    // The thread waits up to 30 seconds for the command in the journal and gives up silently
    // otherwise. udhcpc then stays in the foreground, quits once it has a lease, exits if none
    // comes, and sends at most five discovers.
    thread_ = std::thread([this] {
      if (!WaitForText(journal_, "config network dhcp", std::chrono::seconds(30))) return;
      rig_.RunInDevice(
          {"busybox", "udhcpc", "-f", "-q", "-n", "-t", "5", "-i", "dev0", "-s", script_},
          std::chrono::seconds(30));
    });
  }
  // Joining here means the scope that owns the client blocks until the thread is done. This also
  // keeps this, which the thread uses, alive for as long as the thread runs.
  ~DeviceDhcpClient() { thread_.join(); }

 private:
  NetLab& rig_;
  std::string journal_;
  std::string script_;
  std::thread thread_;
};

// A DHCP server on the PC's side of the wire, for the device to take its new address from.
void StartPcDhcpServer(NetLab& lab) {
  const std::string leases = lab.WorkDirectory() + "/pc-udhcpd.leases";
  std::ofstream(leases).flush();
  const std::string config = lab.WorkDirectory() + "/pc-udhcpd.conf";
  std::ofstream(config) << "interface pc0\nstart 192.168.1.100\nend 192.168.1.150\nlease_file "
                        << leases << "\npidfile " << lab.WorkDirectory()
                        << "/pc-udhcpd.pid\noption subnet 255.255.255.0\n";
  lab.StartInPc({"busybox", "udhcpd", "-f", config}, {}, lab.WorkDirectory() + "/pc-udhcpd.log");
}

uint32_t SwitchToDhcp(const std::string& password, std::string& newIp, uint32_t timeOutSeconds = 15,
                      const std::string& login = "admin") {
  platform::com::CoInitialize(nullptr);
  VARIANT_BOOL ok = platform::com::VARIANT_TRUE;
  {
    auto iface = CreateByProgId<IIface>(u"Pelix.Iface");
    EXPECT_TRUE(iface);
    if (!iface) return 2;
    iface->IFACE_First();
    platform::com::Bstr learnt;
    // Credentials are converted from UTF-8 so the console receives the bytes the user typed.
    platform::com::Bstr pass = platform::com::Bstr::FromUtf8(password);
    iface->IFACE_R5300TMV_SetDhcpOn_GetNewIP(
        platform::com::Bstr(u"02:52:4C:00:00:01").get(), platform::com::Bstr(u"192.168.1.1").get(),
        platform::com::Bstr::FromUtf8(login).get(), pass.get(), timeOutSeconds, learnt.Out(), &ok);
    newIp = Text(learnt);
  }
  platform::com::CoUninitialize();
  return ok ? 1 : 0;
}

TEST_F(SearchInRig, SwitchToDhcpMovesTheDeviceToTheLeasedAddress) {
  NetLab lab;
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  StartConsole(lab, journal);
  StartPcDhcpServer(lab);
  const std::string answer = lab.WorkDirectory() + "/new-ip.txt";
  {
    // The client's block ends after InPc, so the udhcpc thread is joined before the answer file is
    // read.
    DeviceDhcpClient client(lab, journal);
    EXPECT_TRUE(lab.InPc(
        [answer] {
          std::string newIp;
          EXPECT_EQ(SwitchToDhcp("6381", newIp), 1u);
          std::ofstream(answer) << newIp;
        },
        std::chrono::seconds(90)));
  }
  const std::string newIp = ReadFile(answer);
  EXPECT_EQ(newIp.rfind("192.168.1.1", 0), 0u) << newIp;  // 192.168.1.100 .. 150
  EXPECT_NE(newIp, "192.168.1.1");
  EXPECT_NE(lab.IpInDevice({"-4", "addr", "show", "dev", "dev0"}).find(newIp + "/24"),
            std::string::npos);
  // JournalBytes shows the carriage return after the login as the text "\r".
  EXPECT_NE(JournalBytes(journal).find("admin\\r"), std::string::npos);
}

TEST_F(SearchInRig, SwitchToDhcpEndsCleanlyOnAWrongPassword) {
  NetLab lab;
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  StartConsole(lab, journal);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(lab.InPc(
      [] {
        std::string newIp;
        EXPECT_EQ(SwitchToDhcp("wrong", newIp), 0u);
        EXPECT_EQ(newIp, "0.0.0.0");
      },
      std::chrono::seconds(90)));
  // A wrong password must end the switch in under 40 seconds, and the DHCP command must never
  // reach the console.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
  EXPECT_EQ(ReadFile(journal).find("config network dhcp"), std::string::npos);
}

// Credentials reach the console as the user typed them (UTF-8); one the telnet object cannot take
// ends the switch before any connection, where the object would log in with its factory
// credentials (which the console of the refused cases accepts).
TEST_F(SearchInRig, SwitchToDhcpSendsCredentialsAsUtf8OrNotAtAll) {
  // "é" takes 2 bytes in UTF-8. 17 + 2 = 19 bytes is a login that fits, while 10 × 2 = 20 does
  // not. A 99-byte password fits, but 98 + 2 = 100 does not.
  const struct {
    const char* name;
    std::string login, password;
    bool fits;
  } cases[] = {
      {"accented password", "admin", "passé", true},
      {"Cyrillic login and password", "админ", "пароль", true},
      {"login of 19 bytes, password of 99", std::string(17, 'l') + "é", std::string(99, 'p'), true},
      {"login of 20 bytes", "éééééééééé", "6381", false},
      {"password of 100 bytes", "admin", std::string(98, 'p') + "é", false},
  };
  for (const auto& c : cases) {
    NetLab lab;
    const std::string journal = lab.WorkDirectory() + "/journal.txt";
    // For refused credentials the console is given admin and 6381, so any login the object tried
    // would succeed and show up in the journal. The check is that no " open " entry appears at
    // all.
    const std::string login = c.fits ? c.login : "admin", password = c.fits ? c.password : "6381";
    StartConsole(lab, journal,
                 "[device]\nlogin-style = login-password\nlogin = " + login +
                     "\npassword = " + password +
                     "\nprompt = \"ras> \"\n[command config network dhcp]\nreply = OK\n");
    EXPECT_TRUE(lab.InPc(
        [&c] {
          std::string newIp;
          // A 1-second timeout keeps each case short, since no DHCP server runs and the switch
          // always ends with 0.
          EXPECT_EQ(SwitchToDhcp(c.password, newIp, 1, c.login),
                    0u);  // nobody gives the device a lease
        },
        std::chrono::seconds(90)))
        << c.name;
    const std::string received = JournalBytes(journal);
    if (c.fits)
      EXPECT_EQ(received, c.login + "\\r" + c.password + "\\rconfig network dhcp\\r") << c.name;
    else
      EXPECT_EQ(ReadFile(journal).find(" open "), std::string::npos) << c.name << "\n"
                                                                     << ReadFile(journal);
  }
}

TEST_F(SearchInRig, SwitchToDhcpGivesUpOnASilentConsole) {
  NetLab lab;
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  StartConsole(lab, journal, "[device]\nlogin-style = silent\ngreeting = R-5300\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(lab.InPc(
      [] {
        std::string newIp;
        EXPECT_EQ(SwitchToDhcp("6381", newIp, 3), 0u);
        EXPECT_EQ(newIp, "0.0.0.0");
      },
      std::chrono::seconds(90)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(SearchInRig, AutomaticModeJournalsTheActiveInterfaceBeforeItSearches) {
  NetLab lab;
  EXPECT_TRUE(lab.InPc(
      [] {
        platform::com::CoInitialize(nullptr);
        {
          auto dse = CreateByProgId<IDSE>(u"Pelix.DSE");
          ASSERT_TRUE(dse);
          dse->ADS_AddDefaultAddress(platform::com::Bstr(u"192.168.1.1").get(),
                                     platform::com::Bstr(u"255.255.255.0").get());
          dse->put_ADS_AutoMode(platform::com::VARIANT_TRUE);
          dse->put_ADS_WriteLog(platform::com::VARIANT_TRUE);
          // A zero wait keeps the automatic search from pausing. The test then expects
          // ADS_AUTO_MODE_DEVICE_SEARCH in the log and pc0 in rback.ini's "ON" section, key "0".
          dse->put_ADS_SleepInDeviceSearchAuto(0);
          uint32_t code = 99;
          dse->ADS_Execute2(&code);
          EXPECT_EQ(code, 0u);
        }
        platform::com::CoUninitialize();
      },
      std::chrono::seconds(90)));
  EXPECT_NE(servers_->Read("logads.txt").find("ADS_AUTO_MODE_DEVICE_SEARCH"), std::string::npos);
  const std::string on =
      platform::win::IniFile(servers_->HostFile("rback.ini")).ReadString("ON", "0", "");
  EXPECT_NE(on.find("IF_pc0&"), std::string::npos) << on;
}

TEST_F(SearchInRig, StorageDeviceSearchReadsTheModelThroughItsCursor) {
  NetLab lab;
  const std::string output = lab.WorkDirectory() + "/responder.log";
  lab.StartInDevice({build_paths::kStorageDeviceResponder, "dev0", "192.168.1.1", "NAS-7", "10"},
                    {}, output);
  ASSERT_TRUE(WaitForText(output, "ready", std::chrono::seconds(10)));
  EXPECT_TRUE(lab.InPc([] {
    platform::com::CoInitialize(nullptr);
    {
      auto dse = CreateByProgId<IDSE>(u"Pelix.DSE");
      ASSERT_TRUE(dse);
      dse->put_ADS_TimeOutSnifferDhcpDiscover(1000);
      EXPECT_EQ(dse->ADS_ExecuteSearchNAS(), platform::com::S_OK);
      platform::com::Bstr ip, mac, iface, comment;
      VARIANT_BOOL eof = platform::com::VARIANT_TRUE;
      // The storage-device cursor returns one node carrying the responder's model as its comment,
      // then reaches EOF.
      dse->ADS_NAS_FirstNode(ip.Out(), mac.Out(), iface.Out(), comment.Out());
      dse->get_ADS_NAS_EOF_Node(&eof);
      ASSERT_FALSE(eof);
      EXPECT_EQ(Text(ip), "192.168.1.1");
      EXPECT_EQ(Text(mac), "02:52:4C:00:00:01");
      EXPECT_EQ(Text(iface), kPc0Guid);
      EXPECT_EQ(Text(comment), "NAS-7");
      dse->ADS_NAS_NextNode(ip.Out(), mac.Out(), iface.Out(), comment.Out());
      dse->get_ADS_NAS_EOF_Node(&eof);
      EXPECT_TRUE(eof);
    }
    platform::com::CoUninitialize();
  }));
}

}  // namespace
