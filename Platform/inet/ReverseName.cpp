/*
 * Runs reverse DNS look-ups of IPv4 addresses on detached threads while the calling thread polls.
 * ReverseNames keeps up to limits.parallel threads running; each writes its answer into the shared
 * Lookups under its mutex. The caller wakes at least every 20 ms to collect finished look-ups,
 * give up on those past their own deadline, start more and ask stopped. ReverseName is the
 * single-address case.
 */
#include "Platform/inet/ReverseName.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::inet {

namespace {

// What the waiting caller and the look-up threads share; a thread still running after the caller
// gave up keeps it alive through its own reference.
struct Lookups {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> names;
  std::vector<bool> done;
};

std::string LookUp(const std::string& address) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr) != 1) return {};
  char host[NI_MAXHOST] = {};
  // NI_NAMEREQD makes getnameinfo fail when no name exists instead of returning the numeric
  // address, so such addresses come back empty.
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host,
                  sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
    return {};
  return host;
}

}  // namespace

std::vector<std::string> ReverseNames(const std::vector<std::string>& addresses,
                                      const ReverseLookupLimits& limits,
                                      const std::function<bool()>& stopped) {
  using Clock = std::chrono::steady_clock;
  const std::size_t count = addresses.size();
  if (count == 0) return {};
  auto shared = std::make_shared<Lookups>();
  shared->names.resize(count);
  shared->done.assign(count, false);

  const auto endOfAll = Clock::now() + limits.all;
  // A parallel of 0 or below still runs one look-up at a time.
  const std::size_t parallel = static_cast<std::size_t>(std::max(1, limits.parallel));
  std::vector<Clock::time_point> deadline(count, Clock::time_point::max());
  std::size_t started = 0;
  std::size_t running = 0;  // started, not done and not given up on

  std::vector<std::string> result(count);
  std::vector<bool> settled(count, false);
  std::size_t settledCount = 0;
  std::unique_lock lock(shared->mutex);
  while (true) {
    const auto now = Clock::now();
    // Take what came in; give up on what ran past its own limit.
    for (std::size_t i = 0; i < started; ++i) {
      // Skips slots already settled and those still running within their own deadline. A finished
      // slot takes its name; a late one stays empty.
      if (settled[i] || (!shared->done[i] && now < deadline[i])) continue;
      if (shared->done[i]) result[i] = shared->names[i];
      settled[i] = true;
      ++settledCount;
      --running;
    }
    if (settledCount == count || now >= endOfAll || (stopped && stopped())) break;
    while (started < count && running < parallel) {
      const std::size_t i = started++;
      deadline[i] = now + limits.each;
      ++running;
      // The thread holds its own copy of the address and a reference to the shared state, so it
      // can outlive this call.
      std::thread([shared, i, address = addresses[i]] {
        std::string name = LookUp(address);
        const std::lock_guard guard(shared->mutex);
        shared->names[i] = std::move(name);
        shared->done[i] = true;
        shared->changed.notify_all();
      }).detach();
    }
    // Releases the lock while waiting, and wakes on a finished look-up or after 20 ms to recheck
    // deadlines and stopped.
    shared->changed.wait_for(lock, std::chrono::milliseconds(20));
  }
  return result;
}

std::string ReverseName(const std::string& address, const ReverseLookupLimits& limits,
                        const std::function<bool()>& stopped) {
  ReverseLookupLimits one = limits;
  // The whole call is bounded by the one look-up's own limit.
  one.all = limits.each;
  one.parallel = 1;
  return ReverseNames({address}, one, stopped).front();
}

}  // namespace platform::inet
