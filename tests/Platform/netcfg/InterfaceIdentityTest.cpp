/*
 * Checks the identifiers derived from a Linux interface name: the braced GUID that carries the
 * name and reads back to it, the hardware and instance ids built from a bus and the name, the bus
 * chosen for a subsystem, and the operational status number derived from the admin, running and
 * kernel operstate inputs.
 */
#include "Platform/netcfg/InterfaceIdentity.h"

#include <gtest/gtest.h>

using namespace platform::netcfg;

TEST(InterfaceIdentity, GuidHoldsTheNameBytesInOrderAndReverses) {
  EXPECT_EQ(InterfaceGuid("pc0"), "{70633000-0000-0000-0000-000000000000}");
  EXPECT_EQ(InterfaceGuid("enp0s31f6"), "{656E7030-7333-3166-3600-000000000000}");
  // Names of up to fifteen bytes round-trip, the last case being that long. The refused "16 bytes,
  // no NUL" case shows the name must end before the GUID's sixteenth byte.
  for (const char* name : {"pc0", "eth10", "wlp3s0", "a-very-long-nam"})
    EXPECT_EQ(InterfaceNameFromGuid(InterfaceGuid(name)), name) << name;
  EXPECT_EQ(InterfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"), "pc0");
  EXPECT_EQ(InterfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"),
            InterfaceNameFromGuid("{70633000-0000-0000-0000-000000000000}"));
}

TEST(InterfaceIdentity, RejectsGuidsThatAreNoInterfaceName) {
  // A GUID is refused when it is malformed, holds an empty name or a name that could act as a
  // path, or has bytes after the terminating zero or no terminating zero at all.
  for (const char* bad :
       {"", "pc0", "../x", "{\"x\"}", "{70633000-0000-0000-0000-00000000000}",
        "{70633000-0000-0000-0000-0000000000000}", "{7063300G-0000-0000-0000-000000000000}",
        "{00000000-0000-0000-0000-000000000000}",   // empty name
        "{2E2E0000-0000-0000-0000-000000000000}",   // ".."
        "{612F6200-0000-0000-0000-000000000000}",   // "a/b"
        "{70630030-0000-0000-0000-000000000000}",   // bytes after the NUL
        "{70633070-6330-7063-3070-633070633070}"})  // 16 bytes, no NUL
    EXPECT_FALSE(InterfaceNameFromGuid(bad)) << bad;
  EXPECT_TRUE(IsBracedGuid("{70633000-0000-0000-0000-000000000000}"));
  EXPECT_FALSE(IsBracedGuid("70633000-0000-0000-0000-000000000000"));
}

TEST(InterfaceIdentity, InstanceIdContainsHardwareIdAndNoNeighboursName) {
  EXPECT_EQ(HardwareId("ROOT", "pc0"), "ROOT\\IF_pc0&");
  EXPECT_EQ(InstanceId("ROOT", "pc0", ""), "ROOT\\IF_pc0&\\0");
  EXPECT_EQ(InstanceId("PCI", "eth1", "0000:02:00.0"), "PCI\\IF_eth1&\\0000:02:00.0");
  // The & after the name closes it inside the id, so the hardware id of eth1 is not found within
  // the instance id of eth10.
  EXPECT_EQ(InstanceId("PCI", "eth10", "0000:03:00.0").find(HardwareId("PCI", "eth1")),
            std::string::npos);
  EXPECT_EQ(BusOfSubsystem("pci"), "PCI");
  EXPECT_EQ(BusOfSubsystem("usb"), "USB");
  EXPECT_EQ(BusOfSubsystem("bluetooth"), "BTH");
  EXPECT_EQ(BusOfSubsystem(""), "ROOT");
  EXPECT_EQ(BusOfSubsystem("platform"), "ROOT");
}

TEST(InterfaceIdentity, OperationalStatusScale) {
  struct Case {
    bool adminUp;
    bool running;
    KernelOperState state;
    unsigned expected;
  };
  // The status is 0 whenever the link is administratively down, even if running, and 5 when up and
  // running. Otherwise it is 3 for Dormant and 2 for the other kernel states listed.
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
    EXPECT_EQ(OperationalStatus(c.adminUp, c.running, c.state), c.expected)
        << c.adminUp << c.running << static_cast<int>(c.state);
}
