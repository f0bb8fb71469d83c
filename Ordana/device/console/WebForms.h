#pragma once
// The device web interface calls the wizard makes around its console work. A device that does not
// answer, refuses the credentials or rejects the form never raises: the caller gets false and the
// log says why.

#include <string>

// Has no effect; callers may rely on it never failing.
void WebLogout(const std::string& address, const std::string& login, const std::string& password);

// Posts the session time-out form (Basic authentication, no redirects), once more on a failure.
// True when one of the two posts was answered with a 2xx or 3xx status.
bool WebSetSessionTimeout(const std::string& address, const std::string& login,
                          const std::string& password, int minutes);
