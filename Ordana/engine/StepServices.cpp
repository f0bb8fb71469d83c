#include "Ordana/engine/StepServices.h"

#include "Ordana/engine/CancellableSleep.h"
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
  bool Wait(int milliseconds) override { return CancellableSleep(milliseconds); }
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
