#pragma once
// Bounded waits on any descriptor (a socket, a pipe, a capture handle's selectable descriptor).

namespace platform::inet {

enum class Readiness { Ready, TimedOut, Failed };

// Waits until `descriptor` has input (or an end or error to report) or `timeoutMs` has passed; a
// negative time-out waits without end. A signal does not end the wait: it goes on for the time
// that is left.
Readiness WaitReadable(int descriptor, int timeoutMs);
// The same for room to write: Ready when the descriptor takes data (or has an error to
// report).
Readiness WaitWritable(int descriptor, int timeoutMs);

}  // namespace platform::inet
