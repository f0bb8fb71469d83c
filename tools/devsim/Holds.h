#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace devsim {

// The replies a test holds back. A line of the profile's [hold LINE] sections keeps its reply while
// the hold of its name stands: the session serving it waits until the test releases the hold
// (Release, or a file of that name in the watched release folder) or the profile's hold limit
// passes. A released hold stays released: the line is answered at once from then on.
class Holds {
 public:
  Holds() = default;
  ~Holds();
  Holds(const Holds&) = delete;
  Holds& operator=(const Holds&) = delete;

  // Watches the folder: a file named after a hold that appears there (or was there already)
  // releases it. Throws std::runtime_error when the folder cannot be watched.
  void WatchFolder(const std::filesystem::path& folder);
  // Ends the watch; safe to call twice.
  void StopWatching();

  void Release(const std::string& name);
  bool Released(const std::string& name) const;

  // Waits held from this many sessions now, and ever begun.
  unsigned Holding(const std::string& name) const;
  unsigned HeldCount(const std::string& name) const;
  // Waits until a session holds a reply under the name (true at once while one does); false on
  // time-out.
  bool WaitForHeld(const std::string& name, std::chrono::milliseconds timeout) const;

  // One session's wait on a hold, from the hold's start to its end: its descriptor turns
  // readable when any hold is released, so the session can wait on it beside its socket.
  class Wait {
   public:
    Wait(Holds& holds, std::string name);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    int Descriptor() const { return event_; }
    // Takes the wake-up in, so that the descriptor waits again.
    void Drain() const;

   private:
    Holds& holds_;
    const std::string name_;
    int event_ = -1;
  };

 private:
  void Watch(int inotify, int stop, std::filesystem::path folder);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::set<std::string> released_;
  std::map<std::string, unsigned> holding_;
  std::map<std::string, unsigned> held_;
  std::set<int> waiting_;  // the descriptors of the waits now
  std::thread watcher_;
  int watcherStop_ = -1;
};

}  // namespace devsim
