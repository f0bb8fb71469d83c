#include "tools/devsim/Fetch.h"

#include "tools/devsim/DeviceState.h"

#include <curl/curl.h>

#include <mutex>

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
  return transfer.abort && *transfer.abort && (*transfer.abort)() ? 1 : 0;
}

}  // namespace

Fetched FetchFile(const std::string& url, const std::string& user, const std::string& password,
                  std::chrono::milliseconds limit, const std::function<bool()>& abort) {
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Fetched result;
  if (url.rfind("ftp://", 0) != 0) {
    result.error = "only ftp:// is fetched, not " + url;
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "no curl handle";
    return result;
  }
  Transfer transfer;
  transfer.abort = &abort;
  char message[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeOutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  result.bytes = transfer.bytes;
  if (code != CURLE_OK) {
    result.error = message[0] ? message : curl_easy_strerror(code);
    return result;
  }
  result.ok = true;
  result.firstLine = ImageVersion(transfer.head);
  return result;
}

}  // namespace devsim
