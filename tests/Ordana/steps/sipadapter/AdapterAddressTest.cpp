// Where the SIP adapter answers after its reset: the DHCP marker of its network settings, the
// lease offered first, the fixed address it gets back with its line or the reason it stays at the
// factory address, and the registry's time of a DHCP address.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>
#include <string>

#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/sipadapter/AdapterAddress.h"

namespace {

TEST(AdapterNetworkShow, TellsDhcpByItsEnabledMarker) {
  EXPECT_TRUE(sipadapter::TakesDhcp("IP  ---192.168.1.10\r\nDHCP   ---Enabled\r\n"));
  EXPECT_FALSE(sipadapter::TakesDhcp("IP  ---10.0.0.7\r\nDHCP   ---Disabled\r\n"));
  // The marker is the adapter's own spelling, blanks included.
  EXPECT_FALSE(sipadapter::TakesDhcp("DHCP ---Enabled"));
  EXPECT_FALSE(sipadapter::TakesDhcp(""));
}

TEST(AdapterLease, IsOfferedFirstToADhcpAdapterOrOneAtTheFactoryAddress) {
  EXPECT_TRUE(sipadapter::LeaseFirst(true, "10.0.0.7"));
  EXPECT_TRUE(sipadapter::LeaseFirst(false, sipadapter::kFactoryAddress));
  EXPECT_FALSE(sipadapter::LeaseFirst(false, "10.0.0.7"));
}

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

TEST(AdapterRegistryTime, CountsDaysFromTheEndOf1899WithTheTimeAsFraction) {
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
  EXPECT_DOUBLE_EQ(sipadapter::RegistryDay(QDateTime(QDate(2026, 12, 15), QTime(6, 0))), 46371.25);
}

}  // namespace
