#pragma once
// Helpers shared by the engine tests: a temporary program folder, a wizard
// state installed as the global one, and a clock and pump that never wait.

#include "Platform/win/Registry.h"
#include "tests/Platform/win/TempFolder.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"

#include <QDateTime>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

// A clock at a fixed time that records the time slept instead of sleeping.
class FakeClock : public IClock {
 public:
  void Sleep(int milliseconds) override { slept += milliseconds; }
  QDateTime Now() override { return QDateTime(QDate(2026, 12, 11), QTime(16, 30, 5)); }
  int slept = 0;
};

// Counts pumps and runs a scripted action at each.
class FakePump : public IEventPump {
 public:
  void Pump() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
  int pumps = 0;
  std::function<void(int)> onPump;
};

// A current device as the device layer describes it.
class FakeDevice : public IDeviceFacts {
 public:
  std::string Password(const TDev&) const override { return password; }
  std::string ModelName(const TDev&) const override { return "R-5300"; }
  std::string RecordModelName(const TDev&) const override { return "R-5300 TMV"; }
  std::string OfficialName(const TDev&) const override { return officialName; }
  // The engine only passes the device back to its facts, never looks inside.
  TDev* Dev() { return reinterpret_cast<TDev*>(this); }
  std::string password = "devpass";
  std::string officialName = "Orvek R-5300";
};

// Points the registry at a temporary folder, builds a wizard state on a
// temporary program folder, installs it as `Setup` together with the fakes.
class EngineFixture {
 public:
  EngineFixture() {
    ::setenv("ROUTELYNX_REGISTRY", (registry.Path()).c_str(), 1);
    InstallClock(&clock);
    InstallEventPump(&pump);
  }
  ~EngineFixture() {
    Setup = nullptr;
    InstallClock(nullptr);
    InstallEventPump(nullptr);
    ::unsetenv("ROUTELYNX_REGISTRY");
  }
  TSetup& MakeSetup(const std::string& iniName = "SETUP.INI") {
    state =
        std::make_unique<TSetup>(iniName, program.Path().string(), desktop.Path().string(), &reg);
    Setup = state.get();
    return *state;
  }

  TempFolder registry, program, desktop;
  platform::win::Registry reg{registry.Path()};
  FakeClock clock;
  FakePump pump;
  std::unique_ptr<TSetup> state;
};
