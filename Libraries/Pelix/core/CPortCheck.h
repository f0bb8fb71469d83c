#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelix::core {

// One TCP port check: the address as text, the port, and whether the connect was accepted.
struct CPortCheck {
  uint64_t id = 0;
  std::string address;
  unsigned port = 0;
  bool opened = false;
  bool finished = false;
};

// How long one connect may take at most; a worker whose caller stopped waiting ends by then.
constexpr unsigned kConnectBoundMs = 21000;

// A blocking connect test; true when the connection is accepted within `boundMs`.
bool CheckTcpPort(const std::string& address, unsigned port, unsigned boundMs = kConnectBoundMs);

// The result list that the port-check workers and their caller share. Each check runs on its own
// thread; the caller waits a bounded time for each. Workers write only under the list's lock, and
// a worker that finishes after its entry was removed drops its outcome.
class PortCheckList {
 public:
  PortCheckList();

  // Starts one check and appends its entry; returns the entry's id.
  uint64_t StartPortCheck(const std::string& address, unsigned port);
  // Waits up to `timeoutMs` for the check; true when the port opened in that time.
  bool Wait(uint64_t id, unsigned timeoutMs);
  std::vector<CPortCheck> Entries() const;
  void Clear();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// The check behind a single port question: one worker, waited for up to `timeoutMs`.
bool CheckPortWithWorker(const std::string& address, unsigned port, unsigned timeoutMs);

// Checks every address at once and calls `removeNode` with each address whose port did not open in
// time, in order (two failing nodes with one address give two calls).
void FilterByOpenPort(const std::vector<std::string>& addresses, unsigned port, unsigned timeoutMs,
                      const std::function<void(const std::string&)>& removeNode);

}  // namespace pelix::core
