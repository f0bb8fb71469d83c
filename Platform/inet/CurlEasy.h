#pragma once
// One libcurl easy handle with the settings every client of this folder shares: no signals (the
// calls run on worker threads), no proxy from the environment, only the given protocols, and a
// bound on the connect and on the whole call. Private to Platform/inet.

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace platform::inet {

class CurlEasy {
 public:
  CurlEasy();  // throws std::runtime_error when libcurl cannot make a handle
  ~CurlEasy();
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;

  CURL* Get() const { return handle_; }
  // Back to the shared settings; open connections stay in the handle's cache.
  void Prepare(const char* protocols, long connectTimeoutMs, long callTimeoutMs);
  // libcurl's own text for the result, with the detail it left in the error buffer.
  std::string Describe(CURLcode code) const;

 private:
  CURL* handle_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
};

// Percent-encodes each "/"-separated part of a path, keeping the "/".
std::string EscapePath(std::string_view path);
// CR, LF, NUL or another control character: text that could end a protocol line early.
bool HasControlCharacter(std::string_view text);

}  // namespace platform::inet
