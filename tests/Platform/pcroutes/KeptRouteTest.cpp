// The PC's routes that last, against the real managers started in the lab's PC namespace:
// NetworkManager with a system bus, state and profiles of its own, systemd-networkd with its own
// state and configuration folders; and a PC that nothing manages, where a route of the user's to
// the same network is never replaced.
#include "Platform/pcroutes/KeptRoute.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <net/if.h>

#include "Platform/process/ChildProcess.h"
#include "tests/netlab/NetLab.h"

namespace {

using namespace std::chrono_literals;
using namespace platform::pcroutes;
using netlab::NetLab;
using netlab::ReadWholeFile;
namespace process = platform::process;

StaticRoute Route(const char* network, unsigned prefix, const char* gateway, unsigned metric) {
  return {*Ipv4Address::Parse(network), prefix, *Ipv4Address::Parse(gateway), metric};
}

std::string Command(const std::vector<std::string>& argv) {
  auto out = process::RunProcess({.argv = argv}, 30s);
  return out ? out.value().output : "cannot run " + argv.front() + ": " + out.Status().Message();
}

// The kernel's routes to that network, as `ip` prints them.
std::string KernelRoutes(const std::string& destination) {
  return Command({"ip", "-4", "route", "show", destination});
}

std::string RouteLine(const std::string& destination, const std::string& expected) {
  return netlab::WaitUntilHolds([&] { return KernelRoutes(destination); }, expected, 20s);
}

bool Missing(const char* program) { return access(program, X_OK) != 0; }

// Gives this process (a child of the lab, in a mount namespace of its own) private folders for
// a manager: /run on a tmpfs, the folder bound over `systemFolder`, and /sys again, read only:
// without udev, a manager takes the links as the kernel has them only on a read-only /sys.
void PrivateFolders(const std::string& work, const std::string& systemFolder) {
  const std::string own = work + "/bound" + std::to_string(getpid());
  ASSERT_EQ(mkdir(own.c_str(), 0755), 0) << own;
  ASSERT_EQ(mount("tmpfs", "/run", "tmpfs", 0, "mode=0755"), 0);
  umount2("/sys", MNT_DETACH);
  ASSERT_EQ(mount("sysfs", "/sys", "sysfs", MS_RDONLY, nullptr), 0);
  ASSERT_EQ(mount(own.c_str(), systemFolder.c_str(), nullptr, MS_BIND, nullptr), 0);
}

void WriteFile(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

// NetworkManager on a system bus of its own, its profiles in the lab's work folder; stopped with
// its bus at the end.
class NetworkManagerInPc {
 public:
  explicit NetworkManagerInPc(const std::string& work) : work_(work) {}
  ~NetworkManagerInPc() {
    if (manager_ > 0) {
      kill(manager_, SIGCONT);
      process::StopProcess(manager_);
    }
    if (bus_ > 0) process::StopProcess(bus_);
  }

  void Start() {
    PrivateFolders(work_, "/var/lib/NetworkManager");
    ASSERT_EQ(mkdir(Profiles().c_str(), 0700), 0);
    WriteFile(work_ + "/bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>system</type><listen>unix:path=" +
                  work_ +
                  "/bus</listen><auth>EXTERNAL</auth>"
                  "<policy context=\"default\"><allow user=\"root\"/><allow own=\"*\"/>"
                  "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy>"
                  "</busconfig>\n");
    WriteFile(work_ + "/nm.conf",
              "[main]\nplugins=keyfile\nauth-polkit=false\ndhcp=internal\n"
              "dns=none\nrc-manager=unmanaged\nhostname-mode=none\n"
              "no-auto-default=*\nsystemd-resolved=false\n"
              "[connectivity]\nenabled=false\n[keyfile]\npath=" +
                  Profiles() + "\n[device]\nmatch-device=*\nmanaged=1\n");
    ASSERT_EQ(mkdir((work_ + "/conf.d").c_str(), 0755), 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + work_ + "/bus").c_str(), 1);
    auto bus = process::StartProcess({.argv = {"dbus-daemon", "--nofork", "--nopidfile",
                                               "--config-file=" + work_ + "/bus.conf"}},
                                     work_ + "/bus.log");
    ASSERT_TRUE(bus) << bus.Status().Message();
    bus_ = bus.value();
    for (int i = 0; i < 200 && access((work_ + "/bus").c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(50ms);
    ASSERT_EQ(access((work_ + "/bus").c_str(), F_OK), 0) << ReadWholeFile(work_ + "/bus.log");
    auto manager = process::StartProcess(
        {.argv = {"/usr/sbin/NetworkManager", "--debug", "--config=" + work_ + "/nm.conf",
                  "--config-dir=" + work_ + "/conf.d", "--system-config-dir=" + work_ + "/conf.d",
                  "--state-file=" + work_ + "/nm.state", "--pid-file=" + work_ + "/nm.pid"}},
        Log());
    ASSERT_TRUE(manager) << manager.Status().Message();
    manager_ = manager.value();
    ASSERT_TRUE(netlab::WaitForFileText(Log(), "startup complete", 30s)) << ReadWholeFile(Log());
  }

  // A profile of the user's on pc0 with the lab's address, active.
  void ActivateProfile(const std::vector<std::string>& more = {}) {
    std::vector<std::string> add = {"nmcli",
                                    "connection",
                                    "add",
                                    "type",
                                    "ethernet",
                                    "ifname",
                                    "pc0",
                                    "con-name",
                                    "lan",
                                    "ipv4.method",
                                    "manual",
                                    "ipv4.addresses",
                                    "192.168.1.2/24",
                                    "ipv6.method",
                                    "disabled"};
    add.insert(add.end(), more.begin(), more.end());
    const std::string added = Command(add);
    ASSERT_NE(added.find("successfully added"), std::string::npos) << added;
    const std::string up = Command({"nmcli", "-w", "20", "connection", "up", "lan"});
    ASSERT_NE(up.find("successfully activated"), std::string::npos) << up << ReadWholeFile(Log());
  }

  std::string Profile() const { return ReadWholeFile(Profiles() + "/lan.nmconnection"); }
  std::string Log() const { return work_ + "/nm.log"; }
  pid_t Pid() const { return manager_; }

 private:
  std::string Profiles() const { return work_ + "/profiles"; }
  std::string work_;
  pid_t bus_ = -1, manager_ = -1;
};

class KeptRouteInLab : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

TEST_F(KeptRouteInLab, NetworkManagerKeepsTheRouteInTheAdaptersProfileAcrossAReactivation) {
  if (Missing("/usr/sbin/NetworkManager")) GTEST_SKIP() << "NetworkManager is not installed";
  NetLab lab;
  const std::string work = lab.WorkDirectory();
  NETLAB_EXPECT_OK(lab.InPc(
      [&work] {
        NetworkManagerInPc manager(work);
        ASSERT_NO_FATAL_FAILURE(manager.Start());
        ASSERT_NO_FATAL_FAILURE(manager.ActivateProfile());
        const std::string before = manager.Profile();

        const KeepResult kept = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1));
        EXPECT_EQ(kept.keeper, Keeper::NetworkManager) << kept.error;
        EXPECT_EQ(kept.where, "lan");
        EXPECT_EQ(kept.linkName, "pc0");
        EXPECT_EQ(kept.notes, std::vector<std::string>{"the profile's routes before: none"});
        const std::string profile = manager.Profile();
        EXPECT_NE(profile.find("route1=10.0.0.0/8,192.168.1.1,1\n"), std::string::npos) << profile;
        // Only the route is new in the profile.
        EXPECT_NE(profile.find("address1=192.168.1.2/24"), std::string::npos) << profile;
        EXPECT_NE(before, profile);
        EXPECT_NE(RouteLine("10.0.0.0/8", "via 192.168.1.1 dev pc0").find("metric 1"),
                  std::string::npos);

        // Again: the profile has it already, and gets no second one.
        const KeepResult again = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1));
        EXPECT_EQ(again.keeper, Keeper::NetworkManager);
        EXPECT_EQ(manager.Profile().find("route2="), std::string::npos) << manager.Profile();

        // NetworkManager takes the route down with the connection and puts it back with it.
        Command({"nmcli", "-w", "20", "connection", "down", "lan"});
        const auto gone = [] { return KernelRoutes("10.0.0.0/8").empty() ? "gone" : "there"; };
        EXPECT_EQ(netlab::WaitUntilHolds(gone, "gone", 20s), "gone");
        Command({"nmcli", "-w", "20", "connection", "up", "lan"});
        EXPECT_NE(
            RouteLine("10.0.0.0/8", "via 192.168.1.1 dev pc0").find("via 192.168.1.1 dev pc0"),
            std::string::npos)
            << ReadWholeFile(manager.Log());
      },
      120s));
}

