#pragma once
// A stop that comes at the end of the batch of lines under way rather than at the end of the
// whole write: closing the window does not wait for the rest of a set-up. Every list of lines a
// set-up sends is a batch (ConsoleStep); between two of them the device is whole already.

#include <functional>

#include "Ordana/engine/StepServices.h"

// As StopWhenWhole, but a set-up under way stops at the end of its batch under way (at once
// between two batches); stop then hears DeviceLeft::PartWritten. False, and stop dropped, when an
// earlier stop waits already.
bool StopAtBatchEnd(StepServices& services, std::function<void(DeviceLeft)> stop);
// A stop that waits for the whole write comes at the end of the batch under way instead.
void BringStopToBatchEnd(StepServices& services);
