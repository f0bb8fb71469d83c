// The device model a profile describes: variables, captured values, guards, replies by call
// number, a drop on line k and a reboot, seen by a raw TCP console client.
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/DeviceWait.h"
#include "tests/tools/devsim/RawClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace devsim;
using namespace std::chrono_literals;

namespace {

// A console that needs no login, so each test speaks commands at once.
const std::string kOpenConsole = "[device]\nlogin-style = none\n";

// Sends one line ended by CR and returns everything read up to and including the next ras> prompt.
std::string Ask(RawClient& client, const std::string& line) {
  client.Send(line + "\r");
  return client.ReadUntil("ras> ");
}

struct Device {
  // The open-console header goes first, so the profile's own sections follow it.
  explicit Device(const std::string& profileText)
      : server(DeviceProfile::Parse(kOpenConsole + profileText, "test")) {
    // Started before any client connects, so Port() is ready for them.
    server.Start();
  }

  ConsoleServer server;
};

}  // namespace

TEST(DevsimState, CapturedValuesAreEchoedLaterAlsoToAnotherSession) {
  // Capture stores the text after the rule's prefix with its blanks trimmed, so 'wan adsl opencmd
  // gdmt ' sets gdmt. %% writes one percent sign.
  Device device(
      "[vars]\nmodulation = auto\n"
      "[command wan adsl opencmd *]\ncapture = modulation\nreply = OK %modulation%\n"
      "[command wan adsl status]\nreply = Modulation: %modulation% (100%%)\n");
  RawClient first(device.server.Port());
  first.ReadUntil("ras> ");
  EXPECT_EQ(Ask(first, "wan adsl status"), "Modulation: auto (100%)\r\nras> ");
  EXPECT_EQ(Ask(first, "wan adsl opencmd   gdmt "), "OK gdmt\r\nras> ");
  first.Close();

  // A new session sees the value the first one set, so variables live in the server, not in a
  // session.
  RawClient second(device.server.Port());
  second.ReadUntil("ras> ");
  EXPECT_EQ(Ask(second, "wan adsl status"), "Modulation: gdmt (100%)\r\nras> ");
  EXPECT_EQ(device.server.Variable("modulation"), "gdmt");
}

// The Internet check answers with an address only after the right PPP user and password lines.
TEST(DevsimState, GuardsAnswerOnlyAfterTheRightLinesCameIn) {
  // The save rule's after guard needs that exact line to have come in, and both ifconfig guards
  // must hold for the address. Each guarded rule comes before the unguarded fallback for the same
  // command.
  const std::string profile =
      "[command wan node ppp user *]\ncapture = ppp-user\nreply = OK\n"
      "[command wan node ppp password *]\ncapture = ppp-password\nreply = OK\n"
      "[command wan node save]\nafter = wan node ppp user alice\nreply = saved\n"
      "[command wan node save]\nreply = nothing to save\n"
      "[command ip ifconfig wanif0]\nwhen = ppp-user=alice\nwhen = ppp-password=s3cret\n"
      "reply = inet 10.0.0.7\n"
      "[command ip ifconfig wanif0]\nreply = inet 0.0.0.0\n";
  const struct {
    std::vector<std::string> lines;
    const char* address;
    const char* save;
  } cases[] = {
      {{}, "inet 0.0.0.0", "nothing to save"},
      {{"wan node ppp user alice"}, "inet 0.0.0.0", "saved"},
      {{"wan node ppp user alice", "wan node ppp password wrong"}, "inet 0.0.0.0", "saved"},
      {{"wan node ppp user bob", "wan node ppp password s3cret"},
       "inet 0.0.0.0",
       "nothing to save"},
      {{"wan node ppp password s3cret", "wan node ppp user alice"}, "inet 10.0.0.7", "saved"},
  };
  for (const auto& c : cases) {
    Device device(profile);
    RawClient client(device.server.Port());
    client.ReadUntil("ras> ");
    for (const auto& line : c.lines) Ask(client, line);
    EXPECT_EQ(Ask(client, "ip ifconfig wanif0"), std::string(c.address) + "\r\nras> ")
        << c.lines.size();
    EXPECT_EQ(Ask(client, "wan node save"), std::string(c.save) + "\r\nras> ") << c.lines.size();
  }
}

