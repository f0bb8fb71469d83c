#include "Ordana/steps/router/TSASetInternetSettings.h"

#include <vector>

#include "Ordana/engine/DesktopProxy.h"
#include "Platform/desktop/ProxySettings.h"

StepResult TSASetInternetSettings::Work() {
  DesktopProxyOutcome& outcome = LastDesktopProxy();
  outcome = {.ran = true};
  // Every account the wizard may reach; the page speaks of the desktop user's (the one who
  // started the wizard through sudo or pkexec, else the running account), by name. A failure
  // never stops the check.
  try {
    std::vector<platform::desktop::AccountProxies> accounts;
    if (!RunDirectInternet(true, accounts))
      Services().writeLog("The desktop's proxy settings are not all direct (see above)");
    if (!accounts.empty()) outcome = OutcomeOf(accounts.front());
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Internet settings: ") + e.what());
  }
  return StepResult::Outcome("ACheckInternetConnection");
}