// A route of the user's to that network in the profile stays as it is; nothing is added.
TEST_F(KeptRouteInLab, NetworkManagerProfileRouteOfTheUsersIsKept) {
  if (Missing("/usr/sbin/NetworkManager")) GTEST_SKIP() << "NetworkManager is not installed";
  NetLab lab;
  const std::string work = lab.WorkDirectory();
  NETLAB_EXPECT_OK(lab.InPc(
      [&work] {
        NetworkManagerInPc manager(work);
        ASSERT_NO_FATAL_FAILURE(manager.Start());
        ASSERT_NO_FATAL_FAILURE(
            manager.ActivateProfile({"ipv4.routes", "10.0.0.0/8 192.168.1.3 5"}));
        RouteLine("10.0.0.0/8", "192.168.1.3");
        const std::string before = manager.Profile();

        const KeepResult kept = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1));
        EXPECT_EQ(kept.keeper, Keeper::UsersRoute);
        EXPECT_NE(kept.usersRoute.find("10.0.0.0/8 via 192.168.1.3"), std::string::npos)
            << kept.usersRoute;
        EXPECT_EQ(manager.Profile(), before);
        EXPECT_EQ(KernelRoutes("10.0.0.0/8").find("192.168.1.1"), std::string::npos);
      },
      120s));
}