// A slot table as data: the line's groups name the variable a rule sets and guards, so one rule
// answers for every slot.
TEST(DevsimState, AMatchsGroupsFillNamesGuardsAndRepliesBeforeTheVariables) {
  // For 'active 18 1', group 1 is 18 and group 2 is 1, so set writes slot18-active = 1 and the
  // reply is 'slot 18 is 1'. 'disp 18' then passes slot%1%-active=1 and shows slot18-number.
  Device device(
      "[vars]\nowner = lab\n"
      "[command voice config outcallpolicy active *]\n"
      "match = ^voice config outcallpolicy active (\\d+) (\\d)$\n"
      "set = slot%1%-active %2%\nreply = slot %1% is %2% (%owner%)\n"
      "[command voice config outcallpolicy candidatenum *]\n"
      "match = ^voice config outcallpolicy candidatenum (\\d+) (.*)$\n"
      "set = slot%1%-number %2%\nreply = OK\n"
      "[command voice config outcallpolicy disp *]\n"
      "match = ^voice config outcallpolicy disp (\\d+)$\nwhen = slot%1%-active=1\n"
      "reply = policy %1%: %slot%1%-number%\n"
      "[command voice config outcallpolicy disp *]\nreply = policy not active\n");
  RawClient client(device.server.Port());
  client.ReadUntil("ras> ");
  EXPECT_EQ(Ask(client, "voice config outcallpolicy active 18 1"), "slot 18 is 1 (lab)\r\nras> ");
  EXPECT_EQ(Ask(client, "voice config outcallpolicy candidatenum 18 8%password%x"), "OK\r\nras> ");
  EXPECT_EQ(device.server.Variable("slot18-active"), "1");
  EXPECT_EQ(device.server.Variable("slot18-number"), "8%password%x")
      << "a group is text, never a variable";
  EXPECT_EQ(Ask(client, "voice config outcallpolicy disp 18"), "policy 18: 8%password%x\r\nras> ")
      << "the groups go in first, then the variables: a group's text stays text";
  EXPECT_EQ(Ask(client, "voice config outcallpolicy disp 19"), "policy not active\r\nras> ");
  // '19 yes' fails the \d group, so no rule of the command answers and the device gives its reply
  // for an unknown line.
  EXPECT_EQ(Ask(client, "voice config outcallpolicy active 19 yes"), "Invalid command\r\nras> ")
      << "a line the match does not meet is not the rule's";
  EXPECT_EQ(Ask(client, "voice config outcallpolicy active 18 0"), "slot 18 is 0 (lab)\r\nras> ");
  EXPECT_EQ(Ask(client, "voice config outcallpolicy disp 18"), "policy not active\r\nras> ");
}

TEST(DevsimState, RepliesByCallNumberCountOverEverySession) {
  // Calls are counted over the whole device: reply-1 answers the first, the two reply-2 lines make
  // up the second, and plain reply answers every later call, in either session.
  Device device(
      "[command wan adsl status]\nreply-1 = state: DOWN\nreply-2 = state: TRAINING\n"
      "reply-2 = near-end: 0\nreply = state: SHOWTIME\n");
  std::vector<std::string> seen;
  for (int session = 0; session < 2; ++session) {
    RawClient client(device.server.Port());
    client.ReadUntil("ras> ");
    seen.push_back(Ask(client, "wan adsl status"));
    seen.push_back(Ask(client, "wan adsl status"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "state: DOWN\r\nras> ", "state: TRAINING\r\nnear-end: 0\r\nras> ",
                      "state: SHOWTIME\r\nras> ", "state: SHOWTIME\r\nras> "}));
}

