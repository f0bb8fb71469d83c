#pragma once
// The waits the router powerline actions share beyond a line's time-out: the part's start after
// it is switched on, and the write of keys the user chose with a second try for each.

#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/RouterPowerlineAction.h"

namespace powerline {

// How long the part takes to come up after it is switched on or given a new network password.
inline constexpr int kAfterSwitchOnMs = 30000;

// The keys the user chose: each sent at once, one the part refused or left unanswered sent once
// more after 20 s.
inline constexpr KeyWritePlan kChosenKeysWrite{
    .waitBeforeMs = 0, .timeOutMs = kWriteMs, .secondTry = true, .secondTryWaitMs = 20000};

}  // namespace powerline
