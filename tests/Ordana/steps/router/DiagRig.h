#pragma once
// The diagnostic and channel-login steps' rig: the ADSL router R-9000 of router/data (command
// texts that read like its console; the CONST labels are those of the sample models), the
// provider store with the channels a test lays out, the three console sessions pointed at the
// simulated device (the session over Kestrum through the registered component), and the Internet
// check from the PC answered by the test.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/OwnModelRig.h"

// The console every case starts from (the menu login of the sample models, the exit, the
// identification and the console idle time) and the case's own commands.
inline std::string DiagProfile(const std::string& commands) {
  return FamilyFile("router", "R-9000.profile") + commands;
}

// Commands of a console that takes the node, system log and drop commands.
inline std::string AcceptingCommands() { return FamilyFile("router", "R-9000-accepting.profile"); }

// Registers Kestrum once per test program, in a registry of its own.
inline bool KestrumRegistered() {
  static const bool registered = [] {
    static QTemporaryDir registry;
    setenv("ROUTELYNX_REGISTRY", registry.path().toLocal8Bit().constData(), 1);
    return QProcess::execute(build_paths::kRegsvr32, {"/s", build_paths::kKestrum}) == 0;
  }();
  return registered;
}

// Tests of steps that talk over the session over Kestrum.
class KestrumSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KestrumRegistered()) GTEST_SKIP() << "Kestrum cannot be registered";
  }
};

struct ChannelSpec {
  std::string encapsulation = "PPPoE";
  std::string mode = "Routing";
  uint8_t pvcType = 0;
  std::string group = "1";
};

// Pacing sleeps of the sessions end at once; the steps' own waits go through the rig.
class NoSleepClock : public IClock {
 public:
  void Sleep(int) override {}
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

struct DiagRig : OwnModelRig {
  // telnet2TimeoutMs bounds each request of the event-driven session.
  explicit DiagRig(const std::string& profile, int telnet2TimeoutMs = 3000)
      : OwnModelRig("router", "R-9000", profile,
                    {.providers = true,
                     .channels = true,
                     .kestrum = KestrumRegistered(),
                     .globals = true,
                     .eventsTimeoutMs = telnet2TimeoutMs}) {
    InstallClock(&clock_);
    // Waits pump the events, as the wizard's do, so a reply that comes in pieces is whole before
    // the step goes on.
    rig.Waits().scale = 0.005;
    rig.Services().pc.internetByName = [this] { return internetAnswers; };
  }
  ~DiagRig() { InstallClock(nullptr); }

  void SetChannels(const std::vector<ChannelSpec>& specs) {
    auto& list = providers->ChannelList;
    list.clear();
    for (std::size_t i = 0; i < specs.size(); ++i) {
      auto c = std::make_unique<TPVC>();
      c->ID = std::to_string(i + 1);
      c->PVC_NAME = "Channel " + std::to_string(i + 1);
      c->ENCAPSULATION = specs[i].encapsulation;
      c->MODE = specs[i].mode;
      c->PVC_TYPE = specs[i].pvcType;
      c->GROUP_ISP = specs[i].group;
      c->MAX_IDLE_TIME = "300";
      list.push_back(std::move(c));
    }
  }
  // The console lines of every session, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> all;
    for (unsigned session = 1;; ++session) {
      if (console->Journal().Received(session).empty()) break;
      for (auto& line : ConsoleLines(*console, session)) all.push_back(line);
    }
    return all;
  }
  // The lines that are commands (no login, menu choices or blank lines).
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (auto& line : Lines())
      if (!line.empty() && line != "admin" && line != device.Password && line != "24" &&
          line != "8")
        commands.push_back(line);
    return commands;
  }
  // The commands once the exit command came in (it may still be on its way when the step
  // ends), without the line a session sends when it leaves right after its login.
  std::vector<std::string> CommandsUpToExit() const {
    console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    std::vector<std::string> commands = Commands();
    std::erase(commands, "blank command");
    return commands;
  }

  bool internetAnswers = false;

 private:
  NoSleepClock clock_;
};

// Counts how often a line was received.
inline int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
