#include "Libraries/Pelix/core/CLogFile.h"

#include "Libraries/Pelix/core/HostDirectory.h"
#include "Platform/win/LogAppender.h"

#include <ctime>
#include <mutex>
#include <system_error>

namespace pelix::core {

namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

// The file is written as Windows text mode does: every line feed becomes CR LF.
void AppendWithCrLf(std::string& out, const std::string& in) {
  for (char c : in) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

}  // namespace

CLogFile::CLogFile() : path_(GetHostDirectory() + "logads.txt") {}

CLogFile::CLogFile(std::string path) : path_(std::move(path)) {}

void CLogFile::Write(const std::string& text, const std::string& value) {
  Write("\n", true, text, value);
}

void CLogFile::Write(const std::string& prefix, bool withTime, const std::string& text,
                     const std::string& value) {
  if (!enabled_) return;
  std::string entry;
  AppendWithCrLf(entry, prefix);
  if (withTime) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%y %H:%M:%S", &local);
    entry += stamp;
    entry += " : ";
  }
  AppendWithCrLf(entry, text);
  AppendWithCrLf(entry, value);

  std::lock_guard lock(LogMutex());
  try {
    platform::win::AppendLogEntry(path_, entry);
  } catch (const std::system_error&) {
    // A log that cannot be written must not stop the work it records.
  }
}

}  // namespace pelix::core
