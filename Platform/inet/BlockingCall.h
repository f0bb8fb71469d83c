#pragma once
// Runs a blocking call on a worker thread while the calling thread, when it is the Qt main
// thread, keeps handling its events (timers, sockets, paint); elsewhere the call simply runs in
// place. The call's result or exception comes back to the caller.

#include <chrono>
#include <future>
#include <thread>
#include <type_traits>

namespace platform::inet {

// True on the thread of the running QCoreApplication.
bool OnQtMainThread();
// Handles the events pending on the calling thread.
void PumpEvents();

// afterPump runs on the calling thread after each round of events (the main thread only): where
// the caller looks at what the events changed, a stop asked for by the user, say.
template <class F, class AfterPump>
auto CallPumping(F&& call, AfterPump&& afterPump) -> std::invoke_result_t<F> {
  if (!OnQtMainThread()) return call();
  std::packaged_task<std::invoke_result_t<F>()> task(std::forward<F>(call));
  auto result = task.get_future();
  std::thread worker(std::move(task));
  while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    PumpEvents();
    afterPump();
  }
  worker.join();
  return result.get();
}

template <class F>
auto CallPumping(F&& call) -> std::invoke_result_t<F> {
  return CallPumping(std::forward<F>(call), [] {});
}

}  // namespace platform::inet
