#include "Ordana/steps/portforwarding/TPFA_SETUP.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleText.h"

namespace {

// Below the rules on the result page, where the set-up restarted the device to apply them.
const AddedText kRulesRestart{
    "PFS_DEVICE_RESTARTED",
    "Чтобы правила начали действовать, устройство перезагружено: пока оно загружается, "
    "Интернет и домашняя сеть недоступны.",
    "The device was restarted to put the rules into effect: while it starts up, the Internet and "
    "the home network are unavailable."};

}  // namespace

StepResult TPFA_SETUP::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  TDev& device = Device();
  ConnectPolicy policy = UsualPolicy(1, 5000);
  policy.exitCommand = "exit";
  KestrumConsole console = OpenConsole(policy);
  if (!console) {
    if (Stopped()) return LoggedStop("the port-forwarding set-up");
    PostUsageReport(portforwarding::kReportKind, false, false, stores.RulesList.GetCount());
    return LoggedOutcome("DeviceNotResponse", "Connect error!");
  }
  const uint8_t kind = portforwarding::PortForwardingKind(device);
  WritingUntilDone(DeviceWrite::Kind::Setup);
  const auto rules = RuleConsoleOf(console);
  const ListConsole lists = ListConsoleOver(*rules);
  const auto log = [this](const std::string& text) { Log(text); };
  TRulesList& list = stores.RulesList;
  // The write clears the device's rules first: none of them may be left out for its name.
  portforwarding::GiveRulesWritableNames(kind, list, log);
  OnItsOwn(
      "Writing the services", [&] { stores.ServicesList.WriteServices(kind, lists, list); }, log);
  OnItsOwn(
      "Writing the rules",
      [&] { list.WriteRules(kind, *rules, stores.ServicesList, stores.HostList); }, log);
  OnItsOwn(
      "Writing the static leases",
      [&] { list.WriteStaticLeases(kind, *rules, stores.ServicesList, stores.HostList); }, log);
  // The apply may restart the device before it answers: what counts is what came before it.
  const int unanswered = rules->Unanswered();
  bool applied = false;
  OnItsOwn(
      "Applying the change", [&] { applied = list.ApplyChanges(kind, *rules); }, log);
  const bool restarted = applied && portforwarding::DialectOf(kind).RestartsDevice();
  OnItsOwn(
      "Saving the service names", [&] { stores.ServicesList.SaveNatRules(kind, SettingsFile()); },
      log);
  console.CloseWith(ExitCommand());
  if (rules->GaveUp()) {
    PostUsageReport(portforwarding::kReportKind, false, false, list.GetCount());
    return StepResult::Outcome("DeviceNotResponse");
  }

  Services().setup->PfaDiagTable = portforwarding::WrittenRulesSummary(list);
  // The restart that puts the rules into effect is the set-up's: the page names it.
  if (restarted)
    Services().setup->PfaDiagTable +=
        "<p>" + HtmlEscape(Services().addedText(kRulesRestart)).toStdString() + "</p>";
  int leftOut = 0;
  for (int index = 0; index < list.GetCount(); ++index)
    if (!list.Items(index)->Written) ++leftOut;
  const bool whole = leftOut == 0 && unanswered == 0;
  if (!IsSalvantoFamily(device.Model))
    PostUsageReport(portforwarding::kReportKind, whole, false, list.GetCount());
  Pause(3000);
  if (whole) return StepResult::Outcome("OK");
  return LoggedOutcome(AddedOutcome("NotAllWritten", "OK", "the device did not take every rule"),
                       "The device did not take the write whole: " + std::to_string(leftOut) +
                           " of " + std::to_string(list.GetCount()) + " rules not written, " +
                           std::to_string(unanswered) + " lines unanswered");
}