// A NetworkManager that does not answer is left after the bound, and the route still goes into
// the kernel.
TEST_F(KeptRouteInLab, ANetworkManagerThatDoesNotAnswerIsLeftAfterTheBound) {
  if (Missing("/usr/sbin/NetworkManager")) GTEST_SKIP() << "NetworkManager is not installed";
  NetLab lab;
  const std::string work = lab.WorkDirectory();
  NETLAB_EXPECT_OK(lab.InPc(
      [&work] {
        NetworkManagerInPc manager(work);
        ASSERT_NO_FATAL_FAILURE(manager.Start());
        ASSERT_EQ(kill(manager.Pid(), SIGSTOP), 0);
        KeepSettings settings;
        settings.networkManagerBound = 1500ms;
        const KeepResult kept = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1), settings);
        EXPECT_EQ(kept.keeper, Keeper::UntilRestart) << kept.error;
        ASSERT_EQ(kept.notes.size(), 1u);
        EXPECT_NE(kept.notes[0].find("did not answer within 1500 ms"), std::string::npos)
            << kept.notes[0];
        EXPECT_NE(KernelRoutes("10.0.0.0/8").find("via 192.168.1.1 dev pc0"), std::string::npos);
      },
      120s));
}

// systemd-networkd configures pc0: the route goes into a drop-in of its .network file and the
// kernel at once, and networkd sets it up again after the link lost it and networkd restarted.
TEST_F(KeptRouteInLab, NetworkdKeepsTheRouteInADropInOfTheLink) {
  const char* networkd = "/lib/systemd/systemd-networkd";
  if (Missing(networkd)) GTEST_SKIP() << "systemd-networkd is not installed";
  NetLab lab;
  const std::string work = lab.WorkDirectory();
  NETLAB_EXPECT_OK(lab.InPc(
      [&work, networkd] {
        ASSERT_NO_FATAL_FAILURE(PrivateFolders(work, "/etc/systemd/network"));
        WriteFile("/etc/systemd/network/10-pc.network",
                  "[Match]\nName=pc0\n[Network]\nAddress=192.168.1.2/24\nLinkLocalAddressing=no\n");
        ASSERT_EQ(mkdir("/run/systemd", 0755), 0);
        ASSERT_EQ(mkdir("/run/systemd/netif", 0755), 0);
        ASSERT_EQ(Command({"chown", "systemd-network:systemd-network", "/run/systemd/netif"}), "");
        const std::string log = work + "/networkd.log";
        const auto start = [&] {
          auto started = process::StartProcess({.argv = {networkd}}, log);
          EXPECT_TRUE(started) << started.Status().Message();
          return started ? started.value() : -1;
        };
        pid_t daemon = start();
        const std::string index = std::to_string(if_nametoindex("pc0"));
        const std::string state = "/run/systemd/netif/links/" + index;
        // networkd names the file it configures the link with from the start of its work.
        const std::string file = "NETWORK_FILE=/etc/systemd/network/10-pc.network";
        ASSERT_NE(
            netlab::WaitUntilHolds([&] { return ReadWholeFile(state); }, file, 20s).find(file),
            std::string::npos)
            << ReadWholeFile(state) << ReadWholeFile(log);

        const KeepResult kept = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1));
        EXPECT_EQ(kept.keeper, Keeper::Networkd) << kept.error;
        const std::string dropIn =
            "/etc/systemd/network/10-pc.network.d/routelynx-route-10.0.0.0-8.conf";
        EXPECT_EQ(kept.where, dropIn);
        const std::string text = ReadWholeFile(dropIn);
        EXPECT_NE(text.find("[Route]\nDestination=10.0.0.0/8\nGateway=192.168.1.1\nMetric=1\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(KernelRoutes("10.0.0.0/8").find("via 192.168.1.1 dev pc0"), std::string::npos);

        // The link loses its routes while networkd is away; networkd starts again and sets the
        // route up from the drop-in.
        process::StopProcess(daemon);
        Command({"ip", "link", "set", "pc0", "down"});
        EXPECT_EQ(KernelRoutes("10.0.0.0/8"), "");
        Command({"ip", "link", "set", "pc0", "up"});
        daemon = start();
        EXPECT_NE(RouteLine("10.0.0.0/8", "via 192.168.1.1 dev pc0").find("via 192.168.1.1"),
                  std::string::npos)
            << ReadWholeFile(log);
        process::StopProcess(daemon);
      },
      120s));
}

