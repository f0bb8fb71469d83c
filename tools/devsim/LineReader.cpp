/*
 * Feed walks the bytes, builds current_ and hands each finished line to EndLine, which queues it
 * or counts it as dropped. afterCarriageReturn_ lasts across Feed calls, so a CR and an LF
 * arriving in separate reads still end one line. Callers check HasLine before Take.
 */
#include "tools/devsim/LineReader.h"

namespace devsim {

LineReader::LineReader(std::size_t maxLineLength, std::size_t maxQueuedLines)
    : maxLineLength_(maxLineLength), maxQueuedLines_(maxQueuedLines) {}

void LineReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const bool afterCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    if (c == '\r') {
      EndLine();
      afterCarriageReturn_ = true;
    } else if (c == '\n') {
      // An LF right after a CR is part of that line ending; an LF after an LF ends an empty line.
      if (!afterCarriageReturn) EndLine();
    } else if (c == '\0') {
      // CR NUL is a bare CR on a telnet line; a stray NUL carries nothing.
    } else if (current_.size() < maxLineLength_) {
      current_ += c;
    } else {
      // Bytes past the limit are discarded, but the line still ends at its terminator and is
      // marked.
      currentTooLong_ = true;
    }
  }
}

void LineReader::EndLine() {
  if (lines_.size() < maxQueuedLines_)
    lines_.push_back(Line{std::move(current_), currentTooLong_});
  else
    ++droppedLines_;
  current_.clear();
  currentTooLong_ = false;
}

// Requires HasLine(): the queue must not be empty.
LineReader::Line LineReader::Take() {
  Line line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

}  // namespace devsim
