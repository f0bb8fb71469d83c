#include "Libraries/Kestrum/CTelnetReceiver.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/win/LogAppender.h"

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>

namespace kestrum {

namespace {

// 1 when the socket has data (or an end or error to report), 0 when the time ran out, -1 on
// failure.
int WaitReadable(const platform::inet::TcpStream& stream, int timeoutMs) {
  switch (stream.WaitReadable(timeoutMs)) {
    case platform::inet::Readiness::Ready:
      return 1;
    case platform::inet::Readiness::TimedOut:
      return 0;
    case platform::inet::Readiness::Failed:
      break;
  }
  return -1;
}

}  // namespace

CTelnetReceiver::CTelnetReceiver(const platform::inet::TcpStream& stream, ReceiveOwner* owner)
    : stream_(stream), owner_(owner), buffer_(new char[kMaxText + 1]) {}

std::uint32_t CTelnetReceiver::WaitString(const std::string& expected, std::uint32_t timeOut) {
  state_.timeOut = timeOut;
  state_.expected.assign(1, expected);
  ReceiveUntil();
  return state_.result;
}

std::uint32_t CTelnetReceiver::WaitString(const std::string& expected, std::uint32_t timeOut,
                                          std::string& reply) {
  std::uint32_t result = WaitString(expected, timeOut);
  reply = state_.reply;
  return result;
}

std::uint32_t CTelnetReceiver::WaitStringToFile(const std::string& expected, std::uint32_t timeOut,
                                                const std::string& fileName) {
  state_.timeOut = timeOut;
  state_.expected.assign(1, expected);
  state_.fileName = fileName;
  ReceiveToFileUntil();
  return state_.result;
}

std::uint32_t CTelnetReceiver::WaitAny(const std::vector<std::string>& expected,
                                       std::uint32_t timeOut) {
  state_.timeOut = timeOut;
  state_.expected = expected;
  ReceiveUntil();
  return state_.result;
}

std::uint32_t CTelnetReceiver::WaitAny(const std::vector<std::string>& expected,
                                       std::uint32_t timeOut, std::string& reply) {
  std::uint32_t result = WaitAny(expected, timeOut);
  reply = state_.reply;
  return result;
}

std::int64_t CTelnetReceiver::Now() {
  return owner_ ? owner_->CalendarSeconds() : static_cast<std::int64_t>(std::time(nullptr));
}

void CTelnetReceiver::Tick() {
  if (owner_) owner_->TickProgress();
}

long CTelnetReceiver::ReceiveChunk() {
  const long n = stream_.Receive(buffer_.get(), kMaxText);
  if (n >= 0) buffer_[n] = 0;
  return n;
}

bool CTelnetReceiver::ChunkCompletesExpected(std::string_view window,
                                             std::size_t chunkStart) const {
  for (const std::string& text : state_.expected)
    if (platform::net::CompletedIn(window, chunkStart, text)) return true;
  return false;
}

std::size_t CTelnetReceiver::LongestExpected() const {
  std::size_t longest = 0;
  for (const std::string& text : state_.expected) longest = std::max(longest, text.size());
  return longest;
}

// Waits for the next chunk. Silence while receiving to a file is bounded by the time-out itself;
// otherwise by the first wait, a pause and a second wait. 1 data, 0 silence, -1 failure.
int CTelnetReceiver::WaitForChunk(bool toFile) {
  if (toFile)
    return WaitReadable(stream_,
                        state_.timeOut > 0x7FFFFFFFu ? -1 : static_cast<int>(state_.timeOut));
  int ready = WaitReadable(stream_, firstWaitMs_);
  if (ready != 0) return ready;
  const std::uint32_t pause = owner_ ? owner_->OwnPauseMs(kSilencePauseMs) : kSilencePauseMs;
  std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  return WaitReadable(stream_, secondWaitMs_);
}

void CTelnetReceiver::ReceiveUntil() { ReceiveLoop(false); }

void CTelnetReceiver::ReceiveToFileUntil() {
  state_.fileFailed = false;
  ReceiveLoop(true);
  // Text that could not be written is lost to the caller, so the wait fails with 3, the code of
  // a failed receive, whatever ended it. The wait still runs to its end, so the rest of the
  // reply does not spill into the next command's.
  if (state_.fileFailed) state_.result = 3;
}

void CTelnetReceiver::ReceiveLoop(bool toFile) {
  state_.result = 6;
  state_.reply.clear();
  if (!stream_.IsOpen()) {
    state_.result = 3;
    return;
  }
  const std::int64_t span = state_.timeOut / 1000 == 0 ? 1 : state_.timeOut / 1000;
  const std::int64_t start = Now();
  // TCP may cut the device's text anywhere: an expected text is matched over the end of what
  // came before and the new chunk, so one that arrives in two reads is found too.
  const std::size_t keep = LongestExpected() > 0 ? LongestExpected() - 1 : 0;
  std::string window;
  for (;;) {
    Tick();
    int ready = WaitForChunk(toFile);
    if (ready == 0) {
      state_.result = 6;
      return;
    }
    long received = ready < 0 ? -1 : ReceiveChunk();
    if (received < 0) {
      state_.result = 3;
      return;
    }
    // A zero byte is padding, not the end of the chunk's text: the prompt may follow it.
    const std::string chunk = platform::net::WithoutNul(
        std::string_view(buffer_.get(), static_cast<std::size_t>(received)));
    if (toFile) {
      // Written before it is matched, so the chunk with the prompt reaches the file too.
      // Once a chunk could not be written nothing more is: the file would have a hole.
      if (!chunk.empty() && !state_.fileFailed)
        state_.fileFailed = !AppendTextToFile(state_.fileName, chunk);
    } else {
      // The reply keeps what fits; matching goes on with every chunk.
      state_.reply.append(chunk, 0, kMaxText - state_.reply.size());
    }
    const std::size_t chunkStart = window.size();
    window += chunk;
    if (ChunkCompletesExpected(window, chunkStart)) {
      state_.result = 0;
      return;
    }
    window.erase(0, window.size() - std::min(window.size(), keep));
    if (received == 0) {
      state_.result = state_.expected.empty() ? 0 : 6;
      return;
    }
    if (Now() - start > span) {
      state_.result = 6;
      return;
    }
  }
}

bool AppendTextToFile(const std::string& fileName, std::string_view text) {
  // The capture holds what the device said, passwords included: it goes through the log
  // appender, private to its owner and never through a planted link.
  std::string converted;
  converted.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') converted.push_back('\r');
    converted.push_back(c);
  }
  try {
    platform::win::AppendLogEntry(fileName, converted);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace kestrum
