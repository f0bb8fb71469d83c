#include "StepServicesWiring.h"

#include "PcUtilities.h"
#include "StepServices.h"
#include "TTelnet2.h"
#include "TSetup.h"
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
    // The event-driven session's step events belong to the action that set them.
    if (Telnet2) {
      Telnet2->OnValues = nullptr;
      Telnet2->OnFinish = nullptr;
      Telnet2->OnLoginFailed = nullptr;
      Telnet2->OnData = nullptr;
      Telnet2->OnError = nullptr;
      Telnet2->OnTimeout = nullptr;
    }
    setup.CancelRequested = false;
  };
  services.requestEnd = [&setup] { setup.EndRequested = true; };
}
