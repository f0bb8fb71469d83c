/*
 * Waits on one descriptor with poll against a deadline fixed once on the steady clock.
 */
#include "Platform/inet/DescriptorWait.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <optional>

namespace platform::inet {

namespace {

using Clock = std::chrono::steady_clock;

Readiness WaitFor(int descriptor, short events, int timeoutMs) {
  std::optional<Clock::time_point> deadline;
  if (timeoutMs >= 0) deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd waited{descriptor, events, 0};
  for (;;) {
    int leftMs = -1;
    if (deadline) {
      // Rounded up, so 0.4 ms left waits 1 ms rather than polling with 0; after a signal 30 ms
      // into a 100 ms wait, poll gets 70.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      leftMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    const int rc = poll(&waited, 1, leftMs);
    // poll also reports POLLERR and POLLHUP as ready without their being asked for.
    if (rc > 0) return Readiness::Ready;
    if (rc == 0) return Readiness::TimedOut;
    if (errno != EINTR) return Readiness::Failed;
  }
}

}  // namespace

Readiness WaitReadable(int descriptor, int timeoutMs) {
  return WaitFor(descriptor, POLLIN, timeoutMs);
}

Readiness WaitWritable(int descriptor, int timeoutMs) {
  return WaitFor(descriptor, POLLOUT, timeoutMs);
}

}  // namespace platform::inet
