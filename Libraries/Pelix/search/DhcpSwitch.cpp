#include "Libraries/Pelix/search/DhcpSwitch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelix::search {
namespace {

constexpr unsigned kLoginRetryPauseMs = 1000;

// Shared by the caller and the worker; whichever finishes last frees it.
struct WorkerState {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  bool settingsRefused = false;
  bool commandStarted = false;  // the command is on its way: the caller waits for its end
  bool commandSent = false;
  bool abandoned = false;  // the caller gave up waiting: the device must be left as it is
};

// Whether the command may go out, decided under the lock the caller gives up under: either the
// caller has given up and the device stays as it is, or the caller waits for the command.
bool ClaimCommand(WorkerState& state) {
  std::lock_guard lock(state.mutex);
  state.commandStarted = !state.abandoned;
  return state.commandStarted;
}

// The code of a login the device refused (never tried again: the device may lock the account).
constexpr std::uint32_t kLoginRefused = 8;

// Whether one more login may follow a failed one: the first failure always gets its second
// attempt; after that a device that only did not let the session in (one that refuses its
// console while it restarts, say) is tried again until `deadline` of the system clock, while the
// caller still waits. Pauses `pauseMs` first; false when no attempt follows.
bool AnotherLogin(WorkerState& state, int attempts, std::uint32_t result,
                  std::chrono::steady_clock::time_point deadline, unsigned pauseMs) {
  if (attempts < 2) return true;
  if (result == kLoginRefused) return false;
  std::unique_lock lock(state.mutex);
  if (state.abandoned || std::chrono::steady_clock::now() >= deadline) return false;
  state.changed.wait_for(lock, std::chrono::milliseconds(pauseMs), [&] { return state.abandoned; });
  return !state.abandoned;
}

void DhcpOnTelnetThread(const TelnetFactory& telnet, const std::string& address,
                        const std::string& login, const std::string& password,
                        std::chrono::steady_clock::time_point loginDeadline, unsigned loginPauseMs,
                        const std::shared_ptr<WorkerState>& state) {
  bool sent = false;
  bool refused = false;
  try {
    if (auto session = telnet ? telnet() : nullptr) {
      session->AddReplyLogin("ogin:");
      session->AddReplyPassword("assword");
      session->AddReplyPrompt(">");
      session->AddReplyPrompt("#");
      // A value the object refuses would leave its default in place: its factory credentials.
      if (!session->PutHostIP(address) || !session->PutLogin(login) ||
          !session->PutPassword(password)) {
        refused = true;
      } else {
        std::uint32_t result = session->ConnectX();
        for (int attempts = 1;
             result != 0 && AnotherLogin(*state, attempts, result, loginDeadline, loginPauseMs);
             ++attempts)
          result = session->ConnectX();
        // A caller that has given up no longer watches for the new address: a device switched now
        // would move to an address nobody learns.
        if (result == 0 && ClaimCommand(*state)) {
          session->SendCommand1("config network dhcp", 2000);
          sent = true;
        }
      }
    }
  } catch (...) {
    // Whatever went wrong, the caller hears of it below.
  }
  std::lock_guard lock(state->mutex);
  state->finished = true;
  state->settingsRefused = refused;
  state->commandSent = sent;
  state->changed.notify_all();
}

long WholeSeconds() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

}  // namespace

bool R5300TMV_SetDHCPOn_GetNewIP(SearchHost& host, const TelnetFactory& telnet,
                                 const DhcpSwitchRequest& request, Ipv4Address& newIp) {
  newIp = {};
  std::string error;
  auto watch = host.OpenArpWatch(request.iface, request.timeoutSeconds * 1000, error);
  if (!watch) {
    if (!error.empty())
      host.Log("R5300TMV_SetDHCPOn_GetNewIP - Error in pcap_findalldevs: ", error);
    return false;
  }

  auto state = std::make_shared<WorkerState>();
  // The device has just been told to restart, often: its console may refuse the first logins.
  // They are tried again for the request's time-out, on the system clock, a pause apart.
  const auto loginDeadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
  std::thread worker(DhcpOnTelnetThread, telnet, request.deviceIp.ToString(), request.login,
                     request.password, loginDeadline, host.PauseLength(kLoginRetryPauseMs), state);
  const unsigned waitMs =
      request.workerWaitMs ? request.workerWaitMs : request.timeoutSeconds * 1000 + 5000;
  bool finishedInTime = false;
  {
    std::unique_lock lock(state->mutex);
    finishedInTime = state->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                                             [&] { return state->finished; });
  }
  if (!finishedInTime && request.afterWorkerWait) request.afterWorkerWait();
  {
    std::unique_lock lock(state->mutex);
    if (!state->finished && !state->commandStarted) {
      // A device that keeps the console busy: give up. The worker holds its own share of the
      // state and its own telnet object, and ends when its session gives up, without sending the
      // command.
      state->abandoned = true;
      host.Log("R5300TMV_SetDHCPOn_GetNewIP - telnet worker did not finish");
      lock.unlock();
      worker.detach();
      return false;
    }
    // The command is on its way and the device may move: its end (bounded by the command's own
    // time-out) tells whether to watch for the new address.
    state->changed.wait(lock, [&] { return state->finished; });
  }
  worker.join();
  if (state->settingsRefused) {
    host.Log(
        "R5300TMV_SetDHCPOn_GetNewIP - address, login or password refused by the telnet object");
    return false;
  }
  if (!state->commandSent) {
    host.Log("R5300TMV_SetDHCPOn_GetNewIP - login failed");
    return false;
  }

  constexpr Ipv4Address kDeviceOldDefault{192, 168, 1, 10};
  const long deadline = WholeSeconds() + static_cast<long>(request.timeoutSeconds);
  for (;;) {
    const auto read = watch->Next(request.timeoutSeconds * 1000);
    if (read.status != ArpWatch::Status::Packet) break;
    if (WholeSeconds() > deadline) break;
    const auto& frame = read.frame;
    if (frame.size() < 42) continue;
    if (!std::equal(request.deviceMac.begin(), request.deviceMac.end(), frame.begin() + 6))
      continue;
    const Ipv4Address sender{frame[28], frame[29], frame[30], frame[31]};
    // The device still answering from the address it had (the PC asked for it to log in) is no
    // new address.
    if (IsZero(sender) || sender == kDeviceOldDefault || sender == request.deviceIp) continue;
    newIp = sender;
    host.Sleep(300);
    break;
  }
  return !IsZero(newIp);
}

}  // namespace pelix::search