// Nothing manages the adapter: the kernel route alone. A route the PC already has to that
// network, through another adapter, stays exactly as it was and is named.
TEST_F(KeptRouteInLab, WithoutAManagerTheKernelRouteAndTheUsersRouteIsNeverReplaced) {
  NetLab lab;
  lab.AddLinkPair("other0", "otherd0", true);
  lab.IpInPc({"address", "add", "172.31.0.2/24", "dev", "other0"});
  lab.IpInPc({"route", "add", "10.0.0.0/8", "via", "172.31.0.1", "dev", "other0", "metric", "1"});
  const std::string work = lab.WorkDirectory();
  NETLAB_EXPECT_OK(lab.InPc([&work] {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + work + "/no-bus").c_str(), 1);
    KeepSettings settings;
    settings.networkdStateFolder = work + "/no-networkd";
    const KeepResult users = KeepRoute(Route("10.0.0.0", 8, "192.168.1.1", 1), settings);
    EXPECT_EQ(users.keeper, Keeper::UsersRoute);
    EXPECT_EQ(users.usersRoute, "10.0.0.0/8 via 172.31.0.1 dev other0 metric 1");
    EXPECT_EQ(KernelRoutes("10.0.0.0/8"), "10.0.0.0/8 via 172.31.0.1 dev other0 metric 1 \n");

    const KeepResult kept = KeepRoute(Route("172.16.0.0", 12, "192.168.1.1", 1), settings);
    EXPECT_EQ(kept.keeper, Keeper::UntilRestart) << kept.error;
    EXPECT_EQ(kept.linkName, "pc0");
    EXPECT_TRUE(kept.notes.empty());
    EXPECT_EQ(KernelRoutes("172.16.0.0/12"),
              "172.16.0.0/12 via 192.168.1.1 dev pc0 proto static metric 1 \n");

    const KeepResult unreachable = KeepRoute(Route("172.20.0.0", 16, "192.168.77.1", 1), settings);
    EXPECT_EQ(unreachable.keeper, Keeper::NotAdded);
    EXPECT_NE(unreachable.error.find("192.168.77.1"), std::string::npos) << unreachable.error;
  }));
}

}  // namespace
