#include "Platform/netcfg/InterfaceIdentity.h"

#include <gtest/gtest.h>

using namespace platform::netcfg;

TEST(InterfaceIdentity, GuidHoldsTheNameBytesInOrderAndReverses) {
  EXPECT_EQ(interfaceGuid("pc0"), "{70633000-0000-0000-0000-000000000000}");
  EXPECT_EQ(interfaceGuid("enp0s31f6"), "{656E7030-7333-3166-3600-000000000000}");
  for (const char* name : {"pc0", "eth10", "wlp3s0", "a-very-long-nam"})
    EXPECT_EQ(interfaceNameFromGuid(interfaceGuid(name)), name) << name;
  EXPECT_EQ(interfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"), "pc0");
  EXPECT_EQ(interfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"),
            interfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"));
}

TEST(InterfaceIdentity, RejectsGuidsThatAreNoInterfaceName) {
  for (const char* bad :
       {"", "pc0", "../x", "{\"x\"}", "{70633000-0000-0000-0000-00000000000}",
        "{70633000-0000-0000-0000-0000000000000}", "{7063300G-0000-0000-0000-000000000000}",
        "{00000000-0000-0000-0000-000000000000}",   // empty name
        "{2E2E0000-0000-0000-0000-000000000000}",   // ".."
        "{612F6200-0000-0000-0000-000000000000}",   // "a/b"
        "{70630030-0000-0000-0000-000000000000}",   // bytes after the NUL
        "{70633070-6330-7063-3070-633070633070}"})  // 16 bytes, no NUL
    EXPECT_FALSE(interfaceNameFromGuid(bad)) << bad;
  EXPECT_TRUE(isBracedGuid("{70633000-0000-0000-0000-000000000000}"));
  EXPECT_FALSE(isBracedGuid("70633000-0000-0000-0000-000000000000"));
}

TEST(InterfaceIdentity, InstanceIdContainsHardwareIdAndNoNeighboursName) {
  EXPECT_EQ(hardwareId("ROOT", "pc0"), "ROOT\\IF_pc0&");
  EXPECT_EQ(instanceId("ROOT", "pc0", ""), "ROOT\\IF_pc0&\\0");
  EXPECT_EQ(instanceId("PCI", "eth1", "0000:02:00.0"), "PCI\\IF_eth1&\\0000:02:00.0");
  EXPECT_EQ(instanceId("PCI", "eth10", "0000:03:00.0").find(hardwareId("PCI", "eth1")),
            std::string::npos);
  EXPECT_EQ(busOfSubsystem("pci"), "PCI");
  EXPECT_EQ(busOfSubsystem("usb"), "USB");
  EXPECT_EQ(busOfSubsystem("bluetooth"), "BTH");
  EXPECT_EQ(busOfSubsystem(""), "ROOT");
  EXPECT_EQ(busOfSubsystem("platform"), "ROOT");
}

TEST(InterfaceIdentity, OperationalStatusScale) {
  struct Case {
    bool adminUp;
    bool running;
    KernelOperState state;
    unsigned expected;
  };
  const Case cases[] = {
      {true, true, KernelOperState::Up, 5},
      {true, true, KernelOperState::Unknown, 5},
      {true, false, KernelOperState::Unknown, 2},
      {true, false, KernelOperState::Dormant, 3},
      {true, false, KernelOperState::Down, 2},
      {true, false, KernelOperState::LowerLayerDown, 2},
      {true, false, KernelOperState::NotPresent, 2},
      {false, false, KernelOperState::Down, 0},
      {false, true, KernelOperState::Up, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(operationalStatus(c.adminUp, c.running, c.state), c.expected)
        << c.adminUp << c.running << static_cast<int>(c.state);
}
