/*
 * Sleeps in 100 ms slices, pumping window events and checking for a cancel before each slice.
 */
#include "Ordana/engine/CancellableSleep.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/engine/WriteLog.h"

bool CancellableSleep(int milliseconds) {
  constexpr int kSlice = 100;
  // Time rounds up to whole slices: 250 ms runs three slices, so about 300 ms.
  for (int elapsed = 0; elapsed < milliseconds; elapsed += kSlice) {
    if (Setup && Setup->CancelRequested) {
      WriteLog("[018] Current operation canceled.");
      return false;
    }
    EventPump().Pump();
    Clock().Sleep(kSlice);
  }
  return true;
}
