#pragma once
// The wizard's clock at a fraction of the real one, as the walks run it: each sleep (the
// cancellable pauses of the sessions and the search among them) lasts that fraction, at least
// 1 ms, and Now() runs ahead by the rest; a timer that stands for the wizard's time is shortened
// alike. Time-outs measured on the system clock keep their length.

#include "Ordana/engine/WaitServices.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

class ScaledClock : public IClock {
 public:
  explicit ScaledClock(double scale) : scale_(scale) {}
  void Sleep(int milliseconds) override {
    if (milliseconds <= 0) return;
    const int real = Real(milliseconds);
    aheadMs_ += milliseconds - real;
    std::this_thread::sleep_for(std::chrono::milliseconds(real));
  }
  QDateTime Now() override { return QDateTime::currentDateTime().addMSecs(aheadMs_.load()); }
  int TimerInterval(int milliseconds) override { return Real(milliseconds); }
  // The real length of `milliseconds` of the wizard's time.
  int Real(int milliseconds) const {
    return milliseconds <= 0 ? 0
                             : std::max(1, static_cast<int>(std::lround(milliseconds * scale_)));
  }

 private:
  double scale_;
  std::atomic<std::int64_t> aheadMs_{0};
};
