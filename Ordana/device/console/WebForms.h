#pragma once
// The device web interface calls the wizard makes around its console work. A device that does not
// answer, refuses the credentials or rejects the form never raises: the caller gets false and the
// log says why.

#include <functional>
#include <optional>
#include <string>

// The host of a device's web address: a dotted IPv4 address, with ":port" for a device on a
// port of its own; nullopt for any other text, so a device's credentials never go to a host that
// the text names some other way ("user@host", "host/path").
std::optional<std::string> DeviceWebHost(const std::string& address);

// The Accept and User-Agent headers the devices' web forms were made for.
extern const char* const kDeviceFormAccept;
extern const char* const kDeviceFormUserAgent;

// Has no effect; callers may rely on it never failing.
void WebLogout(const std::string& address, const std::string& login, const std::string& password);

// Posts the session time-out form (Basic authentication, no redirects), once more on a failure.
// True when one of the two posts was answered with a 2xx or 3xx status; false, with the reason
// logged, for every failure (an address that is no device address included). Never raises.
// With `stopped`, the window's events are handled while the posts run, and `stopped` is asked
// meanwhile: true ends them at once, as a failure. Without it they run in place (at exit).
bool WebSetSessionTimeout(const std::string& address, const std::string& login,
                          const std::string& password, int minutes,
                          const std::function<bool()>& stopped = {});
