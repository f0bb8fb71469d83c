#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

// One read from a client: the bytes exactly as they came, when, and from which session.
struct JournalEntry {
  unsigned session = 0;             // 1 for the first connection, counting up
  std::chrono::milliseconds at{0};  // since the journal was made
  std::string bytes;
};

// Every byte the device receives, kept in memory for tests (up to a bound) and, when a file is
// given, appended to it: one line per read, "+MS #SESSION "ESCAPED BYTES"", plus lines for
// connections opened and closed. The file holds passwords as typed, so it is made owner-only.
// Which sessions have ended is kept in memory too, so a test can wait for a client to hang up
// (or for the device to have hung up on it) instead of for a line that may never come.
class Journal {
 public:
  explicit Journal(std::size_t memoryLimit = 16 * 1024 * 1024);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Throws std::runtime_error when the file cannot be opened.
  void OpenFile(const std::filesystem::path& file);

  // Session 0 is the device itself: its notes go to the file and open or close no session.
  void RecordOpen(unsigned session, const std::string& peer);
  void RecordBytes(unsigned session, std::string_view bytes);
  // Recorded after the session's last read: its bytes are all in the journal by then.
  void RecordClose(unsigned session, const std::string& reason);
  // The device took the session's login: the bytes received before were the login's.
  void RecordLoggedIn(unsigned session);
  // A request of the web side, described on one line (file only): "+MS web TEXT".
  void RecordWeb(const std::string& text);
  // A file a command fetched, or why it could not (file only): "+MS #N fetch TEXT".
  void RecordFetch(unsigned session, const std::string& text);
  // A reply held back or let go (file only): "+MS #N held NAME: LINE", "+MS #N released NAME",
  // ... (the text holds no double quote: NoteText).
  void RecordHold(unsigned session, const std::string& text);

  std::vector<JournalEntry> Entries() const;
  // All bytes received, every session, in arrival order.
  std::string Received() const;
  // The bytes of one session.
  std::string Received(unsigned session) const;
  // The bytes of one session after its login (none while the device has not taken a login).
  std::string ReceivedAfterLogin(unsigned session) const;
  // Bytes that did not fit in memory (the file still has them).
  std::size_t DroppedBytes() const;
  // Forgets the bytes received so far; which sessions are open stays known.
  void Clear();

  // Whether the session was opened and has ended, from either side.
  bool Closed(unsigned session) const;
  // Why the session ended ("dropped on line N" where the device hung up); empty while it is open.
  std::string CloseReason(unsigned session) const;

  // Waits until the bytes received hold `text`; false on time-out.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout) const;
  // Waits until every session opened so far has ended (true at once when none was opened);
  // false on time-out.
  bool WaitForAllClosed(std::chrono::milliseconds timeout) const;

 private:
  void WriteLine(const std::string& line);
  std::chrono::milliseconds SinceStart() const;

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  const std::size_t memoryLimit_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<JournalEntry> entries_;
  std::string all_;
  std::map<unsigned, bool> sessions_;             // every session opened: whether it has ended
  std::map<unsigned, std::string> closeReasons_;  // why each ended session ended
  // The bytes each session had received in memory when its login was taken.
  std::map<unsigned, std::size_t> loginBytes_;
  std::size_t dropped_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace devsim
