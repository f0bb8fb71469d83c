/*
 * Runs TCP connect tests on detached threads and lets callers wait on each with a timeout. A
 * PortCheckList holds its mutex, condition variable, entries and id counter in a Shared block
 * behind a shared_ptr. Each worker captures its own copy of that pointer, so the block stays alive
 * while any worker runs, even after the list is gone. StartPortCheck appends the entry before
 * starting the worker. The worker marks the entry finished and notifies. Wait ends on finish, on
 * removal or at the timeout. The helper functions start their checks, wait, then Clear, which
 * drops the entries of workers still running.
 */
#include "Libraries/Pelix/core/CPortCheck.h"

#include "Platform/inet/PortCheck.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelix::core {

bool CheckTcpPort(const std::string& address, unsigned port, unsigned boundMs) {
  return platform::inet::CheckTcpPort(platform::net::Ipv4Address::ParseLenient(address), port,
                                      boundMs);
}

struct PortCheckList::Shared {
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<CPortCheck> entries;
  uint64_t nextId = 1;
};

PortCheckList::PortCheckList() : shared_(std::make_shared<Shared>()) {}

uint64_t PortCheckList::StartPortCheck(const std::string& address, unsigned port) {
  CPortCheck record;
  record.address = address;
  record.port = port;
  {
    std::lock_guard lock(shared_->mutex);
    // Ids start at 1 and grow per list, so each id is unique within its list.
    record.id = shared_->nextId++;
    shared_->entries.push_back(record);
  }
  // The worker holds the shared list, never the caller's objects, so a late worker is harmless.
  std::thread([shared = shared_, record] {
    // The connect runs without the lock, bounded by kConnectBoundMs, so waiters and other workers
    // are not blocked.
    bool opened = CheckTcpPort(record.address, record.port);
    std::lock_guard lock(shared->mutex);
    for (auto& entry : shared->entries) {
      // When the entry was cleared, no id matches and the outcome is dropped.
      if (entry.id == record.id) {
        entry.opened = opened;
        entry.finished = true;
        break;
      }
    }
    shared->changed.notify_all();
  }).detach();
  return record.id;
}

bool PortCheckList::Wait(uint64_t id, unsigned timeoutMs) {
  std::unique_lock lock(shared_->mutex);
  auto find = [&]() -> CPortCheck* {
    for (auto& entry : shared_->entries)
      if (entry.id == id) return &entry;
    return nullptr;
  };
  // The predicate also ends the wait for an unknown or removed id; the lock is released while
  // waiting.
  shared_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    CPortCheck* entry = find();
    return !entry || entry->finished;
  });
  CPortCheck* entry = find();
  // True only for a finished check that opened; a timeout or a missing entry gives false.
  return entry && entry->finished && entry->opened;
}

std::vector<CPortCheck> PortCheckList::Entries() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->entries;
}

void PortCheckList::Clear() {
  std::lock_guard lock(shared_->mutex);
  shared_->entries.clear();
}

bool CheckPortWithWorker(const std::string& address, unsigned port, unsigned timeoutMs) {
  PortCheckList list;
  uint64_t id = list.StartPortCheck(address, port);
  bool opened = list.Wait(id, timeoutMs);
  // Clear drops the entry, so a worker still running writes nothing.
  list.Clear();
  return opened;
}

void FilterByOpenPort(const std::vector<std::string>& addresses, unsigned port, unsigned timeoutMs,
                      const std::function<void(const std::string&)>& removeNode) {
  PortCheckList list;
  std::vector<uint64_t> ids;
  // All checks are started before any wait, so they run at the same time.
  for (const auto& address : addresses) ids.push_back(list.StartPortCheck(address, port));
  // The waits run one after another, in input order, and a check that is already finished returns
  // at once; with n addresses the whole loop takes at most about n × timeoutMs.
  for (size_t i = 0; i < ids.size(); ++i)
    if (!list.Wait(ids[i], timeoutMs)) removeNode(addresses[i]);
  list.Clear();
}

}  // namespace pelix::core
