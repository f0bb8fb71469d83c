/*
 * Fetches a file over FTP through a libcurl loaded on first use, keeping only its first 4096 bytes
 * while counting all of them, and reports either the version line ImageVersion takes from that
 * head or an error text. Receive and Progress are libcurl callbacks sharing one Transfer: Receive
 * stores and counts the data, and Progress lets the caller's abort predicate cancel the transfer.
 */
#include "tools/devsim/Fetch.h"

#include "Platform/inet/CurlLibrary.h"
#include "tools/devsim/DeviceState.h"

#include <algorithm>
#include <exception>

namespace devsim {
namespace {

constexpr long kConnectTimeOutMs = 10000;
// The part of the file kept: enough for its first line.
constexpr std::size_t kKeptBytes = 4096;

struct Transfer {
  std::string head;
  std::size_t bytes = 0;
  const std::function<bool()>* abort = nullptr;
};

// Always reports the whole chunk as taken, since a shorter count makes libcurl fail the transfer;
// bytes past the head are only counted.
size_t Receive(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (transfer.head.size() < kKeptBytes)
    transfer.head.append(data, std::min(length, kKeptBytes - transfer.head.size()));
  transfer.bytes += length;
  return length;
}

int Progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(context);
  // A nonzero return makes libcurl abort the transfer; an empty predicate never aborts.
  return transfer.abort && *transfer.abort && (*transfer.abort)() ? 1 : 0;
}

}  // namespace

Fetched FetchFile(const std::string& url, const std::string& user, const std::string& password,
                  std::chrono::milliseconds limit, const std::function<bool()>& abort) {
  Fetched result;
  if (url.rfind("ftp://", 0) != 0) {
    result.error = "only ftp:// is fetched, not " + url;
    return result;
  }
  // libcurl is loaded by the first fetch, not with every program that links the device.
  const platform::inet::CurlFunctions* curlLibrary = nullptr;
  try {
    curlLibrary = &platform::inet::Curl();
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  const platform::inet::CurlFunctions& f = *curlLibrary;
  CURL* curl = f.easyInit();
  if (!curl) {
    result.error = "no curl handle";
    return result;
  }
  Transfer transfer;
  transfer.abort = &abort;
  char message[CURL_ERROR_SIZE] = {};
  f.easySetopt(curl, CURLOPT_URL, url.c_str());
  f.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  f.easySetopt(curl, CURLOPT_USERNAME, user.c_str());
  f.easySetopt(curl, CURLOPT_PASSWORD, password.c_str());
  // Together these keep proxy settings from the environment from rerouting the fetch.
  f.easySetopt(curl, CURLOPT_NOPROXY, "*");
  f.easySetopt(curl, CURLOPT_PROXY, "");
  f.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeOutMs);
  f.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  // Lets the timeouts work without signals, as libcurl requires in a program with other threads.
  f.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  f.easySetopt(curl, CURLOPT_ERRORBUFFER, message);
  f.easySetopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  f.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  f.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  f.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  f.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = f.easyPerform(curl);
  f.easyCleanup(curl);
  result.bytes = transfer.bytes;
  if (code != CURLE_OK) {
    // The error buffer, when libcurl filled it, names the fault more precisely than the code's
    // generic text.
    result.error = message[0] ? message : f.easyStrerror(code);
    return result;
  }
  result.ok = true;
  result.firstLine = ImageVersion(transfer.head);
  return result;
}

}  // namespace devsim
