#pragma once
// A wait that keeps the window responsive: whole 100 ms slices, events pumped
// before each, ending early when the user cancels.

// True when the whole time passed, false when CancelRequested of the wizard
// state was set (logged once; the flag stays set). Zero or less returns true at once.
bool CancellableSleep(int milliseconds);
