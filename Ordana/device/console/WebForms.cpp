#include "Ordana/device/console/WebForms.h"

#include "Ordana/engine/WriteLog.h"
#include "Platform/inet/HttpClient.h"

namespace {

constexpr const char* kFormAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr const char* kFormUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 1.0.3705; InfoPath.1; "
    ".NET CLR 1.1.4322; .NET CLR 2.0.50727)";

// The form answers a save with a redirect to its status page, which is not followed.
bool Accepted(const platform::inet::HttpResult& result) {
  return result.completed && result.status >= 200 && result.status < 400;
}

}  // namespace

void WebLogout(const std::string&, const std::string&, const std::string&) {}

bool WebSetSessionTimeout(const std::string& address, const std::string& login,
                          const std::string& password, int minutes) {
  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://" + address + "/goform/formSysTimeoutSetup";
  request.body = "timeoutValue=" + std::to_string(minutes) + "&submit-url=%2Fstatus.asp&save=Save";
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {"Accept", kFormAccept},
                     {"User-Agent", kFormUserAgent},
                     {"Connection", "Keep-Alive"},
                     {"Referer", "http://" + address + "/systimeout.asp"}};
  request.auth = platform::inet::BasicAuth{login, password};
  request.followRedirects = false;
  std::string reason;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::inet::HttpResult result = platform::inet::SendHttp(request);
    if (Accepted(result)) return true;
    reason = result.completed ? "status " + std::to_string(result.status) : result.error;
  }
  WriteLog(QString::fromStdString("Web session time-out not set on " + address + ": " + reason));
  return false;
}
