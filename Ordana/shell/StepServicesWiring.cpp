#include "StepServicesWiring.h"

#include "PcUtilities.h"
#include "StepServices.h"
#include "TSetup.h"
#include "TTelnet2.h"
#include "TitlePlaceholders.h"
#include "WriteLog.h"

void ConnectStepServices(StepServices& services, TSetup& setup) {
  services.setup = &setup;
  services.registry = &platform::DefaultRegistry();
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
}
