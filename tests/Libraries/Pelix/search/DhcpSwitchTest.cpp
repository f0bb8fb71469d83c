#include "Libraries/Pelix/search/DhcpSwitch.h"

#include "tests/Libraries/Pelix/search/FakeSearchHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace pelix::search {
namespace {

using testing::FakeSearchHost;
using testing::Ip;
using testing::Mac;

std::vector<std::uint8_t> ArpFrom(const MacAddress& mac, const Ipv4Address& sender) {
  std::vector<std::uint8_t> frame(60, 0);
  std::copy(mac.begin(), mac.end(), frame.begin() + 6);
  frame[12] = 0x08;
  frame[13] = 0x06;
  std::copy(mac.begin(), mac.end(), frame.begin() + 22);
  const auto senderBytes = sender.Bytes();
  std::copy(senderBytes.begin(), senderBytes.end(), frame.begin() + 28);
  return frame;
}

class ScriptedArpWatch : public ArpWatch {
 public:
  explicit ScriptedArpWatch(std::deque<std::vector<std::uint8_t>> frames)
      : frames_(std::move(frames)) {}
  Read Next(unsigned) override {
    if (frames_.empty()) return {Status::TimedOut, {}};
    current_ = std::move(frames_.front());
    frames_.pop_front();
    return {Status::Packet, current_};
  }
  std::string LastError() const override { return {}; }

 private:
  std::deque<std::vector<std::uint8_t>> frames_;
  std::vector<std::uint8_t> current_;
};

// Opened once by one thread, waited for by another.
class Latch {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  // The bound only keeps a broken build from hanging; the test never depends on it. True when
  // opened.
  bool Wait(std::chrono::milliseconds bound = std::chrono::minutes(1)) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, bound, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// The console's side of the dialogue: what the engine asked for, and how the device answers.
struct Console {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::uint32_t> connectResults{0};
  std::chrono::milliseconds connectDelay{0};
  std::function<void()> beforeConnect, duringCommand;  // run on the worker's thread
  std::thread::id thread;
  Latch sessionClosed;  // opened when the worker drops its session

  void Record(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
  }
};

class FakeTelnet : public TelnetSession {
 public:
  explicit FakeTelnet(std::shared_ptr<Console> console) : console_(std::move(console)) {}
  ~FakeTelnet() override { console_->sessionClosed.Open(); }
  void AddReplyLogin(const std::string& t) override { console_->Record("AddReplyLogin " + t); }
  void AddReplyPassword(const std::string& t) override {
    console_->Record("AddReplyPassword " + t);
  }
  void AddReplyPrompt(const std::string& t) override { console_->Record("AddReplyPrompt " + t); }
  bool PutHostIP(const std::string& t) override { return Put("HostIP " + t); }
  bool PutLogin(const std::string& t) override { return Put("login " + t); }
  bool PutPassword(const std::string& t) override { return Put("password " + t); }
  std::uint32_t ConnectX() override {
    console_->Record("ConnectX");
    if (console_->beforeConnect) console_->beforeConnect();
    std::this_thread::sleep_for(console_->connectDelay);
    std::lock_guard lock(console_->mutex);
    const std::uint32_t result = console_->connectResults.front();
    if (console_->connectResults.size() > 1)
      console_->connectResults.erase(console_->connectResults.begin());
    return result;
  }
  std::uint32_t SendCommand1(const std::string& command, std::uint32_t timeoutMs) override {
    console_->Record("SendCommand1 " + command + " " + std::to_string(timeoutMs));
    if (console_->duringCommand) console_->duringCommand();
    return 0;
  }

 private:
  bool Put(std::string call) {
    console_->Record(std::move(call));
    return true;
  }
  std::shared_ptr<Console> console_;
};

class DhcpSwitchTest : public ::testing::Test {
 protected:
  DhcpSwitchTest() {
    request.iface = testing::WiredIface("pc0", 2, {{Ip("192.168.1.2"), kClassCMask}});
    request.deviceMac = Mac("02:52:4C:00:00:01");
    request.deviceIp = Ip("192.168.1.1");
    request.login = "admin";
    request.password = "6381";
    request.timeoutSeconds = 2;
    telnet = [c = console] {
      c->thread = std::this_thread::get_id();
      return std::make_unique<FakeTelnet>(c);
    };
  }
  void Frames(std::deque<std::vector<std::uint8_t>> frames) {
    host.arpWatch = [frames](std::string&) { return std::make_unique<ScriptedArpWatch>(frames); };
  }

