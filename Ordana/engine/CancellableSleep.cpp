#include "CancellableSleep.h"

#include "TSetup.h"
#include "WaitServices.h"
#include "WriteLog.h"

bool CancellableSleep(int milliseconds) {
  constexpr int kSlice = 100;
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
