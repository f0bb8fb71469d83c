// Where the SIP adapter answers after its reset: the DHCP marker of its network settings, the
// lease offered first and taken where the PC's network serves one, the fixed address it gets back
// with its line or the reason it stays at the factory address, and the registry's record of a DHCP
// address with its time.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/sipadapter/AdapterAddress.h"
#include "Platform/win/Registry.h"

namespace {

// TakesDhcp matches the exact marker "DHCP   ---Enabled" with three blanks, so one blank,
// "Disabled" or empty text all give false.
TEST(AdapterNetworkShow, TellsDhcpByItsEnabledMarker) {
  EXPECT_TRUE(sipadapter::TakesDhcp("IP  ---192.168.1.10\r\nDHCP   ---Enabled\r\n"));
  EXPECT_FALSE(sipadapter::TakesDhcp("IP  ---10.0.0.7\r\nDHCP   ---Disabled\r\n"));
  // The marker is the adapter's own spelling, blanks included.
  EXPECT_FALSE(sipadapter::TakesDhcp("DHCP ---Enabled"));
  EXPECT_FALSE(sipadapter::TakesDhcp(""));
}

// The first argument says whether DHCP is on. An adapter with a fixed address other than the
// factory one is not offered a lease first.
TEST(AdapterLease, IsOfferedFirstToADhcpAdapterOrOneAtTheFactoryAddress) {
  EXPECT_TRUE(sipadapter::LeaseFirst(true, "10.0.0.7"));
  EXPECT_TRUE(sipadapter::LeaseFirst(false, sipadapter::kFactoryAddress));
  EXPECT_FALSE(sipadapter::LeaseFirst(false, "10.0.0.7"));
}

// unused is what the free-address callback returns, and line is the command that sets the address.
// why is non-empty when the adapter stays at the factory address for a reason. A PC without a
// gateway, or on the factory network, stays at the factory address without giving a reason. A
// free-address answer that is not a bare address is refused and never put into the line. An empty
// mask fails before the callback is asked.
TEST(AdapterFixedAddress, IsGivenBackInThePcsNetworkOrLeftAtTheFactoryAddress) {
  const std::string factory = sipadapter::kFactoryAddress;
  struct Case {
    const char* name;
    std::string gateway, address, mask;
    std::optional<std::string> unused;
    std::string result;
    std::optional<std::string> line;
    bool why;
    bool unusedAsked;
  };
  for (const Case& c : {
           Case{"the PC's network is the factory one", "192.168.1.1", "10.0.0.7", "255.255.255.0",
                std::nullopt, factory, std::nullopt, false, false},
           Case{"the PC has no gateway", "0.0.0.0", "10.0.0.7", "255.255.255.0", std::nullopt,
                factory, std::nullopt, false, false},
           Case{"its own fixed address", "10.0.0.1", "10.0.0.7", "255.255.255.0", "10.0.0.50",
                "10.0.0.7", "config network ip -addr 10.0.0.7 _mask 255.255.255.0", false, false},
           Case{"a free one for an adapter at the factory address", "10.0.0.1", factory,
                "255.255.255.0", "10.0.0.50", "10.0.0.50",
                "config network ip -addr 10.0.0.50 _mask 255.255.255.0", false, true},
           Case{"no free one", "10.0.0.1", factory, "255.255.255.0", std::nullopt, factory,
                std::nullopt, true, true},
           Case{"a free one that is no address", "10.0.0.1", factory, "255.255.255.0",
                "10.0.0.50 _mask 0.0.0.0", factory, std::nullopt, true, true},
           Case{"a mask that is none", "10.0.0.1", "10.0.0.7", "", std::nullopt, factory,
                std::nullopt, true, false},
       }) {
    // Records whether FixedAfterReset consulted the free-address callback, which it does only for
    // an adapter at the factory address.
    bool asked = false;
    const sipadapter::FixedAddress fixed =
        sipadapter::FixedAfterReset(c.gateway, c.address, c.mask, [&] {
          asked = true;
          return c.unused;
        });
    EXPECT_EQ(fixed.address, c.result) << c.name;
    EXPECT_EQ(fixed.line, c.line) << c.name;
    EXPECT_EQ(!fixed.why.empty(), c.why) << c.name << ": " << fixed.why;
    EXPECT_EQ(asked, c.unusedAsked) << c.name;
  }
}

TEST(AdapterAfterReset, TakesALeaseWhereTheNetworkServesOneElseItsFixedAddress) {
  const std::string factory = sipadapter::kFactoryAddress;
  const std::string setLine = "config network ip -addr 10.0.0.7 _mask 255.255.255.0";
  // served is what leaseServed reports and seen is the address switchToDhcp finds. settled says
  // whether the fixed-address callback ran, and logged counts the log lines.
  struct Case {
    const char* name;
    bool dhcpOn;
    std::string address;
    bool served;
    std::optional<std::string> seen;
    // What the rule gives, and what it asked or did on the way.
    std::string result;
    bool leased;
    std::optional<std::string> line;
    bool leaseAsked, switched, settled;
    std::size_t logged;
  };
  // A lease is asked for only when LeaseFirst holds. The switch is tried only on a served network,
  // and an adapter not seen after the switch gives an empty address and one log line. An unserved
  // network or a fixed adapter falls back to the fixed address with its set line and calls the
  // settle callback.
  for (const Case& c : {
           Case{"a DHCP adapter on a served network", true, "10.0.0.7", true, "10.0.0.20",
                "10.0.0.20", true, std::nullopt, true, true, false, 0},
           Case{"one at the factory address on a served network", false, factory, true, "10.0.0.20",
                "10.0.0.20", true, std::nullopt, true, true, false, 0},
           Case{"a DHCP adapter not seen again", true, "10.0.0.7", true, std::nullopt, "", false,
                std::nullopt, true, true, false, 1},
           Case{"a DHCP adapter on a network no server serves", true, "10.0.0.7", false,
                std::nullopt, "10.0.0.7", false, setLine, true, false, true, 0},
           Case{"a fixed adapter is offered no lease", false, "10.0.0.7", true, "10.0.0.20",
                "10.0.0.7", false, setLine, false, false, true, 0},
       }) {
    bool leaseAsked = false, switched = false, settled = false;
    std::vector<std::string> log;
    const sipadapter::PcSide pc{
        .leaseServed =
            [&] {
              leaseAsked = true;
              return c.served;
            },
        .switchToDhcp =
            [&] {
              switched = true;
              return c.seen;
            },
        .unusedAddress = [](const std::string&, const std::string&) { return std::nullopt; }};
    const sipadapter::AfterReset after = sipadapter::AddressAfterReset(
        c.dhcpOn, "10.0.0.1", c.address, "255.255.255.0", pc, [&] { settled = true; },
        [&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(after.address, c.result) << c.name;
    EXPECT_EQ(after.leased, c.leased) << c.name;
    EXPECT_EQ(after.line, c.line) << c.name;
    EXPECT_EQ(leaseAsked, c.leaseAsked) << c.name;
    EXPECT_EQ(switched, c.switched) << c.name;
    EXPECT_EQ(settled, c.settled) << c.name;
    EXPECT_EQ(log.size(), c.logged) << c.name;
  }
}

// Day 0 is 1899-12-30, so 1900-01-01 is day 2, and noon adds 0.5, giving 2.5. 2026-12-15 is day
// 46371, and 06:00 adds 0.25.
TEST(AdapterRegistryTime, CountsDaysFromTheEndOf1899WithTheTimeAsFraction) {
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(2026, 12, 15), QTime(6, 0))), 46371.25);
}

