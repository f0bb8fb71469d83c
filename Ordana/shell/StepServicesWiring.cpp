#include "Ordana/shell/StepServicesWiring.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/TitlePlaceholders.h"
#include "Ordana/engine/WriteLog.h"

void ConnectStepServices(StepServices& services, TSetup& setup) {
  services.setup = &setup;
  services.registry = &platform::win::DefaultRegistry();
  services.waits = &WizardWaits();
  services.writeLog = [](const std::string& text) { WriteLog(QString::fromStdString(text)); };
  services.runProgram = [](const std::vector<std::string>& argv) { return RunAndWait(argv); };
  services.openUrl = [](const QString& url) { return ShellStart(url); };
  services.titleValue = [&setup](const QString& key, bool subTitle) {
    return TitlePlaceholderValue(setup, key, subTitle);
  };
  services.actionStarting = [&setup] {
    if (Telnet2) DetachStepEvents(*Telnet2);
    setup.CancelRequested = false;
  };
  services.requestEnd = [&setup] { setup.EndRequested = true; };
  services.requestCancel = [&setup] { setup.CancelRequested = true; };
}
