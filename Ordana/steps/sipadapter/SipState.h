#pragma once
// What the SIP adapter's SIP state says of its registration (TSASIPDiag), apart from the session:
// the model's reply texts of the state (section "SIP") in the order they are looked for, each
// naming an outcome.

#include <functional>
#include <string>

namespace sipstate {

// Whether the reply to the SIP state query holds the model's text of key ("DIAG_SIP_REPLY_YES"
// ...).
using Shows = std::function<bool(const std::string& key)>;

// The outcome of the first text the reply shows: registered "Yes", "PasswordError", "LoginError",
// the Internet text split by whether the SIP server answers a ping from the PC (serverAnswers,
// asked only then) into "TrafficError" and "InternetError", "WaitServer"; "No" when it shows none.
std::string Outcome(const Shows& shows, const std::function<bool()>& serverAnswers);

}  // namespace sipstate
