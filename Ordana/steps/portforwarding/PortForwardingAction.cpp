/*
 * Helpers shared by the two port-forwarding console steps. They give the rule dialects the step's
 * console, command lookup, waits, stop and log, and supply the settings file path and the home
 * network scan's context with the devices the last search found. They also write the set-up's
 * PfaDiagTable page. ShowWrittenRules replaces that page with the rules' summary, the leases the
 * device answered and any restart notes. RefusedNotAllRead replaces it with the rows the wizard
 * cannot read, but only when ListsNotAllRead gives a reason. The added texts and every value from
 * the device are HTML-escaped here before they enter the page.
 */
#include "Ordana/steps/portforwarding/PortForwardingAction.h"

#include <QString>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/THostList.h"

namespace {

// Below the rules on the result page, where the set-up restarted the device to apply them.
const AddedText kRulesRestart{
    "PFS_DEVICE_RESTARTED",
    "Чтобы правила начали действовать, устройство перезагружено: пока оно загружается, "
    "Интернет и домашняя сеть недоступны.",
    "The device was restarted to put the rules into effect: while it starts up, the Internet and "
    "the home network are unavailable."};
// Shown when write.wanRestarted is set; it is checked on its own, so both restart notes appear
// when both flags are set.
const AddedText kRulesWanRestart{
    "PFS_WAN_RESTARTED",
    "Чтобы правила начали действовать, подключение к Интернету перезапущено: на это время "
    "Интернет был недоступен.",
    "The Internet connection was restarted to put the rules into effect: the Internet was "
    "unavailable meanwhile."};
// Above the computers the write bound to their addresses by a static lease.
const AddedText kRulesLeases{
    "PFS_LEASES_BOUND",
    "Чтобы правила не потеряли компьютер, его адрес закреплен за ним (статическая аренда DHCP):",
    "So that the rules keep their computer, its address is bound to it (a static DHCP lease):"};
// Above the rows of the device's tables the wizard cannot read, on the page of its refusal.
const AddedText kUnreadRows{
    "PFS_UNREAD_ROWS",
    "Строки таблиц устройства, которые мастер не может прочитать (их можно удалить или изменить "
    "в веб-интерфейсе устройства):",
    "The rows of the device's tables the wizard cannot read (you can delete or change them in the "
    "device's web interface):"};
// %1 takes the unread rows beyond those listed: Count() 15 with 10 rows listed gives "and 5 more
// rows".
const AddedText kUnreadMore{"PFS_UNREAD_MORE", "и ещё строк: %1", "and %1 more rows"};
// Above the rules the wizard did not send, apart from those the device did not take.
const AddedText kRulesLeftOut{"PFS_RULES_LEFT_OUT", portforwarding::kRulesLeftOutNote,
                              "The wizard did not write these rules: the device cannot take them "
                              "as they are; they are not in effect:"};
// Column headings of the bound-leases table.
const AddedText kLeaseMac{"PFS_LEASE_MAC", "MAC-адрес", "MAC address"};
const AddedText kLeaseAddress{"PFS_LEASE_IP", "IP-адрес", "IP address"};

}  // namespace

// The callbacks capture this, so the returned console must not outlive the step. The model name is
// copied now, so a later change to Device() is not seen by it.
std::unique_ptr<portforwarding::RuleConsole> PortForwardingAction::RuleConsoleOf(
    KestrumConsole& console) {
  return std::make_unique<portforwarding::RuleConsole>(
      console, portforwarding::RuleConsole::Calls{
                   .command = Lookup(),
                   .pause = [this](int ms) { return Pause(ms); },
                   .stopped = [this] { return Stopped(); },
                   .log = [this](const std::string& text) { Log(text); },
                   .model = [model = Device().Device.ModelName] { return model; }});
}

std::string PortForwardingAction::SettingsFile() const {
  // The setup's IniFileName resolved by ProgramFile.
  return Services().setup->ProgramFile(Services().setup->IniFileName);
}

