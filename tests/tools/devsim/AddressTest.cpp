// The device's address as a variable: outside a network namespace of its own the device never
// touches a link; it keeps its address, says why in the journal and goes on serving there.
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/RawClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

using namespace devsim;
using namespace std::chrono_literals;

namespace {

// Profile with no login, a `ip lanip <arg>` command that captures its argument into the address
// variable and replies OK, and a [dhcp] section.
constexpr const char* kMovingDevice =
    "[device]\nlogin-style = none\n[command ip lanip *]\ncapture = address\nreply = OK\n[dhcp]\n";

// Whole file as text, or an empty string when it cannot be opened.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The journal is written while the device runs, so this polls up to 200 × 10 ms, about two
// seconds, for the text to appear.
bool WaitForText(const std::string& path, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace

TEST(DevsimAddress, TheAddressVariableHoldsTheListenAddressWithItsPrefix) {
  ConsoleServer device(DeviceProfile::Parse(kMovingDevice));
  device.Start();
  // The device listens on loopback, so the variable carries the /8 prefix while Address() gives
  // the bare address.
  EXPECT_EQ(device.Variable("address"), "127.0.0.1/8");
  EXPECT_EQ(device.Address(), "127.0.0.1");
}

TEST(DevsimAddress, OutsideARigNamespaceTheDeviceStaysAndSaysWhy) {
  const struct {
    const char* target;
    const char* why;
  } cases[] = {
      {"127.0.0.5", "namespace"},
      {"127.0.0.5/16", "namespace"},
      {"300.1.1.1", "not an address for the device"},
      {"10.0.0.0/8", "not an address for the device"},
      {"192.168.10.1/40", "not an address for the device"},
      {"dhcp", "the profile has no DHCP client"},
  };
  for (const auto& c : cases) {
    // The per-pid name keeps parallel test processes apart, and removal before each case means
    // WaitForText only sees this case's journal.
    const std::string journal = (std::filesystem::temp_directory_path() /
                                 ("devsim-address-" + std::to_string(::getpid()) + ".txt"))
                                    .string();
    std::filesystem::remove(journal);
    ConsoleServer device(DeviceProfile::Parse(kMovingDevice));
    device.Journal().OpenFile(journal);
    device.Start();
    // Not even the DHCP side starts here.
    EXPECT_TRUE(WaitForText(journal, "the DHCP side: no DHCP server")) << ReadAll(journal);
    EXPECT_EQ(device.DhcpPool(), "");

    RawClient client(device.Port());
    client.ReadUntil("ras> ");
    client.Send(std::string("ip lanip ") + c.target + "\r");
    EXPECT_NE(client.ReadUntil("ras> ").find("OK"), std::string::npos) << c.target;
    EXPECT_TRUE(WaitForText(journal, "the address stays 127.0.0.1/8")) << ReadAll(journal);
    EXPECT_NE(ReadAll(journal).find(c.why), std::string::npos) << ReadAll(journal);
    EXPECT_EQ(device.Variable("address"), "127.0.0.1/8") << c.target;
    EXPECT_EQ(device.MoveCount(), 0u);

    // The session and the listener go on as before.
    client.Send("ip lanip 127.0.0.1\r");
    EXPECT_NE(client.ReadUntil("ras> ").find("OK"), std::string::npos) << c.target;
    RawClient again(device.Port());
    EXPECT_NE(again.ReadUntil("ras> ").find("ras> "), std::string::npos) << c.target;
    std::filesystem::remove(journal);
  }
}

// A device with a DHCP client asks for no lease outside a rig namespace: udhcpc would ask the
// machine's own network.
TEST(DevsimAddress, OutsideARigNamespaceTheDeviceAsksForNoLease) {
  const std::string journal = (std::filesystem::temp_directory_path() /
                               ("devsim-lease-" + std::to_string(::getpid()) + ".txt"))
                                  .string();
  std::filesystem::remove(journal);
  // The `config network dhcp` command sets the address variable to "dhcp", and the [dhcp-client]
  // section gives the profile a client that could lease.
  ConsoleServer device(DeviceProfile::Parse(
      "[device]\nlogin-style = none\n[command config network dhcp]\nset = address dhcp\n"
      "reply = OK\n[dhcp-client]\n"));
  device.Journal().OpenFile(journal);
  device.Start();
  RawClient client(device.Port());
  client.ReadUntil("ras> ");
  client.Send("config network dhcp\r");
  EXPECT_NE(client.ReadUntil("ras> ").find("OK"), std::string::npos);
  EXPECT_TRUE(WaitForText(journal, "the address stays 127.0.0.1/8")) << ReadAll(journal);
  EXPECT_NE(ReadAll(journal).find("namespace"), std::string::npos) << ReadAll(journal);
  // No "leased" text in the journal shows that no lease was requested.
  EXPECT_EQ(ReadAll(journal).find("leased"), std::string::npos) << ReadAll(journal);
  EXPECT_EQ(device.Variable("address"), "127.0.0.1/8");
  EXPECT_EQ(device.MoveCount(), 0u);
  std::filesystem::remove(journal);
}

// The link's MAC is a variable too; outside a rig namespace a new one is refused like a move.
TEST(DevsimAddress, OutsideARigNamespaceTheLinkKeepsItsMac) {
  const std::string journal = (std::filesystem::temp_directory_path() /
                               ("devsim-mac-" + std::to_string(::getpid()) + ".txt"))
                                  .string();
  std::filesystem::remove(journal);
  ConsoleServer device(DeviceProfile::Parse(
      "[device]\nlogin-style = none\n[command mac *]\ncapture = mac\nreply = OK\n"));
  device.Journal().OpenFile(journal);
  device.Start();
  const std::string held = device.Variable("mac");
  // A loopback-bound device reports the loopback link's all-zero MAC.
  EXPECT_EQ(held, "00:00:00:00:00:00") << "loopback's";
  // Each refusal names the value; outside a namespace of its own a good one is refused too.
  const struct {
    const char* mac;
    std::string why;
  } cases[] = {{"02:52:4C:00:01:01", "namespace"},
               {"01:00:5e:00:00:01", "not a MAC for the device: \"01:00:5e:00:00:01\""},
               {"02:52:4c:00:01", "not a MAC for the device: \"02:52:4c:00:01\""}};
  RawClient client(device.Port());
  client.ReadUntil("ras> ");
  std::size_t refusals = 0;
  // Counts refusals in the journal: the first must match "the MAC stays <held>: " in full, and
  // later ones are found from there by the shorter text.
  const auto refused = [&] {
    std::size_t count = 0;
    const std::string text = ReadAll(journal);
    for (auto at = text.find("the MAC stays " + held + ": "); at != std::string::npos;
         at = text.find("the MAC stays", at + 1))
      ++count;
    return count;
  };
  for (const auto& c : cases) {
    client.Send(std::string("mac ") + c.mac + "\r");
    EXPECT_NE(client.ReadUntil("ras> ").find("OK"), std::string::npos) << c.mac;
    // Waits up to about two seconds for a refusal beyond those already counted, so each case
    // checks its own new journal line.
    for (int i = 0; i < 200 && refused() <= refusals; ++i) std::this_thread::sleep_for(10ms);
    refusals = refused();
    EXPECT_NE(ReadAll(journal).find(c.why), std::string::npos) << c.mac << "\n" << ReadAll(journal);
    EXPECT_EQ(device.Variable("mac"), held) << c.mac;
  }
  // No case may have moved the device, so the move count stays at zero after all three.
  EXPECT_EQ(device.MoveCount(), 0u);
  std::filesystem::remove(journal);
}
