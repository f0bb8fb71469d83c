/*
 * Records what the device receives, in two places. Each Record call writes one timestamped line to
 * the optional file while holding the mutex. RecordBytes also keeps the bytes in memory up to
 * memoryLimit_ and counts whatever does not fit. sessions_ and closeReasons_ track which sessions
 * are open and why each one ended, and changed_ wakes WaitFor and WaitForAllClosed. loginBytes_
 * stores each session's in-memory byte count at login, so ReceivedAfterLogin can cut that
 * session's bytes at that point.
 */
#include "tools/devsim/Journal.h"

#include "tools/devsim/ConsoleText.h"

#include <algorithm>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace devsim {

Journal::Journal(std::size_t memoryLimit) : memoryLimit_(memoryLimit) {}

Journal::~Journal() {
  if (file_) std::fclose(file_);
}

void Journal::OpenFile(const std::filesystem::path& file) {
  // Mode 0600 applies only when the file is created; an existing file keeps its mode and is
  // appended to.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("journal " + file.string() + ": " + std::strerror(errno));
  // On success the stream owns fd and closes it with fclose; on failure fd is closed here.
  std::FILE* stream = ::fdopen(fd, "a");
  if (!stream) {
    ::close(fd);
    throw std::runtime_error("journal " + file.string() + ": " + std::strerror(errno));
  }
  // Swapped under the lock because every WriteLine call runs under it.
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = stream;
}

std::chrono::milliseconds Journal::SinceStart() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_);
}

void Journal::WriteLine(const std::string& line) {
  // Callers hold mutex_. Without a file, lines are dropped and only memory keeps the bytes. Each
  // line is flushed, so the file can be read while the device runs.
  if (!file_) return;
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void Journal::RecordOpen(unsigned session, const std::string& peer) {
  std::lock_guard lock(mutex_);
  WriteLine("+" + std::to_string(SinceStart().count()) + " #" + std::to_string(session) + " open " +
            peer);
  // Session 0 is not tracked, so it never keeps WaitForAllClosed waiting. Opening a known session
  // marks it open again.
  if (session != 0) sessions_[session] = false;
}

void Journal::RecordClose(unsigned session, const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    WriteLine("+" + std::to_string(SinceStart().count()) + " #" + std::to_string(session) +
              " close " + reason);
    // Session 0 returns inside the lock and skips the notify, since no waited-on state changed.
    if (session == 0) return;
    sessions_[session] = true;
    closeReasons_[session] = reason;
  }
  changed_.notify_all();
}

void Journal::RecordWeb(const std::string& text) {
  std::lock_guard lock(mutex_);
  WriteLine("+" + std::to_string(SinceStart().count()) + " web " + text);
}

void Journal::RecordFetch(unsigned session, const std::string& text) {
  std::lock_guard lock(mutex_);
  WriteLine("+" + std::to_string(SinceStart().count()) + " #" + std::to_string(session) +
            " fetch " + text);
}

void Journal::RecordHold(unsigned session, const std::string& text) {
  std::lock_guard lock(mutex_);
  WriteLine("+" + std::to_string(SinceStart().count()) + " #" + std::to_string(session) + " " +
            text);
}

void Journal::RecordBytes(unsigned session, std::string_view bytes) {
  if (bytes.empty()) return;
  {
    std::lock_guard lock(mutex_);
    const auto at = SinceStart();
    // The file line is written in full before the memory bound is applied, so the file keeps bytes
    // that memory drops.
    WriteLine("+" + std::to_string(at.count()) + " #" + std::to_string(session) + " \"" +
              EscapeBytes(bytes) + "\"");
    // With a limit of 16, 10 bytes held and a read of 8: room is 6, 6 are kept and 2 are counted
    // as dropped. Once memory is full, room is 0 and every later byte counts as dropped.
    const std::size_t room = all_.size() < memoryLimit_ ? memoryLimit_ - all_.size() : 0;
    const auto kept = bytes.substr(0, room);
    dropped_ += bytes.size() - kept.size();
    if (!kept.empty()) {
      all_ += kept;
      // entries_ gets only the kept part, so all_ always equals the entries' bytes joined in
      // order. A read with nothing kept adds no entry.
      entries_.push_back(JournalEntry{session, at, std::string(kept)});
    }
  }
  changed_.notify_all();
}

std::vector<JournalEntry> Journal::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::string Journal::Received() const {
  std::lock_guard lock(mutex_);
  return all_;
}

std::string Journal::Received(unsigned session) const {
  std::lock_guard lock(mutex_);
  std::string bytes;
  // Rebuilt from entries_ on each call, so the cost grows with everything in memory.
  for (const auto& entry : entries_)
    if (entry.session == session) bytes += entry.bytes;
  return bytes;
}

void Journal::RecordLoggedIn(unsigned session) {
  std::lock_guard lock(mutex_);
  // The offset is counted in memory, which is why ReceivedAfterLogin cuts the same in-memory
  // bytes. A second call for the same session moves the offset.
  std::size_t received = 0;
  for (const auto& entry : entries_)
    if (entry.session == session) received += entry.bytes.size();
  loginBytes_[session] = received;
}

std::string Journal::ReceivedAfterLogin(unsigned session) const {
  std::lock_guard lock(mutex_);
  const auto login = loginBytes_.find(session);
  if (login == loginBytes_.end()) return {};
  std::string bytes;
  for (const auto& entry : entries_)
    if (entry.session == session) bytes += entry.bytes;
  // min keeps substr in range when the offset exceeds what the session now has. With a login at 12
  // bytes and 30 received, the last 18 are returned.
  return bytes.substr(std::min(login->second, bytes.size()));
}

std::size_t Journal::DroppedBytes() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

// sessions_ and closeReasons_ are kept, so Closed and WaitForAllClosed still see every session.
void Journal::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  all_.clear();
  dropped_ = 0;
  // What a logged-in session receives from here on is after its login.
  for (auto& [session, bytes] : loginBytes_) bytes = 0;
}

std::string Journal::CloseReason(unsigned session) const {
  std::lock_guard lock(mutex_);
  const auto it = closeReasons_.find(session);
  return it != closeReasons_.end() ? it->second : std::string();
}

bool Journal::Closed(unsigned session) const {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(session);
  return it != sessions_.end() && it->second;
}

bool Journal::WaitFor(std::string_view text, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // all_ is one string, so the text may span two reads, even reads of different sessions.
  return changed_.wait_for(lock, timeout, [&] { return all_.find(text) != std::string::npos; });
}

bool Journal::WaitForAllClosed(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    // all_of over an empty map is true, which gives the immediate true when no session was opened.
    return std::all_of(sessions_.begin(), sessions_.end(),
                       [](const auto& session) { return session.second; });
  });
}

}  // namespace devsim
