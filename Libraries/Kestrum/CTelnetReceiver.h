#pragma once
// Receives from the console until an expected text arrives (also when TCP cut it over two reads),
// the deadline passes while data keeps coming, the device falls silent, or it closes the
// connection. NUL bytes from the device are dropped.

#include "Platform/inet/TcpStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrum {

// The session a receiver works for: it is told at every receive step (for its Progress events),
// gives the calendar clock the deadlines are measured on, and sets how long a pause of the
// receiver's own lasts (its time scale).
class ReceiveOwner {
 public:
  virtual void TickProgress() = 0;
  virtual std::int64_t CalendarSeconds() = 0;
  virtual std::uint32_t OwnPauseMs(std::uint32_t ms) = 0;

 protected:
  ~ReceiveOwner() = default;
};

// The state of one wait.
struct CTelnetWaitState {
  std::string reply;        // every chunk of the wait, at most kMaxText bytes
  std::string fileName;     // receiving to a file
  bool fileFailed = false;  // a chunk could not be written to it; nothing more is written
  std::uint32_t result = 6;
  std::uint32_t timeOut = 0;  // milliseconds
  std::vector<std::string> expected;
};

class CTelnetReceiver {
 public:
  // Longest text one receive delivers and the reply text holds.
  static constexpr std::size_t kMaxText = 65835;
  // Silence: no data for the first wait, then a pause and a second wait, ends a wait with 6. The
  // two waits listen for the device; the pause is the receiver's own and takes the owner's scale.
  static constexpr int kFirstWaitMs = 700;
  static constexpr int kSilencePauseMs = 1000;
  static constexpr int kSecondWaitMs = 500;

  // `owner` may be null: then nothing is ticked and the system clock is used.
  CTelnetReceiver(const platform::inet::TcpStream& stream, ReceiveOwner* owner);

  // The two waits of the silence rule for the following waits, where the silence is the
  // session's own decision that the device has said all it will (the end of a login) rather
  // than a wait for an answer. Unset: kFirstWaitMs and kSecondWaitMs.
  void SetSilenceWaits(int firstMs, int secondMs) {
    firstWaitMs_ = firstMs;
    secondWaitMs_ = secondMs;
  }

  std::uint32_t WaitString(const std::string& expected, std::uint32_t timeOut);
  std::uint32_t WaitString(const std::string& expected, std::uint32_t timeOut, std::string& reply);
  // Appends every chunk to `fileName` (line feeds written as CR LF) until `expected` arrives;
  // 3 when a chunk could not be written.
  std::uint32_t WaitStringToFile(const std::string& expected, std::uint32_t timeOut,
                                 const std::string& fileName);
  std::uint32_t WaitAny(const std::vector<std::string>& expected, std::uint32_t timeOut);
  std::uint32_t WaitAny(const std::vector<std::string>& expected, std::uint32_t timeOut,
                        std::string& reply);

 private:
  void ReceiveUntil();
  void ReceiveToFileUntil();
  void ReceiveLoop(bool toFile);
  int WaitForChunk(bool toFile);
  // One receive into the buffer: bytes received (0 when the peer closed), or -1 on error.
  long ReceiveChunk();
  // Whether an expected text ends in `window` at or after `chunkStart` (the new chunk).
  bool ChunkCompletesExpected(std::string_view window, std::size_t chunkStart) const;
  std::size_t LongestExpected() const;
  std::int64_t Now();
  void Tick();

  const platform::inet::TcpStream& stream_;
  ReceiveOwner* owner_;
  int firstWaitMs_ = kFirstWaitMs;
  int secondWaitMs_ = kSecondWaitMs;
  CTelnetWaitState state_;
  std::unique_ptr<char[]> buffer_;
};

// Appends `text` to the file, each line feed written as CR LF; false when the file cannot be
// opened or the text not written whole.
bool AppendTextToFile(const std::string& fileName, std::string_view text);

}  // namespace kestrum
