#include "WriteLog.h"

#include "TSetup.h"
#include "WaitServices.h"

#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace {

std::mutex logMutex;
// Cleaned raw output not yet written because it could be the start of a secret.
std::string heldRaw;

void EraseAll(std::string& text, const std::string& pattern) {
  if (pattern.empty()) return;
  // Repeat until it no longer occurs, so a secret that re-forms after a cut goes too.
  for (auto pos = text.find(pattern); pos != std::string::npos; pos = text.find(pattern))
    text.erase(pos, pattern.size());
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  for (auto pos = text.find(pattern); pos != std::string::npos; pos = text.find(pattern, pos + replacement.size()))
    text.replace(pos, pattern.size(), replacement);
}

// Length of the longest tail of text that is the beginning, not the whole, of a secret
// or of a save-cursor pair.
std::size_t PossibleSecretTail(const std::string& text, const std::vector<std::string>& secrets) {
  std::size_t longest = (!text.empty() && text.back() == '\x1b') ? 1 : 0;
  for (const auto& secret : secrets) {
    for (std::size_t n = std::min(secret.size() - 1, text.size()); n > longest; --n) {
      if (text.compare(text.size() - n, n, secret, 0, n) == 0) {
        longest = n;
        break;
      }
    }
  }
  return longest;
}

std::string TimeStamp() {
  const QDateTime now = Clock().Now();
  return (QLocale().toString(now.date(), QLocale::ShortFormat) + " " + now.time().toString("HH:mm:ss")).toStdString();
}

void Append(const std::string& text, bool newLine) {
  if (!Setup) return;
  AppendToFile("<" + TimeStamp() + ">  " + text, Setup->ProgramFile("LOG.TXT"), newLine);
}

std::string Clean(const std::string& text, std::vector<std::string> secrets) {
  // Longer secrets first, so that one which holds a shorter one is cut whole.
  std::stable_sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::string result = text;
  // Cutting a save-cursor pair can join the halves of a secret, so both cuts
  // repeat until neither finds anything.
  for (std::string before; before != result;) {
    before = result;
    for (const auto& secret : secrets) EraseAll(result, secret);
    ReplaceAll(result, "\x1b" "7", "");
  }
  ReplaceAll(result, "9108", "SLV");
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

void WriteLog(const QString& text) { WriteEntry(text); }

void WriteLogLine(const QString& text) { WriteEntry(text); }

void WriteLogRaw(const QString& text) {
  try {
    std::lock_guard lock(logMutex);
    if (!Setup) return;
    const auto secrets = Setup->Secrets();
    std::string cleaned = Clean(heldRaw + text.toStdString(), secrets);
    const std::size_t tail = PossibleSecretTail(cleaned, secrets);
    heldRaw = cleaned.substr(cleaned.size() - tail);
    cleaned.resize(cleaned.size() - tail);
    if (!cleaned.empty()) Append(cleaned, false);
  } catch (...) {
    // As for normal entries.
  }
}

void AppendToFile(const std::string& data, const std::string& fileName, bool newLine) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + fileName);
  struct stat info {};
  std::string buffer;
  if (newLine && ::fstat(fd, &info) == 0 && info.st_size > 0) buffer = "\r\n";
  buffer += data;
  std::size_t written = 0;
  while (written < buffer.size()) {
    const ssize_t n = ::write(fd, buffer.data() + written, buffer.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot write " + fileName);
    }
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
}
