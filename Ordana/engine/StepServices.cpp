#include "Ordana/engine/StepServices.h"

#include <algorithm>

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"

namespace {

class Instant : public IStepWaits {
 public:
  bool Wait(int) override { return true; }
  void SleepNoPump(int) override {}
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

class Wizard : public IStepWaits {
 public:
  // Ends early, as on cancel, once the user asked to end the wizard: a step's wait must not hold
  // the closing program for its whole length.
  bool Wait(int milliseconds) override {
    constexpr int kSlice = 100;
    for (int left = milliseconds; left > 0; left -= kSlice) {
      if (Setup && Setup->EndRequested) return false;
      if (!CancellableSleep(std::min(left, kSlice))) return false;
    }
    return true;
  }
  void SleepNoPump(int milliseconds) override { Clock().Sleep(milliseconds); }
  QDateTime Now() override { return Clock().Now(); }
};

}  // namespace

IStepWaits& InstantWaits() {
  static Instant waits;
  return waits;
}

IStepWaits& WizardWaits() {
  static Wizard waits;
  return waits;
}
