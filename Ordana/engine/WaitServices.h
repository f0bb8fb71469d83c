#pragma once
// The event pump and clock that waits and the log use. The real ones pump the
// Qt event loop and sleep; tests install fakes that never sleep or sleep a fraction of each wait.

#include <QDateTime>

class IEventPump {
 public:
  virtual ~IEventPump() = default;
  // Handles the pending events of the calling thread.
  virtual void Pump() = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual void Sleep(int milliseconds) = 0;
  virtual QDateTime Now() = 0;
  // The real interval of a timer that stands for this much of the wizard's time: the same on the
  // system clock; a test clock that runs faster gives less.
  virtual int TimerInterval(int milliseconds) { return milliseconds; }
};

IEventPump& EventPump();
IClock& Clock();
// nullptr puts the real one back. The caller keeps ownership.
void InstallEventPump(IEventPump* pump);
void InstallClock(IClock* clock);
