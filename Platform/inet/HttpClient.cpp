#include "Platform/inet/HttpClient.h"

#include <exception>

#include "Platform/inet/CurlEasy.h"

namespace platform::inet {

namespace {

size_t AppendToString(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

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
    curl.Prepare("http,https", request.connectTimeoutMs, request.timeoutMs);
    curl.Set(CURLOPT_URL, request.url.c_str());
    CurlHeaders headers;
    for (const auto& [name, value] : request.headers)
      if (!headers.Add(value.empty() ? name + ":" : name + ": " + value))
        return Failed("out of memory");
    if (request.method == "POST") {
      curl.Set(CURLOPT_POST, 1L);
      curl.Set(CURLOPT_POSTFIELDS, request.body.data());
      curl.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      // The body goes at once; old device servers do not answer "100 Continue".
      if (!headers.Add("Expect:")) return Failed("out of memory");
    }
    curl.Set(CURLOPT_HTTPHEADER, headers.List());
    if (request.auth) {
      curl.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl.Set(CURLOPT_USERNAME, request.auth->user.c_str());
      curl.Set(CURLOPT_PASSWORD, request.auth->password.c_str());
    }
    if (request.followRedirects) {
      curl.Set(CURLOPT_FOLLOWLOCATION, 1L);
      curl.Set(CURLOPT_MAXREDIRS, 5L);
    }
    HttpResult result;
    curl.Set(CURLOPT_WRITEFUNCTION, AppendToString);
    curl.Set(CURLOPT_WRITEDATA, static_cast<void*>(&result.body));
    const CURLcode code = curl.Perform();
    if (code != CURLE_OK)
      return Failed(request.method + " " + request.url + ": " + curl.Describe(code));
    result.status = curl.ResponseCode();
    result.completed = true;
    return result;
  } catch (const std::exception& e) {
    return Failed(e.what());
  }
}

}  // namespace platform::inet
