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
//
// A POST with form parts sends them as a multipart/form-data body in their order; a file part
// is read from its file while the request goes out, so a large image is never held in memory:
//
//     request.form = {{.name = "binary", .file = "/opt/routelynx/FWN_1/ras.bin"}};

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::inet {

struct BasicAuth {
  std::string user, password;
};

// One part of a multipart form: the bytes of data, or the content of file.
struct HttpFormPart {
  std::string name;
  std::string data;
  // When set, the part is this file's content, sent with the file's own name (or fileName).
  std::string file;
  std::string fileName;
};

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http:// or https://
  std::string body;            // POST only
  // POST only: sent as a multipart/form-data body in place of body (libcurl sets the
  // Content-Type with its boundary).
  std::vector<HttpFormPart> form;
  // Sent in this order. An empty value removes a header libcurl would add itself (Accept).
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<BasicAuth> auth;
  bool followRedirects = false;
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
  // Asked often (at least once a second) while the request runs, on the thread that runs it;
  // true ends the request at once as a failure.
  std::function<bool()> stopped;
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
