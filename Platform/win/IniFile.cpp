/*
 * Reads and edits INI files line by line. Each public call takes the process-wide lock and loads
 * the whole file into a list of lines, each with its own line end. Sections and keys are found by
 * classifying lines as they are searched. Writes edit that list and store it back in one atomic
 * write. Nothing is cached between calls, so every call sees the file as it is now. Names are
 * checked before writing, and values are quoted where reading would otherwise strip blanks or a
 * quote pair.
 */
#include "Platform/win/IniFile.h"

#include "Platform/win/AtomicFile.h"
#include "Platform/win/TextConv.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <sys/stat.h>
#include <system_error>

namespace platform::win {
namespace {

// A file that starts with this mark has it stripped on load, and Store writes it back.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Only spaces and tabs count as blanks, so a CR left at the end of a last line is kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// What one line of an INI file is, by Windows rules.
struct IniLine {
  enum class Kind { Other, Section, Key } kind = Kind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // Key: raw text after the first '='
  size_t equals = 0;       // Key: position of '=' in the line
};

// Blank lines and lines starting with ';' are Other. A header missing its ']' still counts, and
// its name runs to the line's end: "[ Net " gives "Net". A key's name and '=' position come from
// the untrimmed line, so equals indexes the stored text. This lets WriteString keep everything
// before the '='. A line without '=' is Other.
IniLine Classify(std::string_view line) {
  IniLine result;
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';') return result;
  if (text.front() == '[') {
    result.kind = IniLine::Kind::Section;
    const size_t close = text.find(']');
    result.name =
        Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return result;
  }
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return result;
  result.kind = IniLine::Kind::Key;
  result.name = Trim(line.substr(0, equals));
  result.value = line.substr(equals + 1);
  result.equals = equals;
  return result;
}

// Trims first, then drops one pair of matching quotes of either kind. So ' "a b" ' gives a b,
// while "a is returned as it is.
std::string Unquote(std::string_view raw) {
  std::string_view value = Trim(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Quotes a value that reading would otherwise change (edge blanks, a surrounding quote pair).
std::string QuoteForWriting(std::string_view value) {
  // Quoting always uses double quotes, even around a value that is already quoted: 'x' is written
  // as "'x'", which Unquote turns back into 'x'.
  const bool edgeBlank = !value.empty() && (Trim(value).size() != value.size());
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  if (edgeBlank || quoted) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

// One lock for every IniFile of the process: the wizard and the component servers it loads may
// hold separate objects on the same file.
std::mutex& IniFilesMutex() {
  static std::mutex mutex;
  return mutex;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A ']' would end the header early, and edge blanks would be trimmed on reading. Either one would
// make the written section unfindable by the name it was written under.
void CheckSection(std::string_view section) {
  if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
      Trim(section).size() != section.size()) {
    throw IniFileError("Invalid INI section name '" + std::string(section) + "'");
  }
}

void CheckKey(std::string_view key) {
  // A key starting with '[' would read as a section header, and one starting with ';' as a
  // comment. An '=' would split the name.
  if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';' || Trim(key).size() != key.size()) {
    throw IniFileError("Invalid INI key name '" + std::string(key) + "'");
  }
}

}  // namespace

// One loaded copy of the file. Each line's text holds no '\n'; the bytes that ended it are kept
// apart in end.
struct IniFile::Content {
  struct Line {
    std::string text;
    std::string end;  // the bytes that ended it as read; "" for a new line or a last one without
  };
  static std::string LineEnd(const Line& line, const std::string& fileLineEnd);
  std::vector<Line> lines;
  std::string lineEnd = "\n";  // for new lines: the first line's
  bool bom = false;
  // When false, whichever line is last after an edit is written without a line end, so the file
  // keeps ending without a break.
  bool finalLineEnd = true;
  // Set only when text was read. Store then narrows the mode to the file's current bits.
  bool exists = false;

  // [header, end) of the first section of that name; header == npos when there is none.
  std::pair<size_t, size_t> FindSection(std::string_view section) const {
    const size_t none = std::string::npos;
    size_t header = none;
    for (size_t i = 0; i < lines.size(); ++i) {
      const IniLine line = Classify(lines[i].text);
      if (line.kind != IniLine::Kind::Section) continue;
      // The first header after the match ends its range. With [A] at index 0 and [B] at index 3,
      // "a" gives {0, 3}, and a later [A] is never looked at.
      if (header != none) return {header, i};
      if (EqualsIgnoreCase(line.name, section)) header = i;
    }
    return {header, lines.size()};
  }

  // Index of the first line of the key within the section range, or npos.
  size_t FindKey(std::pair<size_t, size_t> range, std::string_view key) const {
    // A missing section has no keys. Lines before the first header lie in no range and are never
    // searched.
    if (range.first == std::string::npos) return std::string::npos;
    for (size_t i = range.first + 1; i < range.second; ++i) {
      const IniLine line = Classify(lines[i].text);
      if (line.kind == IniLine::Kind::Key && EqualsIgnoreCase(line.name, key)) return i;
    }
    return std::string::npos;
  }
};

// The end written after a line: the one it was read with, else the file's. A line read without
// an end (the last one) whose text ends in CR gets CR LF whatever the file's: a bare LF would
// join that CR into the line end, and the value would lose it on the next read.
std::string IniFile::Content::LineEnd(const Line& line, const std::string& fileLineEnd) {
  if (!line.end.empty()) return line.end;
  return line.text.ends_with('\r') ? "\r\n" : fileLineEnd;
}

IniFile::IniFile(std::filesystem::path path, mode_t mode) : path_(std::move(path)), mode_(mode) {}

IniFile::Content IniFile::Load(bool forWriting) const {
  Content content;
  std::optional<std::string> text;
  try {
    text = ReadWholeFile(path_);
  } catch (const std::system_error& e) {
    // An unreadable file reads like a missing one, as on Windows; a write must not replace
    // what it could not read.
    if (forWriting) throw IniFileError(e.what());
    return content;
  }
  // When ReadWholeFile returns no text, the result has no lines and exists is false, so a writer
  // creates the file.
  if (!text) return content;
  content.exists = true;
  std::string_view rest = *text;
  if (rest.starts_with(kBom)) {
    content.bom = true;
    rest.remove_prefix(kBom.size());
  }
  // New lines take CR LF only when a CR stands just before the first '\n', else the default LF;
  // "a\r\nb\n" uses CR LF.
  const size_t firstBreak = rest.find('\n');
  if (firstBreak != std::string_view::npos && firstBreak > 0 && rest[firstBreak - 1] == '\r')
    content.lineEnd = "\r\n";
  // An empty file counts as ending in a break, so lines added to it get line ends.
  content.finalLineEnd = rest.empty() || rest.back() == '\n';
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // The final piece with no '\n' after it keeps an empty end, even when it ends in CR; LineEnd
    // deals with that case.
    std::string ending = end == std::string_view::npos ? "" : "\n";
    if (!ending.empty() && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      ending = "\r\n";
    }
    content.lines.push_back({std::string(line), std::move(ending)});
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return content;
}

void IniFile::Store(const Content& content) {
  // Rebuilds the text from the lines: the mark first if it was read, then each line followed by
  // its end, with the last line's end only when finalLineEnd is set.
  std::string text = content.bom ? std::string(kBom) : std::string();
  for (size_t i = 0; i < content.lines.size(); ++i) {
    const auto& line = content.lines[i];
    text += line.text;
    if (i + 1 < content.lines.size() || content.finalLineEnd)
      text += Content::LineEnd(line, content.lineEnd);
  }
  // Example: mode_ 0644 over an existing 0600 file writes 0600, since only bits set in both are
  // kept. A new file, or one stat cannot read, takes mode_ as it is.
  mode_t mode = mode_;
  struct stat st {};
  if (content.exists && ::stat(path_.c_str(), &st) == 0)
    mode &= st.st_mode & 07777;  // never loosen
  try {
    // A failed write comes out as IniFileError, the same type thrown for bad names and values.
    WriteFileAtomically(path_, text, mode);
  } catch (const std::system_error& e) {
    throw IniFileError(e.what());
  }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  // Reads take the same lock as writes, so a read in this process never runs in the middle of one
  // of its writes.
  std::lock_guard guard(IniFilesMutex());
  const Content content = Load();
  const size_t index = content.FindKey(content.FindSection(section), key);
  if (index == std::string::npos) return std::string(defaultValue);
  // The stored line is classified again to get its raw value, which Unquote then trims and
  // unquotes.
  return Unquote(Classify(content.lines[index].text).value);
}

bool IniFile::ParseInteger(std::string_view text, int& value) {
  // Blanks are allowed around the whole text. "$" or "0x" with no digits after it gives false.
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  unsigned long long n = 0;
  for (char c : text) {
    const int value = HexDigitValue(static_cast<unsigned char>(c));
    // A digit value at or above the base fails, so in base 10 any value of 10 or more rejects the
    // text.
    if (value < 0 || value >= static_cast<int>(base)) return false;
    const auto digit = static_cast<unsigned>(value);
    n = n * base + digit;
    // Checking after every digit keeps n within 32 bits, so n cannot overflow however many digits
    // follow.
    if (n > 0xFFFFFFFFull) return false;
  }
  if (base == 10) {
    // Decimal accepts -2147483648 through 2147483647; an n of 2147483648 passes only with a minus
    // sign.
    if (n > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
    value = negative ? static_cast<int>(-static_cast<long long>(n)) : static_cast<int>(n);
  } else {
    // Hexadecimal fills all 32 bits: "$FFFFFFFF" is -1.
    const auto bits = static_cast<std::uint32_t>(n);
    // A negative hex value is the two's complement of its bits: "-$1" gives 0xFFFFFFFF, which is
    // -1, and "-$FFFFFFFF" gives 1.
    value = static_cast<int>(negative ? 0u - bits : bits);
  }
  return true;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  int value = 0;
  // An absent key reads as "", which ParseInteger rejects, so a missing key and a non-numeric
  // value both give the default.
  return ParseInteger(ReadString(section, key, ""), value) ? value : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default goes in as 1 or 0 and comes back unchanged when the value is missing or bad. Any
  // nonzero integer reads as true, so "$FF" is true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Names and value are checked before locking or loading, so bad input throws without touching
  // the file.
  CheckSection(section);
  CheckKey(key);
  if (HasLineBreak(value))
    throw IniFileError("INI value of '" + std::string(key) + "' holds a line break");
  std::lock_guard guard(IniFilesMutex());
  Content content = Load(true);
  const std::string text = QuoteForWriting(value);
  const auto range = content.FindSection(section);
  const size_t index = content.FindKey(range, key);
  if (index != std::string::npos) {
    std::string& line = content.lines[index].text;
    // Only the text after '=' changes; the key's spelling, case and any blanks before '=' stay as
    // they are in the file.
    line = line.substr(0, Classify(line).equals) + "=" + text;
  } else if (range.first != std::string::npos) {
    size_t after = range.first;  // after the section's last key, before blank lines and comments
    for (size_t i = range.first + 1; i < range.second; ++i) {
      if (Classify(content.lines[i].text).kind == IniLine::Kind::Key) after = i;
    }
    // Inserting after the last key keeps the section's trailing blank lines and comments below the
    // new key. A section with no keys gets the new key right after its header.
    content.lines.insert(content.lines.begin() + static_cast<std::ptrdiff_t>(after + 1),
                         {std::string(key) + "=" + text, ""});
  } else {
    // A missing section is appended at the end of the file, header first, then the key.
    content.lines.push_back({"[" + std::string(section) + "]", ""});
    content.lines.push_back({std::string(key) + "=" + text, ""});
  }
  Store(content);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  // Keys come from ReadSectionValues, so each name appears once, in its first spelling and in file
  // order.
  for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    std::string_view section) const {
  std::lock_guard guard(IniFilesMutex());
  const Content content = Load();
  const auto range = content.FindSection(section);
  std::vector<std::pair<std::string, std::string>> values;
  if (range.first == std::string::npos) return values;
  std::unordered_set<std::string> seen;  // folded names: a long section is read in one pass
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const IniLine line = Classify(content.lines[i].text);
    // A line such as "=x" has an empty name and is left out.
    if (line.kind != IniLine::Kind::Key || line.name.empty()) continue;
    // Only the first key of each folded name is kept, which is the one ReadString finds.
    if (seen.insert(FoldCase(line.name)).second)
      values.emplace_back(std::string(line.name), Unquote(line.value));
  }
  return values;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::lock_guard guard(IniFilesMutex());
  const Content content = Load();
  std::vector<std::string> sections;
  for (const auto& stored : content.lines) {
    const IniLine line = Classify(stored.text);
    if (line.kind != IniLine::Kind::Section) continue;
    bool seen = false;
    // A linear search over the names kept so far, so each section is listed under its first
    // spelling.
    for (const auto& name : sections) seen = seen || EqualsIgnoreCase(name, line.name);
    if (!seen) sections.emplace_back(line.name);
  }
  return sections;
}

bool IniFile::SectionExists(std::string_view section) const {
  // A section holding only comments, blank lines or empty-named keys counts as absent, even though
  // its header is there.
  return !ReadSectionValues(section).empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  std::lock_guard guard(IniFilesMutex());
  const Content content = Load();
  return content.FindKey(content.FindSection(section), key) != std::string::npos;
}

void IniFile::EraseSection(std::string_view section) {
  std::lock_guard guard(IniFilesMutex());
  Content content = Load(true);
  bool changed = false;
  // The search runs again after each erase, since a later section of the same name is found only
  // once the earlier one is gone. Erasing [header, end) also removes its trailing comments.
  for (auto range = content.FindSection(section); range.first != std::string::npos;
       range = content.FindSection(section)) {
    content.lines.erase(content.lines.begin() + static_cast<std::ptrdiff_t>(range.first),
                        content.lines.begin() + static_cast<std::ptrdiff_t>(range.second));
    changed = true;
  }
  // When no section matched, nothing is written, so erasing never creates the file.
  if (changed) Store(content);
}

void IniFile::ReplaceSection(std::string_view section,
                             const std::vector<std::pair<std::string, std::string>>& values) {
  // Every name and value is checked before loading, so one bad pair throws and leaves the file
  // unchanged.
  CheckSection(section);
  for (const auto& [key, value] : values) {
    CheckKey(key);
    if (HasLineBreak(value)) throw IniFileError("INI value of '" + key + "' holds a line break");
  }
  std::lock_guard guard(IniFilesMutex());
  Content content = Load(true);
  for (auto range = content.FindSection(section); range.first != std::string::npos;
       range = content.FindSection(section))
    content.lines.erase(content.lines.begin() + static_cast<std::ptrdiff_t>(range.first),
                        content.lines.begin() + static_cast<std::ptrdiff_t>(range.second));
  // The header is appended even when values is empty, which leaves an empty section.
  content.lines.push_back({"[" + std::string(section) + "]", ""});
  for (const auto& [key, value] : values)
    content.lines.push_back({key + "=" + QuoteForWriting(value), ""});
  Store(content);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  std::lock_guard guard(IniFilesMutex());
  Content content = Load(true);
  bool changed = false;
  // Every line of the key goes: a later duplicate would otherwise come to light.
  for (size_t index;
       (index = content.FindKey(content.FindSection(section), key)) != std::string::npos;) {
    // The search restarts after each erase, because erasing shifts the indices of later lines.
    content.lines.erase(content.lines.begin() + static_cast<std::ptrdiff_t>(index));
    changed = true;
  }
  // As in EraseSection, an absent key leaves the file unwritten.
  if (changed) Store(content);
}

}  // namespace platform::win
