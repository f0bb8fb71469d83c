#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace devsim {

// Cuts the client's byte stream into lines. CR, LF, CR LF and CR NUL each end one line (clients
// end commands with CR, menu choices with CR LF, and the pair may arrive in separate reads); a NUL
// anywhere else is dropped. Lines are bounded: a longer one is kept cut and marked, and only so
// many finished lines wait, so a flooding client costs a bounded amount of memory.
class LineReader {
 public:
  struct Line {
    std::string text;
    bool tooLong = false;
  };

  explicit LineReader(std::size_t maxLineLength = 4096, std::size_t maxQueuedLines = 1024);

  void Feed(std::string_view bytes);
  bool HasLine() const { return !lines_.empty(); }
  Line Take();
  // Finished lines dropped because too many were waiting.
  std::size_t DroppedLines() const { return droppedLines_; }

 private:
  void EndLine();

  const std::size_t maxLineLength_;
  const std::size_t maxQueuedLines_;
  std::string current_;
  bool currentTooLong_ = false;
  bool afterCarriageReturn_ = false;
  std::deque<Line> lines_;
  std::size_t droppedLines_ = 0;
};

}  // namespace devsim