TEST(AdapterLeaseRecord, KeepsTheAddressWithItsDayOrLogsWhyNot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path top = dir.path().toStdString();
  // A registry whose folder cannot be made: its parent is a plain file.
  std::ofstream(top / "file") << "x";
  for (const bool writable : {true, false}) {
    platform::win::Registry registry(writable ? top / "registry" : top / "file" / "registry");
    std::vector<std::string> log;
    sipadapter::RememberLease(registry, "10.0.0.7", "02:52:4c:00:00:0a",
                              QDateTime(QDate(2026, 12, 15), QTime(6, 0)),
                              [&](const std::string& line) { log.push_back(line); });
    if (writable) {
      std::string ip, mac;
      double day = 0;
      // RememberLease stores the address, MAC and the RegistryDay of the given time, which are
      // read back here.
      ASSERT_TRUE(RegReadR5300TMVAddress(ip, mac, day, registry));
      EXPECT_EQ(ip, "10.0.0.7");
      EXPECT_EQ(mac, "02:52:4c:00:00:0a");
      EXPECT_DOUBLE_EQ(day, 46371.25);
      EXPECT_TRUE(log.empty());
    } else {
      ASSERT_EQ(log.size(), 1u);
      // rfind with position 0 returning 0 is a starts-with check on the single log line.
      EXPECT_EQ(log[0].rfind("The adapter's address cannot be remembered: ", 0), 0u) << log[0];
    }
  }
}

}  // namespace
