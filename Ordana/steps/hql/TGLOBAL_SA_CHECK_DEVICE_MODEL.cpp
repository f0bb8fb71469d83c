/*
 * Opens the model's web page when its host answers a ping from the PC, and marks NoStartPage so
 * the provider's start page is not shown. Every path ends in "Next".
 */
#include "Ordana/steps/hql/TGLOBAL_SA_CHECK_DEVICE_MODEL.h"

#include <QUrl>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"

std::string TGLOBAL_SA_CHECK_DEVICE_MODEL::PageHost(const std::string& url) {
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  // Text that StrictMode rejects gives no host. A valid address that names none, such as a file
  // path, also gives an empty host.
  if (!parsed.isValid()) return {};
  return parsed.host().toStdString();
}

StepResult TGLOBAL_SA_CHECK_DEVICE_MODEL::Work() {
  TSetup& state = *Services().setup;
  // Cleared on every entry, before any early return.
  state.PowerlineCheck = 0;
  if (state.FinalMenu || !state.CurrentDevice) return StepResult::Outcome("Next");
  const std::string page = state.CurrentDevice->Device.ORVEK_URL;
  if (page.empty()) return StepResult::Outcome("Next");
  const std::string host = PageHost(page);
  if (host.empty()) {
    Services().writeLog("The model's web page names no host: " + page);
    return StepResult::Outcome("Next");
  }
  if (!Services().pc.pingAddress(host)) return StepResult::Outcome("Next");
  // NoStartPage is set only when the browser did open the page.
  if (Services().openUrl(QString::fromStdString(page))) state.NoStartPage = true;
  return StepResult::Outcome("Next");
}
