/*
 * Fills a StepServices with the pointers and callbacks that tie the engine's steps to the running
 * wizard: the setup state, the process registry, the wizard's waits, the save-file and folder
 * dialogs, the PC network helpers, the log, program running, URL opening and the end and cancel
 * requests. Every lambda that captures services or setup holds them by reference, so both must
 * outlive any call made through these callbacks. The wiring has no effect until a step calls one
 * of them.
 */
#include "Ordana/shell/StepServicesWiring.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/device/search/PcRoutes.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/TitlePlaceholders.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/shell/QtOwnTexts.h"

#include <QFileDialog>

void ConnectStepServices(StepServices& services, TSetup& setup) {
  services.setup = &setup;
  services.registry = &platform::win::DefaultRegistry();
  services.waits = &WizardWaits();
  // Both pickers return the first selected path, or an empty string when the dialog is closed
  // without being accepted.
  services.pickers.saveFile = [](QWidget* parent, const QString& title, const QString& proposed) {
    const auto dialog = WizardSaveDialog(parent, title, proposed);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
  };
  services.pickers.folder = [](QWidget* parent, const QString& start) {
    const auto dialog = WizardFolderDialog(parent, start);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
  };
  services.pc.renewLease = RenewPcAdapterLease;
  services.pc.addressToward = PcAddressToward;
  // The check waits as the steps do (a test rig's waits once it sets them).
  services.pc.internetByName = [&services, &setup] {
    Reachability reach(ReachabilityTargets::FromSetup(setup),
                       [&services](int ms) { services.waits->Wait(ms); });
    return reach.CheckInternetByName();
  };
  services.pc.internetByAddress = [&services, &setup] {
    Reachability reach(ReachabilityTargets::FromSetup(setup),
                       [&services](int ms) { services.waits->Wait(ms); });
    return reach.CheckInternetByAddress();
  };
  // The lambda fixes which PingAddress overload is used and adapts it to the callback's signature.
  services.pc.pingAddress = [](const std::string& address) { return PingAddress(address); };
  services.pc.addRoute = AddPcRouteForSteps;
  services.writeLog = [](const std::string& text) { WriteLog(QString::fromStdString(text)); };
  services.runProgram = [](const std::vector<std::string>& argv) { return RunAndWait(argv); };
  services.runProgramWithInput = RunAndWaitWithInput;
  services.openUrl = [](const QString& url) { return ShellStart(url); };
  services.titleValue = [&setup](const QString& key, bool subTitle) {
    return TitlePlaceholderValue(setup, key, subTitle);
  };
  // Runs before each action: it detaches the step events from Telnet2 when one exists, and it
  // clears a cancel request left over from an earlier action.
  services.actionStarting = [&setup] {
    if (Telnet2) DetachStepEvents(*Telnet2);
    setup.CancelRequested = false;
  };
  services.requestEnd = [&setup] { setup.EndRequested = true; };
  services.requestCancel = [&setup] { setup.CancelRequested = true; };
}
