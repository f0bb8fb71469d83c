/*
 * Wraps libcurl's easy handle, header list and multipart form so that each frees its libcurl
 * object with itself, all through the entry points of Curl(). Prepare brings a reused handle back
 * to the shared options, and two helpers check and percent-encode text before it goes into a URL
 * or a protocol line.
 */
#include "Platform/inet/CurlEasy.h"

#include <stdexcept>

namespace platform::inet {

// Curl() throws first when libcurl cannot be loaded; a constructor that throws runs no destructor,
// so there is nothing left to clean.
CurlEasy::CurlEasy() : curl_(Curl()) {
  handle_ = curl_.easyInit();
  if (handle_ == nullptr) throw std::runtime_error("libcurl could not make a transfer handle");
}

CurlEasy::~CurlEasy() { curl_.easyCleanup(handle_); }

void CurlEasy::Prepare(const char* protocols, long connectTimeoutMs, long callTimeoutMs) {
  // The reset drops every option, the error buffer among them, so the buffer is set again;
  // clearing it first keeps Describe from showing an earlier transfer's detail.
  curl_.easyReset(handle_);
  error_[0] = '\0';
  Set(CURLOPT_ERRORBUFFER, static_cast<char*>(error_));
  Set(CURLOPT_NOSIGNAL, 1L);
  Set(CURLOPT_PROXY, "");
  Set(CURLOPT_PROTOCOLS_STR, protocols);
  Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  Set(CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  Set(CURLOPT_TIMEOUT_MS, callTimeoutMs);
}

long CurlEasy::ResponseCode() const {
  // Stays 0 when getinfo fails or no response came.
  long status = 0;
  curl_.easyGetinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

bool CurlHeaders::Add(const std::string& line) {
  // On failure libcurl returns null and keeps the old list, which list_ still holds for the
  // destructor.
  curl_slist* grown = curl_.slistAppend(list_, line.c_str());
  if (grown == nullptr) return false;
  list_ = grown;
  return true;
}

CurlForm::CurlForm(const CurlEasy& easy) : curl_(Curl()) {
  mime_ = curl_.mimeInit(easy.Handle());
  if (mime_ == nullptr) throw std::runtime_error("libcurl could not make a multipart form");
}

curl_mimepart* CurlForm::AddPart(const std::string& name) {
  curl_mimepart* part = curl_.mimeAddpart(mime_);
  if (part == nullptr || curl_.mimeName(part, name.c_str()) != CURLE_OK) return nullptr;
  return part;
}

bool CurlForm::AddData(const std::string& name, const std::string& data) {
  curl_mimepart* part = AddPart(name);
  return part != nullptr && curl_.mimeData(part, data.data(), data.size()) == CURLE_OK;
}

bool CurlForm::AddFile(const std::string& name, const std::string& path,
                       const std::string& fileName) {
  curl_mimepart* part = AddPart(name);
  // Filedata names the part after the file's base name; the filename call replaces that name with
  // fileName.
  return part != nullptr && curl_.mimeFiledata(part, path.c_str()) == CURLE_OK &&
         curl_.mimeFilename(part, fileName.c_str()) == CURLE_OK;
}

std::string CurlEasy::Describe(CURLcode code) const {
  std::string text = curl_.easyStrerror(code);
  if (error_[0] != '\0') text += std::string(": ") + error_;
  return text;
}

std::string EscapePath(std::string_view path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += c;
    } else {
      out += '%';
      // Example: a space (0x20) gives hex[2] and hex[0], so "a b/c" becomes "a%20b/c".
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace platform::inet
