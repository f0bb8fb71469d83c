/*
 * Holds an INI file as its raw lines in memory: reads scan them, and writes edit them in place,
 * then rewrite the whole file through a temporary file that is renamed over the old one. SetAll
 * applies every assignment and then saves once; when the save fails, the lines are put back so
 * memory matches the unchanged disk file. Changes made by others are seen only after Reload.
 */
#include "ProfileFile.h"

#include "HostDirectory.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace pelix {

namespace {

// Strips spaces, tabs, CR and LF from both ends; an all-whitespace string gives an empty one.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool equalNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// "[name]" gives name; anything else gives nullopt.
std::optional<std::string> sectionOf(const std::string& line) {
  std::string t = trim(line);
  // Example: "  [ Net ] " trims to "[ Net ]", close is 6, substr(1, 5) is " Net ", which trims to
  // "Net"; "[abc" without ']' is no section.
  if (t.size() >= 2 && t.front() == '[') {
    size_t close = t.find(']');
    if (close != std::string::npos) return trim(t.substr(1, close - 1));
  }
  return std::nullopt;
}

// Splits at the first '=', so "a = b=c" gives key "a" and value "b=c"; an empty key or one
// starting with ';' is a comment and gives nullopt.
std::optional<std::pair<std::string, std::string>> keyValueOf(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string key = trim(line.substr(0, eq));
  if (key.empty() || key[0] == ';') return std::nullopt;
  return std::make_pair(key, trim(line.substr(eq + 1)));
}

bool writeDurably(const std::string& path, const std::string& bytes) {
  // The process id in the temporary name keeps two processes writing the same file from sharing
  // one temporary file.
  std::string temp = path + ".tmp." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  // write may take fewer bytes than asked, so the loop advances by what was written; a zero or
  // negative return ends it as a failure.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  // close runs first, so the descriptor is closed even when an earlier step already failed.
  ok = close(fd) == 0 && ok;
  // The temporary file is removed on any failure, so the target is only ever replaced by a
  // complete, synced file.
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // Its result is not checked: the rename has already taken place, so true is returned.
  SyncFileToDisk(path);
  return true;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) { Reload(); }

void ProfileFile::Reload() {
  lines_.clear();
  // Binary mode keeps a CR before each LF; it is stripped below, so CRLF and LF files read alike.
  // A missing file leaves lines_ empty.
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

// Keys before the first header never match, since inSection starts false; a section header that
// appears twice is searched under both headers, and the first matching key wins.
std::optional<std::string> ProfileFile::Get(const std::string& section, const std::string& key) const {
  bool inSection = false;
  for (const auto& line : lines_) {
    if (auto s = sectionOf(line)) {
      inSection = equalNoCase(*s, section);
      continue;
    }
    if (!inSection) continue;
    if (auto kv = keyValueOf(line); kv && equalNoCase(kv->first, key)) return kv->second;
  }
  return std::nullopt;
}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
  auto v = Get(section, key);
  return v ? *v : fallback;
}

unsigned long ProfileFile::GetNumber(const std::string& section, const std::string& key,
                                     unsigned long fallback) const {
  auto v = Get(section, key);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  // Base 10; "12abc" gives 12, while "abc" leaves end at the start and gives the fallback.
  unsigned long n = std::strtoul(v->c_str(), &end, 10);
  return end == v->c_str() ? fallback : n;
}

// In file order, duplicates kept.
std::vector<std::string> ProfileFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (auto s = sectionOf(line)) out.push_back(*s);
  return out;
}

// Replaces the first matching key in the first matching section, stopping at the next header.
// Otherwise the line is inserted after the section's last non-blank line. Example: "[A]", "x=1",
// "", "[B]" with A.y=2 becomes "[A]", "x=1", "y=2", "", "[B]". A missing section is appended at
// the end.
void ProfileFile::apply(const Assignment& a) {
  std::string newLine = a.key + "=" + a.value;
  bool inSection = false;
  std::optional<size_t> lastOfSection;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (auto s = sectionOf(lines_[i])) {
      if (inSection) break;
      inSection = equalNoCase(*s, a.section);
      if (inSection) lastOfSection = i;
      continue;
    }
    if (!inSection) continue;
    if (!trim(lines_[i]).empty()) lastOfSection = i;
    if (auto kv = keyValueOf(lines_[i]); kv && equalNoCase(kv->first, a.key)) {
      lines_[i] = newLine;
      return;
    }
  }
  if (lastOfSection) {
    lines_.insert(lines_.begin() + static_cast<long>(*lastOfSection) + 1, newLine);
  } else {
    lines_.push_back("[" + a.section + "]");
    lines_.push_back(newLine);
  }
}

bool ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  return SetAll({{section, key, value}});
}

bool ProfileFile::SetAll(const std::vector<Assignment>& assignments) {
  // A copy of the lines so a failed save can restore them.
  auto before = lines_;
  for (const auto& a : assignments) apply(a);
  if (save()) return true;
  lines_ = std::move(before);
  return false;
}

bool ProfileFile::save() const {
  std::ostringstream out;
  // Every line is written with CRLF, including lines read from an LF-only file and a last line
  // that had no newline.
  for (const auto& line : lines_) out << line << "\r\n";
  return writeDurably(path_, out.str());
}

}  // namespace pelix
