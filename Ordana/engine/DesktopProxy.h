#pragma once
// The desktop's proxy as the Internet set-up leaves it: the call that switches it to a direct
// connection (SetDirectInternetSettings, unless a test put another in its place), the running
// account's outcome kept for the result page, and the page's text of it.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"

namespace platform::desktop {
struct AccountProxies;
}

// What the Internet set-up left of the desktop's proxy for the desktop user: the one who started
// the wizard through sudo or pkexec, else the account running it.
struct DesktopProxyOutcome {
  bool ran = false;     // the set-up asked for a direct connection
  bool direct = false;  // every setting found says direct now
  std::string account;  // whose settings these are (the account's name)
  // The settings found that still name a proxy, with the value they kept.
  std::optional<std::string> gnomeKept, kdeKept;
};

// Switches the desktop's proxy settings (every account the wizard may reach with allUsers):
// false when an account reached lacks them or kept a proxy; each account's outcome, the desktop
// user's first (the one who started the wizard through sudo or pkexec, else the running account).
using DirectInternetCall =
    std::function<bool(bool allUsers, std::vector<platform::desktop::AccountProxies>& accounts)>;
// Puts a call in the place of the real one (tests: a rig never touches the PC's desktop); an empty
// one puts the real one back.
void InstallDirectInternet(DirectInternetCall call);
bool RunDirectInternet(bool allUsers, std::vector<platform::desktop::AccountProxies>& accounts);

// The outcome of this run's last Internet set-up (none before one ran).
DesktopProxyOutcome& LastDesktopProxy();
// The desktop user's outcome as the set-up keeps it.
DesktopProxyOutcome OutcomeOf(const platform::desktop::AccountProxies& own);

// The result page's text, HTML-escaped: a direct connection is said to be on only where the
// set-up switched every setting it found; else what it found. It names the account whose
// settings these are. Empty where the set-up did not ask.
QString DirectConnectionText(const DesktopProxyOutcome& proxy);

namespace desktopproxy {
// Switched to a direct connection ("%1" the account), or not ("%1" the account, "%2" what was
// found: no setting, or each setting that still names a proxy with its value).
extern const AddedText kDirectConnectionOn;
extern const AddedText kDirectConnectionOff;
extern const AddedText kDirectConnectionNone;
extern const AddedText kDirectConnectionGnomeKept;
extern const AddedText kDirectConnectionKdeKept;
}  // namespace desktopproxy
