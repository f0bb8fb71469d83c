/*
 * Turns the reply texts of the SIP state query into an outcome name, checking them in a fixed
 * order so that the first match wins.
 */
#include "Ordana/steps/sipadapter/SipState.h"

namespace sipstate {

std::string Outcome(const Shows& shows, const std::function<bool()>& serverAnswers) {
  if (shows("DIAG_SIP_REPLY_YES")) return "Yes";
  if (shows("DIAG_SIP_PASSWORD_ERROR")) return "PasswordError";
  if (shows("DIAG_SIP_LOGIN_ERROR")) return "LoginError";
  // The ping runs only on this path. For example, the Internet text with a server that answers
  // gives "TrafficError".
  if (shows("DIAG_SIP_INTERNET_ERROR")) return serverAnswers() ? "TrafficError" : "InternetError";
  if (shows("DIAG_SIP_WAIT_SERVER")) return "WaitServer";
  return "No";
}

}  // namespace sipstate
