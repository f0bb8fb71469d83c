#pragma once
// libcurl, loaded when the first transfer needs it and not with the program: only the HTTP and
// FTP clients use it, and the library with the ones it brings would otherwise be loaded at every
// start. The declarations come from the development headers; the code comes from the
// distribution's library file at run time. The clients of Platform/inet reach it through
// CurlEasy; the simulated device's fetch (tools/devsim) calls it directly.

#include <curl/curl.h>

#include <string>

namespace platform::inet {

// The entry points of libcurl this folder calls.
struct CurlFunctions {
  CURLcode (*globalInit)(long flags) = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL* handle) = nullptr;
  void (*easyReset)(CURL* handle) = nullptr;
  CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
  CURLcode (*easyPerform)(CURL* handle) = nullptr;
  CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode code) = nullptr;
  curl_slist* (*slistAppend)(curl_slist* list, const char* text) = nullptr;
  void (*slistFreeAll)(curl_slist* list) = nullptr;
  curl_version_info_data* (*versionInfo)(CURLversion stamp) = nullptr;
  // The multipart form of a POST.
  curl_mime* (*mimeInit)(CURL* handle) = nullptr;
  void (*mimeFree)(curl_mime* mime) = nullptr;
  curl_mimepart* (*mimeAddpart)(curl_mime* mime) = nullptr;
  CURLcode (*mimeName)(curl_mimepart* part, const char* name) = nullptr;
  CURLcode (*mimeData)(curl_mimepart* part, const char* data, size_t size) = nullptr;
  CURLcode (*mimeFiledata)(curl_mimepart* part, const char* path) = nullptr;
  CURLcode (*mimeFilename)(curl_mimepart* part, const char* name) = nullptr;
};

// The distribution's libcurl.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";
// The oldest release that knows every option this folder sets (the protocols named as text).
inline constexpr unsigned kOldestCurlVersion = 0x075500;  // 7.85.0

// Loads the library file and finds its entry points. Throws std::runtime_error naming the file
// and the reason: not found, an entry point missing, a release older than kOldestCurlVersion.
// A library that loaded stays loaded.
CurlFunctions LoadCurl(const std::string& file);

// The process's libcurl, loaded and initialised by the first call; when it cannot be loaded,
// this and every later call throw the same error.
const CurlFunctions& Curl();

// Whether the library file is loaded in the process now; loads nothing.
bool LibraryLoaded(const std::string& file);

}  // namespace platform::inet
