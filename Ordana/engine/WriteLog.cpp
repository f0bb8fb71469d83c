#include "Ordana/engine/WriteLog.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Platform/win/LogAppender.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

std::mutex logMutex;
// Raw output with the secrets cut, not yet written because its end could start a secret.
std::string heldRaw;
const std::string kModelCode = "9108";

// Secrets shorter than this are cut only where they stand as a word of their own: cut
// wherever they occur, a one-character password would take that character out of every
// later line. Where the wizard writes a secret itself it stands so (a command's argument, a
// line of its own, a value after a label), and values after password and key labels in device
// replies are masked whatever their length.
constexpr std::size_t kShortSecret = 4;

bool IsShort(const std::string& secret) { return secret.size() < kShortSecret; }

// Letters, digits and the bytes of non-ASCII characters make words; anything else parts them.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || byte >= 0x80;
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  for (auto pos = text.find(pattern); pos != std::string::npos;
       pos = text.find(pattern, pos + replacement.size()))
    text.replace(pos, pattern.size(), replacement);
}

// Where text stops being safe to write: the end, moved back past every tail that could still
// become one of the patterns or a save-cursor pair once more text follows. Moving back past one
// such tail can leave another (a cut re-forms a secret), so it repeats until none is left.
// A short secret may also stand whole at the end, undecided until the next character shows
// whether its word goes on.
std::size_t SafeEnd(const std::string& text, const std::vector<std::string>& patterns) {
  std::size_t end = text.size();
  for (bool moved = true; moved && end > 0;) {
    moved = false;
    if (text[end - 1] == '\x1b') {
      --end;
      moved = true;
      continue;
    }
    for (const auto& pattern : patterns) {
      const std::size_t longest = IsShort(pattern) ? pattern.size() : pattern.size() - 1;
      for (std::size_t n = std::min(longest, end); n > 0; --n) {
        // A whole short secret is still undecided only where a word may start with it.
        const bool undecided = n < pattern.size() || end == n || !IsWordByte(text[end - n - 1]);
        if (undecided && text.compare(end - n, n, pattern, 0, n) == 0) {
          end -= n;
          moved = true;
          break;
        }
      }
      if (moved) break;
    }
  }
  return end;
}

std::string TimeStamp() {
  const QDateTime now = Clock().Now();
  return (QLocale().toString(now.date(), QLocale::ShortFormat) + " " +
          now.time().toString("HH:mm:ss"))
      .toStdString();
}

void Append(const std::string& text, bool newLine) {
  if (!Setup) return;
  AppendToFile("<" + TimeStamp() + ">  " + text, Setup->ProgramFile("LOG.TXT"), newLine);
}

// Cuts the secrets and the save-cursor pairs; the model code stays for the final text.
// textEnds: nothing follows the text in the same line of output.
//
// One pass from the left: at each position the longest secret that starts there is cut, unless a
// longer one starts inside it (that one is cut whole, the text before it kept). A cut can join
// the text on its sides into a new secret or a new save-cursor pair, so after each cut the pass
// steps back over the kept text that could start one and reads it again. The step back is
// bounded by the longest pattern, so the pass stays linear in the text.
std::string CutSecrets(const std::string& text, std::vector<std::string> secrets,
                       bool textEnds = true) {
  std::erase_if(secrets, [](const std::string& secret) { return secret.empty(); });
  // Longer secrets first: the first that matches at a position is the longest there.
  std::stable_sort(secrets.begin(), secrets.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  const std::string saveCursor =
      "\x1b"
      "7";
  // Most text holds nothing to cut: one look for each pattern, and no copy.
  const bool nothingToCut =
      text.find(saveCursor) == std::string::npos &&
      std::none_of(secrets.begin(), secrets.end(), [&](const std::string& secret) {
        return text.find(secret) != std::string::npos;
      });
  if (nothingToCut) return text;

  // The bytes a pattern can start with, so that most positions cost one look.
  std::array<bool, 256> starts{};
  starts[static_cast<unsigned char>(saveCursor[0])] = true;
  std::size_t longest = saveCursor.size();
  for (const auto& secret : secrets) {
    starts[static_cast<unsigned char>(secret[0])] = true;
    longest = std::max(longest, secret.size());
  }
  // A short secret's word test looks one byte before it as well.
  const std::size_t stepBack = std::max(longest - 1, kShortSecret);

  // The kept text is buf[0, kept); the text still to read is buf[next, end).
  std::string buf = text;
  std::size_t kept = 0;
  std::size_t next = 0;
  const std::size_t end = buf.size();
  const auto matchesAt = [&](const std::string& pattern, std::size_t at) {
    return end - at >= pattern.size() && buf.compare(at, pattern.size(), pattern) == 0;
  };
  // The length of the longest pattern to cut at `at`, 0 if none.
  const auto cutAt = [&](std::size_t at) -> std::size_t {
    if (!starts[static_cast<unsigned char>(buf[at])]) return 0;
    for (const auto& secret : secrets) {
      if (!matchesAt(secret, at)) continue;
      if (!IsShort(secret)) return secret.size();
      // Only as a word of its own; the byte before is the last byte kept.
      const std::size_t after = at + secret.size();
      const bool wordBefore =
          at == next ? kept > 0 && IsWordByte(buf[kept - 1]) : at > 0 && IsWordByte(buf[at - 1]);
      const bool wordAfter = after < end ? IsWordByte(buf[after]) : !textEnds;
      if (!wordBefore && !wordAfter) return secret.size();
    }
    return matchesAt(saveCursor, at) ? saveCursor.size() : 0;
  };
  while (next < end) {
    std::size_t length = cutAt(next);
    if (length == 0) {
      buf[kept++] = buf[next++];
      continue;
    }
    // A longer secret that starts inside this one is cut whole; the text before it stays.
    for (std::size_t inside = next + 1; inside < next + length; ++inside) {
      const std::size_t other = cutAt(inside);
      if (other > length) {
        while (next < inside) buf[kept++] = buf[next++];
        length = other;
      }
    }
    next += length;
    // Read the kept tail again: joined with what follows, it may now hold a pattern.
    const std::size_t back = std::min(kept, stepBack);
    std::copy_backward(buf.begin() + static_cast<std::ptrdiff_t>(kept - back),
                       buf.begin() + static_cast<std::ptrdiff_t>(kept),
                       buf.begin() + static_cast<std::ptrdiff_t>(next));
    kept -= back;
    next -= back;
  }
  buf.resize(kept);
  return buf;
}

// Control bytes a terminal would act on (ESC sequences, window titles, BEL, BS, and the C1
// controls in their UTF-8 form) are written as "\x1b" escapes, so that reading the log in a
// terminal shows them instead of running them. Tab stays; line breaks go to lineBreak, which
// writes them, and are given the break's length (2 for CR LF and LF CR, else 1). escaped tells
// whether any byte was escaped.
template <typename LineBreak>
std::string EscapeControls(std::string_view text, LineBreak lineBreak, bool& escaped) {
  static const char hex[] = "0123456789abcdef";
  escaped = false;
  std::string result;
  result.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    escaped = true;
    result += "\\x";
    result += hex[byte >> 4];
    result += hex[byte & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      escape(byte);
      escape(next);
      ++i;
    } else if (byte == '\r' || byte == '\n') {
      const bool pair = (next == '\r' || next == '\n') && next != byte;
      lineBreak(result, text.substr(i, pair ? 2 : 1));
      if (pair) ++i;
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
      escape(byte);
    } else {
      result.push_back(static_cast<char>(byte));
    }
  }
  return result;
}

