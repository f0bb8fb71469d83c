#pragma once
// HTTP client (libcurl) for the devices' web forms and the usage report: GET or POST, optional
// Basic authentication, headers as given, redirects only when asked, every request bounded.
// A request never throws: the outcome, failure included, is in the result. The call blocks the
// calling thread.
//
//     platform::inet::HttpRequest request;
//     request.method = "POST";
//     request.url = "http://192.168.1.1/goform/formSysTimeoutSetup";
//     request.body = "timeoutValue=5";
//     request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
//     request.auth = platform::inet::BasicAuth{"admin", password};
//     const platform::inet::HttpResult result = platform::inet::SendHttp(request);

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::inet {

struct BasicAuth {
  std::string user, password;
};

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http:// or https://
  std::string body;            // POST only
  // Sent in this order. An empty value removes a header libcurl would add itself (Accept).
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<BasicAuth> auth;
  bool followRedirects = false;
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
};

struct HttpResult {
  bool completed = false;  // an HTTP answer came, whatever its status
  long status = 0;
  std::string body;
  std::string error;  // why nothing usable came back

  bool Ok() const { return completed && status >= 200 && status < 300; }
};

HttpResult SendHttp(const HttpRequest& request);

}  // namespace platform::inet
