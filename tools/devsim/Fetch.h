#pragma once
// A file the device fetches itself when a command tells it to (a firmware image from an FTP
// server): through libcurl, never a proxy, bounded in time.

#include <chrono>
#include <functional>
#include <string>

namespace devsim {

struct Fetched {
  bool ok = false;
  std::string firstLine;  // the image's version line (ImageVersion) when ok
  std::size_t bytes = 0;
  std::string error;  // why not, when not ok
};

// Fetches `url` (ftp:// only) as user and password; `abort` is asked while it runs (the device
// stops). The whole transfer is bounded by `limit`.
Fetched FetchFile(const std::string& url, const std::string& user, const std::string& password,
                  std::chrono::milliseconds limit, const std::function<bool()>& abort);

}  // namespace devsim