std::string EscapeControls(const std::string& text, bool& escaped) {
  return EscapeControls(
      text, [](std::string& out, std::string_view brk) { out += brk; }, escaped);
}

// The model code is replaced only in text about to be written: replaced earlier, it would
// hide a secret that holds it from the cut of a later chunk. The secrets are cut once more after
// the escapes, which could join the text around a control byte into one.
std::string Clean(const std::string& text, const std::vector<std::string>& secrets) {
  bool escaped = false;
  std::string result = EscapeControls(CutSecrets(text, secrets), escaped);
  // Cut text holds no secret any more; only escapes can make one.
  if (escaped) result = CutSecrets(result, secrets);
  ReplaceAll(result, kModelCode, "SLV");
  return result;
}

void WriteEntry(const QString& text) {
  try {
    std::lock_guard lock(logMutex);
    if (!Setup) return;
    const auto secrets = Setup->Secrets();
    if (!heldRaw.empty()) {
      Append(Clean(heldRaw, secrets), false);
      heldRaw.clear();
    }
    Append(Clean(text.toStdString(), secrets), true);
  } catch (...) {
    // A log that cannot be written is lost silently.
  }
}

}  // namespace

std::string CleanLogText(const std::string& text) {
  return Clean(text, Setup ? Setup->Secrets() : std::vector<std::string>{});
}

std::string CleanLogText(const std::string& text, const std::vector<std::string>& secrets) {
  return Clean(text, secrets);
}

void WriteLog(const QString& text) { WriteEntry(text); }

void WriteLogLine(const QString& text) { WriteEntry(text); }

void WriteLogRaw(const QString& text) {
  try {
    std::lock_guard lock(logMutex);
    if (!Setup) return;
    const auto secrets = Setup->Secrets();
    const std::string cut = CutSecrets(heldRaw + text.toStdString(), secrets, false);
    // Text that ends with a possible start of a secret (or of the model code) waits: the next
    // chunk may complete it, and once written it can no longer be cut.
    auto patterns = secrets;
    patterns.push_back(kModelCode);
    const std::size_t end = SafeEnd(cut, patterns);
    heldRaw = cut.substr(end);
    std::string cleaned = Clean(cut.substr(0, end), secrets);
    if (!cleaned.empty()) Append(cleaned, false);
  } catch (...) {
    // As for normal entries.
  }
}

std::string ReplyLogText(std::string_view reply) {
  bool escaped = false;
  std::string text = EscapeControls(
      reply, [](std::string& out, std::string_view) { out += "\r\n  "; }, escaped);
  // The indent of a line that never came.
  if (text.ends_with("\r\n  ")) text.resize(text.size() - 2);
  return text;
}

void AppendToFile(const std::string& data, const std::string& fileName, bool newLine) {
  platform::win::AppendLogEntry(fileName, data, newLine ? "\r\n" : "");
}
