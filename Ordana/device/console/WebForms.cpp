/*
 * Checks that a device's web address is a plain IPv4 host, then posts the session time-out form to
 * it with Basic authentication, making at most two attempts. WebSetSessionTimeout wraps
 * PostSessionTimeout and turns any exception into a logged false. PostSessionTimeout checks the
 * host through DeviceWebHost before it builds the request. When a stop function is given, each
 * post runs through CallPumping on a worker while the caller's events keep being handled and that
 * function is polled.
 */
#include "Ordana/device/console/WebForms.h"

#include "Ordana/engine/WriteLog.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/HttpClient.h"
#include "Platform/net/Ipv4Address.h"

#include <atomic>
#include <exception>

const char* const kDeviceFormAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
const char* const kDeviceFormUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 1.0.3705; InfoPath.1; "
    ".NET CLR 1.1.4322; .NET CLR 2.0.50727)";

namespace {

// The form answers a save with a redirect to its status page, which is not followed.
bool Accepted(const platform::inet::HttpResult& result) {
  // A result that never completed fails whatever its status field holds; a completed 302, for
  // example, passes.
  return result.completed && result.status >= 200 && result.status < 400;
}

}  // namespace

std::optional<std::string> DeviceWebHost(const std::string& address) {
  const std::size_t colon = address.find(':');
  if (!platform::net::Ipv4Address::Parse(std::string_view(address).substr(0, colon)))
    return std::nullopt;
  if (colon != std::string::npos) {
    const std::string port = address.substr(colon + 1);
    // The port must be one to five digits within 1..65535; the length cap keeps stoi within int,
    // so "99999" is all digits yet fails the range, and "0" fails as well.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) == 0 ||
        std::stoi(port) > 65535)
      return std::nullopt;
  }
  // The text comes back unchanged, port included, and goes straight into the URL.
  return address;
}

void WebLogout(const std::string&, const std::string&, const std::string&) {}

namespace {

bool PostSessionTimeout(const std::string& address, const std::string& login,
                        const std::string& password, int minutes,
                        const std::function<bool()>& stopped) {
  const std::optional<std::string> host = DeviceWebHost(address);
  if (!host) {
    WriteLog(QString::fromStdString("Web session time-out not set: \"" + address +
                                    "\" is no device address"));
    return false;
  }
  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://" + *host + "/goform/formSysTimeoutSetup";
  request.body = "timeoutValue=" + std::to_string(minutes) + "&submit-url=%2Fstatus.asp&save=Save";
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {"Accept", kDeviceFormAccept},
                     {"User-Agent", kDeviceFormUserAgent},
                     {"Connection", "Keep-Alive"},
                     {"Referer", "http://" + *host + "/systimeout.asp"}};
  request.auth = platform::inet::BasicAuth{login, password};
  request.followRedirects = false;
  std::string reason;
  // Two attempts at most; a stop seen before an attempt or during one ends the loop with the
  // reason "stopped".
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (stopped && stopped()) {
      reason = "stopped";
      break;
    }
    platform::inet::HttpResult result;
    if (stopped) {
      // The request runs on a worker while the window's events are handled here, where `stopped`
      // is asked; the worker sees the answer through the flag.
      std::atomic<bool> stop = false;
      // The worker's request reads only this atomic flag; `stopped` itself is called on this
      // thread, inside the pump callback.
      request.stopped = [&stop] { return stop.load(); };
      result = platform::inet::CallPumping([&request] { return platform::inet::SendHttp(request); },
                                           [&stop, &stopped] {
                                             // The flag latches: after the first true, `stopped`
                                             // is not asked again for this attempt.
                                             if (!stop && stopped()) stop = true;
                                           });
      // An accepted post still returns true below even if the stop came meanwhile; otherwise
      // "stopped" is the logged reason rather than the client's error.
      if (stop) reason = "stopped";
    } else {
      result = platform::inet::SendHttp(request);
    }
    if (Accepted(result)) return true;
    if (reason == "stopped") break;
    // Only the last attempt's reason is logged: the HTTP status when the server answered,
    // otherwise the client's error text.
    reason = result.completed ? "status " + std::to_string(result.status) : result.error;
  }
  WriteLog(QString::fromStdString("Web session time-out not set on " + address + ": " + reason));
  return false;
}

}  // namespace

bool WebSetSessionTimeout(const std::string& address, const std::string& login,
                          const std::string& password, int minutes,
                          const std::function<bool()>& stopped) {
  // Anything thrown while building or sending the request is logged here, so callers only ever see
  // false.
  try {
    return PostSessionTimeout(address, login, password, minutes, stopped);
  } catch (const std::exception& error) {
    WriteLog(QString("Web session time-out not set: ") + error.what());
  } catch (...) {
    WriteLog(QStringLiteral("Web session time-out not set"));
  }
  return false;
}
