#include "Ordana/steps/router/TSASetInternetSettings.h"

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Platform/desktop/ProxySettings.h"

namespace {

// The value a setting kept, for the page; "?" where it could not be read.
std::optional<std::string> Kept(const platform::desktop::ProxySetting& setting) {
  if (!setting.found || setting.direct) return std::nullopt;
  return setting.previous.empty() ? std::string("?") : setting.previous;
}

}  // namespace

StepResult TSASetInternetSettings::Work() {
  TSetup& state = *Services().setup;
  state.DesktopProxy = {.ran = true};
  // Every account the wizard may reach; the page speaks of the running one. A failure never
  // stops the check.
  try {
    std::vector<platform::desktop::AccountProxies> accounts;
    if (!Services().pc.setDirectInternet(true, accounts))
      Services().writeLog("The desktop's proxy settings are not all direct (see above)");
    if (!accounts.empty()) {
      const platform::desktop::AccountProxies& own = accounts.front();
      state.DesktopProxy.direct = own.Direct();
      state.DesktopProxy.gnomeKept = Kept(own.gnome);
      state.DesktopProxy.kdeKept = Kept(own.kde);
    }
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Internet settings: ") + e.what());
  }
  return StepResult::Outcome("ACheckInternetConnection");
}