HostScanContext PortForwardingAction::ScanContext() {
  // Log and stop go to the step; each progress report pumps the program's events.
  HostScanContext context{.log = [this](const std::string& text) { Log(text); },
                          .stopped = [this] { return Stopped(); },
                          .progress = [] { EventPump().Pump(); }};
  // When FoundDevices gives null, searchedDevices stays empty.
  if (const TDevList* found = Devices().FoundDevices()) {
    for (int index = 0; index < found->Count(); ++index) {
      const TDev& searched = *found->GetDevice(index);
      // Each entry pairs a found device's IP with its official name.
      context.searchedDevices.emplace_back(searched.IP, searched.Device.OfficialName);
    }
  }
  return context;
}

void PortForwardingAction::ShowWrittenRules(const TRulesList& rules,
                                            const portforwarding::ListsWritten& write) {
  // The page is assigned below, not appended to, so any earlier content is replaced.
  std::string& page = Services().setup->PfaDiagTable;
  // Escapes an added text in the user's language.
  const auto text = [this](const AddedText& added) {
    return HtmlEscape(Services().addedText(added)).toStdString();
  };
  // The left-out note is handed over in the user's language, taken from kRulesLeftOut.
  page =
      portforwarding::WrittenRulesSummary(rules, Services().addedText(kRulesLeftOut).toStdString());
  // The leases table appears only when the device answered at least one static lease.
  if (!write.leases.empty()) {
    page += "<p>" + text(kRulesLeases) +
            "</p><TABLE cellSpacing=5 cellPadding=0 border=0><TR><TD><B>" + text(kLeaseMac) +
            "</B></TD><TD><B>" + text(kLeaseAddress) + "</B></TD></TR>";
    // MAC and IP are escaped one by one, since they come from the device's lists.
    for (const portforwarding::BoundLease& lease : write.leases)
      page += "<TR><TD>" + HtmlEscape(QString::fromStdString(lease.mac)).toStdString() +
              "</TD><TD>" + HtmlEscape(QString::fromStdString(lease.ip)).toStdString() +
              "</TD></TR>";
    page += "</TABLE>";
  }
  // The restart that puts the rules into effect is the set-up's: the page names it.
  if (write.restarted) page += "<p>" + text(kRulesRestart) + "</p>";
  // Checked apart from restarted, so a page can carry both notes.
  if (write.wanRestarted) page += "<p>" + text(kRulesWanRestart) + "</p>";
}

std::optional<StepResult> PortForwardingAction::RefusedNotAllRead(
    const PortForwardingStores& stores, const std::string& logged) {
  // ListsNotAllRead decides the refusal; UnreadRowsOf only fills the page.
  const std::string why = portforwarding::ListsNotAllRead(stores);
  // None lets the caller go on to write.
  if (why.empty()) return std::nullopt;
  // The refusal's page shows the rows a user can find on the device; text from the device is
  // escaped where it enters the page.
  std::string& page = Services().setup->PfaDiagTable;
  // Cleared first, so no earlier summary stays even when no row is listed.
  page.clear();
  const portforwarding::UnreadRows unread = portforwarding::UnreadRowsOf(stores);
  if (!unread.Empty()) {
    page = "<p>" + HtmlEscape(Services().addedText(kUnreadRows)).toStdString() + "</p><ul>";
    for (const std::string& row : unread.Rows())
      page += "<li><tt>" + HtmlEscape(QString::fromStdString(row)).toStdString() + "</tt></li>";
    // Rows() may hold fewer than Count(); the rest is shown as one item.
    const int more = unread.Count() - static_cast<int>(unread.Rows().size());
    if (more > 0)
      page +=
          "<li>" + HtmlEscape(Services().addedText(kUnreadMore).arg(more)).toStdString() + "</li>";
    page += "</ul>";
  }
  // The outcome is kListsTooLong, with "DeviceNotResponse" where the scenario has no such page;
  // the log line is the caller's text, a colon, then the reason.
  return LoggedOutcome(
      AddedOutcome(portforwarding::kListsTooLong, "DeviceNotResponse",
                   "the scenario has no page for tables the wizard cannot read whole"),
      logged + ": " + why);
}