TEST(DevsimState, DropOnTheKthLineHappensOnceThenTheDeviceAnswersAgain) {
  // The third line closes the connection; the next session's first line is answered, so the drop
  // does not repeat there.
  Device device("[device]\ndrop-on-line = 3\n[command a]\nreply = A\n");
  RawClient client(device.server.Port());
  client.ReadUntil("ras> ");
  EXPECT_EQ(Ask(client, "a"), "A\r\nras> ");
  EXPECT_EQ(Ask(client, "a"), "A\r\nras> ");
  client.Send("a\r");
  EXPECT_TRUE(client.WaitClosed());

  RawClient again(device.server.Port());
  again.ReadUntil("ras> ");
  EXPECT_EQ(Ask(again, "a"), "A\r\nras> ");
  EXPECT_NE(device.server.Journal().Entries().size(), 0u);
}

TEST(DevsimState, DropOnACallOfOneCommand) {
  // The first call answers; the second closes the connection in place of a reply.
  Device device("[command sys atsh]\ndrop-on-call = 2\nreply = Product Model : X\n");
  RawClient client(device.server.Port());
  client.ReadUntil("ras> ");
  EXPECT_EQ(Ask(client, "sys atsh"), "Product Model : X\r\nras> ");
  client.Send("sys atsh\r");
  EXPECT_TRUE(client.WaitClosed());
}

TEST(DevsimState, RebootDropsEverySessionRefusesForAWhileAndComesBackWithTheNewState) {
  // set-on-reboot keeps the new firmware pending, so sys atsh shows the old value until the
  // reboot.
  Device device(
      "[device]\nreboot-time = 400\n"
      "[vars]\nfirmware = V2.0(AB.1)\n"
      "[command sys atsh]\nreply = RAS version : %firmware%\n"
      "[command set fw *]\ncapture = next\nset-on-reboot = firmware %next%\nreply = OK\n"
      "[command sys reboot]\naction = reboot\nreply = Rebooting...\n");
  RawClient bystander(device.server.Port());
  bystander.ReadUntil("ras> ");
  RawClient client(device.server.Port());
  client.ReadUntil("ras> ");
  EXPECT_EQ(Ask(client, "set fw V2.1(AB.2)"), "OK\r\nras> ");
  EXPECT_EQ(Ask(client, "sys atsh"), "RAS version : V2.0(AB.1)\r\nras> ");

  client.Send("sys reboot\r");
  // The reply arrives and then the close; ReadUntil stops on the close without any prompt.
  EXPECT_EQ(client.ReadUntil("ras> "), "Rebooting...\r\n");
  EXPECT_TRUE(client.ClosedSeen());
  // A reboot closes every session, not just the one that asked.
  EXPECT_TRUE(bystander.WaitClosed());
  // While it reboots the port refuses (or, at the very end, already answers again).
  bool refusedOnce = false;
  // Probes every 20 ms until the first boot completes; at least one connect must have been
  // refused.
  while (device.server.BootCount() == 0) {
    RawClient probe(device.server.Port());
    refusedOnce = refusedOnce || !probe.Connected();
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(refusedOnce);

  RawClient after(device.server.Port());
  ASSERT_TRUE(after.Connected());
  after.ReadUntil("ras> ");
  // After the reboot the pending value is in place.
  EXPECT_EQ(Ask(after, "sys atsh"), "RAS version : V2.1(AB.2)\r\nras> ");
}

TEST(DevsimState, VariablesKeepTheirValuesWhenNoRebootIsPending) {
  // With reboot-time 0 and no set-on-reboot pending, the variables come back unchanged.
  Device device(
      "[device]\nreboot-time = 0\n[vars]\nmode = bridge\n"
      "[command show mode]\nreply = %mode%/%undefined%/%login%\n"
      "[command sys reboot]\naction = reboot\n");
  RawClient client(device.server.Port());
  client.ReadUntil("ras> ");
  client.Send("sys reboot\r");
  EXPECT_TRUE(client.WaitClosed());
  // Waits for the boot count to reach 1, so the next session talks to the rebooted device.
  ASSERT_TRUE(WaitUntil([&] { return device.server.BootCount() == 1; }));
  RawClient after(device.server.Port());
  after.ReadUntil("ras> ");
  // An undefined variable expands to nothing, and %login% gives admin even with login-style none.
  EXPECT_EQ(Ask(after, "show mode"), "bridge//admin\r\nras> ");
}
