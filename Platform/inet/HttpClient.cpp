#include "Platform/inet/HttpClient.h"

#include <exception>
#include <memory>

#include "Platform/inet/CurlEasy.h"

namespace platform::inet {

namespace {

size_t AppendToString(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  bool Add(const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) return false;
    list = grown;
    return true;
  }
};

HttpResult Failed(std::string why) {
  HttpResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

HttpResult SendHttp(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "POST")
    return Failed("HTTP method " + request.method + " is not supported");
  if (HasControlCharacter(request.url)) return Failed("the URL holds a control character");
  for (const auto& [name, value] : request.headers)
    if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value) ||
        name.find(':') != std::string::npos)
      return Failed("bad HTTP header \"" + name + "\"");
  try {
    CurlEasy curl;
    CURL* h = curl.Get();
    curl.Prepare("http,https", request.connectTimeoutMs, request.timeoutMs);
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    HeaderList headers;
    for (const auto& [name, value] : request.headers)
      if (!headers.Add(value.empty() ? name + ":" : name + ": " + value))
        return Failed("out of memory");
    if (request.method == "POST") {
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      // The body goes at once; old device servers do not answer "100 Continue".
      if (!headers.Add("Expect:")) return Failed("out of memory");
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    if (request.auth) {
      curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(h, CURLOPT_USERNAME, request.auth->user.c_str());
      curl_easy_setopt(h, CURLOPT_PASSWORD, request.auth->password.c_str());
    }
    if (request.followRedirects) {
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    }
    HttpResult result;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK)
      return Failed(request.method + " " + request.url + ": " + curl.Describe(code));
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    result.completed = true;
    return result;
  } catch (const std::exception& e) {
    return Failed(e.what());
  }
}

}  // namespace platform::inet
