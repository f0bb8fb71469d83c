/*
 * Holds the process-wide event pump and clock behind atomic pointers, starting with real ones that
 * pump Qt and sleep the thread; the Install functions swap them, and a null argument puts the real
 * one back.
 */
#include "Ordana/engine/WaitServices.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class QtEventPump : public IEventPump {
 public:
  void Pump() override {
    // Without a QCoreApplication, pumping does nothing.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
};

class SystemClock : public IClock {
 public:
  void Sleep(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

QtEventPump realPump;
SystemClock realClock;
std::atomic<IEventPump*> currentPump{&realPump};
std::atomic<IClock*> currentClock{&realClock};

}  // namespace

IEventPump& EventPump() { return *currentPump.load(); }
IClock& Clock() { return *currentClock.load(); }
void InstallEventPump(IEventPump* pump) { currentPump = pump ? pump : &realPump; }
void InstallClock(IClock* clock) { currentClock = clock ? clock : &realClock; }