  FakeSearchHost host;
  std::shared_ptr<Console> console = std::make_shared<Console>();
  TelnetFactory telnet;
  DhcpSwitchRequest request;
  Ipv4Address newIp{};
};

TEST_F(DhcpSwitchTest, NewSenderAddressOfTheDeviceIsTaken) {
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("0.0.0.0")),       // probe
          ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.1")),   // still the address it had
          ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.10")),  // the device's old default
          ArpFrom(Mac("00:11:22:33:44:55"), Ip("192.168.1.99")),  // somebody else
          ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120")),
          ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.121"))});
  EXPECT_TRUE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(newIp.ToString(), "192.168.1.120");
  EXPECT_EQ(console->calls,
            (std::vector<std::string>{"AddReplyLogin ogin:", "AddReplyPassword assword",
                                      "AddReplyPrompt >", "AddReplyPrompt #", "HostIP 192.168.1.1",
                                      "login admin", "password 6381", "ConnectX",
                                      "SendCommand1 config network dhcp 2000"}));
  EXPECT_NE(console->thread, std::this_thread::get_id());
}

TEST_F(DhcpSwitchTest, SecondLoginAttemptStillSendsTheCommand) {
  console->connectResults = {9, 0};
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  EXPECT_TRUE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(std::count(console->calls.begin(), console->calls.end(), "ConnectX"), 2);
  EXPECT_EQ(console->calls.back(), "SendCommand1 config network dhcp 2000");
}

// The adapter was just told to restart and refuses its console for a while: the logins go on a
// second apart within the time-out, and the command goes out once one is let in.
TEST_F(DhcpSwitchTest, AConsoleClosedWhileTheDeviceRestartsIsTriedAgainUntilItOpens) {
  request.timeoutSeconds = 5;
  console->connectResults = {9, 9, 9, 0};
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  EXPECT_TRUE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(std::count(console->calls.begin(), console->calls.end(), "ConnectX"), 4);
  EXPECT_EQ(console->calls.back(), "SendCommand1 config network dhcp 2000");
  EXPECT_EQ(newIp.ToString(), "192.168.1.120");
}

// A device that never lets the session in is given up at the time-out.
TEST_F(DhcpSwitchTest, AConsoleThatStaysClosedEndsAtTheTimeOut) {
  console->connectResults = {9};
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(request.timeoutSeconds));
  EXPECT_GE(std::count(console->calls.begin(), console->calls.end(), "ConnectX"), 3);
  EXPECT_EQ(std::count(console->calls.begin(), console->calls.end(),
                       "SendCommand1 config network dhcp 2000"),
            0);
  EXPECT_TRUE(host.Logged("R5300TMV_SetDHCPOn_GetNewIP - login failed"));
}

TEST_F(DhcpSwitchTest, RefusedLoginEndsAtOnceWithoutCommand) {
  console->connectResults = {8};
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(newIp.ToString(), "0.0.0.0");
  EXPECT_EQ(std::count(console->calls.begin(), console->calls.end(), "ConnectX"), 2);
  EXPECT_TRUE(host.Logged("R5300TMV_SetDHCPOn_GetNewIP - login failed"));
}

// The caller's wait runs out while the worker is still logging in: the caller gives up at once,
// and the worker, logged in later, goes on with its own share of the state and ends by itself,
// leaving the device as it is: nobody watches for the address a late switch would give it.
TEST_F(DhcpSwitchTest, SilentDeviceIsGivenUpAfterTheBound) {
  struct LateLogin {
    Latch callerGone;
    std::atomic<bool> callerWasGone{false};
  };
  auto late = std::make_shared<LateLogin>();
  console->beforeConnect = [late] {
    late->callerWasGone = late->callerGone.Wait(std::chrono::seconds(20));
  };
  request.workerWaitMs = 200;
  Frames({});
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  late->callerGone.Open();
  ASSERT_TRUE(console->sessionClosed.Wait(std::chrono::seconds(20)));
  EXPECT_TRUE(late->callerWasGone);
  std::lock_guard lock(console->mutex);
  EXPECT_EQ(console->calls.back(), "ConnectX");
}

// The caller's wait runs out just as the worker sends the command: the device is moving, so the
// caller waits for the command and learns the new address instead of giving up.
TEST_F(DhcpSwitchTest, CallerOutOfTimeOnceTheCommandIsSentWaitsForIt) {
  Latch waitOver, commandOnItsWay;
  request.workerWaitMs = 1;
  console->beforeConnect = [&] {
    waitOver.Wait();
  };  // the worker is still logging in when the wait runs out
  request.afterWorkerWait = [&] {
    waitOver.Open();
    commandOnItsWay.Wait();  // the worker has decided to send before the caller decides
  };
  console->duringCommand = [&] { commandOnItsWay.Open(); };
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  EXPECT_TRUE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(newIp.ToString(), "192.168.1.120");
  EXPECT_FALSE(host.Logged("R5300TMV_SetDHCPOn_GetNewIP - telnet worker did not finish"));
}

TEST_F(DhcpSwitchTest, NoCaptureLeavesTheDeviceAlone) {
  host.arpWatch = [](std::string& error) {
    error = "no devices";
    return nullptr;
  };
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_TRUE(console->calls.empty());
  EXPECT_TRUE(host.Logged("R5300TMV_SetDHCPOn_GetNewIP - Error in pcap_findalldevs: no devices"));
}

TEST_F(DhcpSwitchTest, ObjectThatCannotBeCreatedFails) {
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.120"))});
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(
      host, [] { return std::unique_ptr<TelnetSession>(); }, request, newIp));
}

TEST_F(DhcpSwitchTest, NoAnswerWithinTheTimeOut) {
  Frames({ArpFrom(Mac("02:52:4C:00:00:01"), Ip("192.168.1.10"))});
  EXPECT_FALSE(R5300TMV_SetDHCPOn_GetNewIP(host, telnet, request, newIp));
  EXPECT_EQ(newIp.ToString(), "0.0.0.0");
}

}  // namespace
}  // namespace pelix::search
