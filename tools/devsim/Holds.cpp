/*
 * Keeps three records under one mutex: the names released, how many sessions wait on each name
 * now, and how many ever have. Release wakes waiters two ways: it writes to every live Wait's
 * eventfd, and it notifies the condition variable that WaitForHeld sleeps on. WatchFolder adds a
 * thread that polls an inotify descriptor beside a stop eventfd and releases each name that shows
 * up in the folder. StopWatching signals that eventfd and joins the thread. A Wait adds its
 * descriptor and its counts when it is built and takes them back when it is destroyed.
 */
#include "tools/devsim/Holds.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace devsim {

namespace {

// Adds 1 to the eventfd's counter, which makes it readable for anyone polling it; the write's
// result is not checked.
void Signal(int event) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(event, &one, sizeof one);
}

}  // namespace

Holds::~Holds() { StopWatching(); }

void Holds::WatchFolder(const std::filesystem::path& folder) {
  StopWatching();
  // Non-blocking, so a read with nothing queued returns EAGAIN, which Watch treats as "poll
  // again".
  const int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify < 0)
    throw std::runtime_error(std::string("the release folder: inotify: ") + std::strerror(errno));
  // Watched before it is read, so a file made in between is seen one way or the other.
  if (::inotify_add_watch(inotify, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    const std::string why = std::strerror(errno);
    ::close(inotify);
    throw std::runtime_error("the release folder " + folder.string() + ": " + why);
  }
  // The stop descriptor is polled first in Watch; it is left blocking because it is only polled,
  // never read.
  const int stop = ::eventfd(0, EFD_CLOEXEC);
  if (stop < 0) {
    ::close(inotify);
    throw std::runtime_error(std::string("the release folder: eventfd: ") + std::strerror(errno));
  }
  std::error_code error;
  // With the error_code form, a folder that cannot be listed yields an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    Release(entry.path().filename().string());
  // Set before the thread exists, so StopWatching always signals the descriptor this thread polls.
  watcherStop_ = stop;
  watcher_ = std::thread([this, inotify, stop, folder] { Watch(inotify, stop, folder); });
}

void Holds::StopWatching() {
  if (!watcher_.joinable()) return;
  // Watch sees the stop descriptor readable, leaves its loop and closes inotify itself; the stop
  // descriptor is closed only after join, so the thread never polls a closed one.
  Signal(watcherStop_);
  watcher_.join();
  ::close(watcherStop_);
  watcherStop_ = -1;
}

void Holds::Watch(int inotify, int stop, std::filesystem::path folder) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{stop, POLLIN, 0}, {inotify, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Stop is checked before inotify, so events still queued when Stop arrives are not handled.
    if (fds[0].revents) break;
    const ssize_t length = ::read(inotify, buffer, sizeof buffer);
    if (length <= 0) {
      if (length < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      break;
    }
    // A read can hold several records of different sizes; each takes its header plus `len` bytes
    // of padded name, so a name padded to 16 moves `at` by sizeof(inotify_event) + 16.
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An overflow record carries no name (len 0), so only the rescan below handles it.
      if (event->len > 0) Release(event->name);
      // The watch fell behind: whatever is in the folder now counts.
      if (event->mask & IN_Q_OVERFLOW) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
          Release(entry.path().filename().string());
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(inotify);
}

// Empty names are ignored. A name already in the set returns early, so a repeated release signals
// nobody.
void Holds::Release(const std::string& name) {
  if (name.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (!released_.insert(name).second) return;
    // Signalled while the lock is held: Wait's destructor removes its descriptor under the same
    // lock before closing it, so no closed descriptor is written here.
    for (const int event : waiting_) Signal(event);
  }
  changed_.notify_all();
}

bool Holds::Released(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return released_.count(name) > 0;
}

unsigned Holds::Holding(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = holding_.find(name);
  return found == holding_.end() ? 0 : found->second;
}

unsigned Holds::HeldCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = held_.find(name);
  return found == held_.end() ? 0 : found->second;
}

bool Holds::WaitForHeld(const std::string& name, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked first, so this returns true at once while a hold stands; Wait's
  // constructor and destructor notify to re-check it.
  return changed_.wait_for(lock, timeout, [&] {
    const auto found = holding_.find(name);
    return found != holding_.end() && found->second > 0;
  });
}

// Non-blocking, so Drain never blocks. If eventfd fails, event_ stays -1 and is not registered,
// but the counts are still kept.
Holds::Wait::Wait(Holds& holds, std::string name) : holds_(holds), name_(std::move(name)) {
  event_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  {
    std::lock_guard lock(holds_.mutex_);
    if (event_ >= 0) holds_.waiting_.insert(event_);
    // holding_ counts waits now and held_ counts waits ever begun: two sessions that start and one
    // that ends give Holding 1 and HeldCount 2.
    ++holds_.holding_[name_];
    ++holds_.held_[name_];
  }
  holds_.changed_.notify_all();
}

Holds::Wait::~Wait() {
  {
    std::lock_guard lock(holds_.mutex_);
    // Erasing -1, or a descriptor never added, does nothing. The map entry stays, at 0.
    holds_.waiting_.erase(event_);
    --holds_.holding_[name_];
  }
  holds_.changed_.notify_all();
  if (event_ >= 0) ::close(event_);
}

// A single read returns the eventfd counter and resets it to 0, however many releases were
// signalled; with nothing pending, the non-blocking read just fails.
void Holds::Wait::Drain() const {
  if (event_ < 0) return;
  std::uint64_t count = 0;
  [[maybe_unused]] const auto read = ::read(event_, &count, sizeof count);
}

}  // namespace devsim
