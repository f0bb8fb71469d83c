#pragma once
// One libcurl easy handle with the settings every client of this folder shares: no signals (the
// calls run on worker threads), no proxy from the environment, only the given protocols, and a
// bound on the connect and on the whole call. Private to Platform/inet. The first handle loads
// libcurl (CurlLibrary.h).

#include <string>
#include <string_view>

#include "Platform/inet/CurlLibrary.h"

namespace platform::inet {

class CurlEasy {
 public:
  // Throws std::runtime_error when libcurl cannot be loaded or cannot make a handle.
  CurlEasy();
  ~CurlEasy();
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;

  // Back to the shared settings; open connections stay in the handle's cache.
  void Prepare(const char* protocols, long connectTimeoutMs, long callTimeoutMs);
  // One option; the value's type is the one libcurl documents for the option (long, a pointer,
  // curl_off_t, a callback).
  template <class T>
  void Set(CURLoption option, T value) {
    curl_.easySetopt(handle_, option, value);
  }
  CURLcode Perform() { return curl_.easyPerform(handle_); }
  CURL* Handle() const { return handle_; }
  // The HTTP status of the last transfer.
  long ResponseCode() const;
  // libcurl's own text for the result, with the detail it left in the error buffer.
  std::string Describe(CURLcode code) const;

 private:
  const CurlFunctions& curl_;
  CURL* handle_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
};

// Headers for a request, freed with the list.
class CurlHeaders {
 public:
  CurlHeaders() : curl_(Curl()) {}
  ~CurlHeaders() { curl_.slistFreeAll(list_); }
  CurlHeaders(const CurlHeaders&) = delete;
  CurlHeaders& operator=(const CurlHeaders&) = delete;

  bool Add(const std::string& line);  // false when out of memory
  curl_slist* List() const { return list_; }

 private:
  const CurlFunctions& curl_;
  curl_slist* list_ = nullptr;
};

// A multipart form for one transfer of a handle, freed with the form (after the transfer).
class CurlForm {
 public:
  // Throws std::runtime_error when out of memory.
  explicit CurlForm(const CurlEasy& easy);
  ~CurlForm() { curl_.mimeFree(mime_); }
  CurlForm(const CurlForm&) = delete;
  CurlForm& operator=(const CurlForm&) = delete;

  // A part of these bytes; false when libcurl refuses it.
  bool AddData(const std::string& name, const std::string& data);
  // A part read from the file when the transfer runs, sent with fileName as its file name.
  bool AddFile(const std::string& name, const std::string& path, const std::string& fileName);
  curl_mime* Mime() const { return mime_; }

 private:
  curl_mimepart* AddPart(const std::string& name);
  const CurlFunctions& curl_;
  curl_mime* mime_ = nullptr;
};

// Percent-encodes each "/"-separated part of a path, keeping the "/".
std::string EscapePath(std::string_view path);
// CR, LF, NUL or another control character: text that could end a protocol line early.
bool HasControlCharacter(std::string_view text);

}  // namespace platform::inet
