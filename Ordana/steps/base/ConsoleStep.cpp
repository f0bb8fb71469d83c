/*
 * Holds the console helpers that the console action bases share. Device() resolves the wizard's
 * current device. Consoles() builds sessions wired to the step's log, waits and stop.
 * ModelCommand, ModelLines and their variants turn the model database's commands into console
 * lines. Every list of lines goes through the private Send, which takes a DeviceWrite guard when
 * cancels must wait and a ListOfLines guard whose end it reports. The firmware helpers write the
 * record's Firmware, FirmwareUnconfirmed and FirmwareNotSent fields before FirmwareTransferEnds,
 * and FirmwareTransferHeld applies the same fields when a held stop text arrives.
 */
#include "Ordana/steps/base/ConsoleStep.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/net/Ipv4Address.h"

namespace {

// How long the PC's renewals may take to reach a moved device's DHCP server.
constexpr std::chrono::seconds kRenewalAfterMove{30};

}  // namespace

void ConsoleStep::DeviceMovedTo(const std::string& address) {
  Devices().MoveDevice(Device(), address);
}

// The record moves first, then the chain's record holds kChainLanMoved with the new address as its
// only value.
void ConsoleStep::LanMovedTo(const std::string& address) {
  DeviceMovedTo(address);
  Chain().Holds(addedtexts::kChainLanMoved, {address});
}

// The move to the factory address comes before the password, and both land on the same current
// record; Device() throws when there is none.
void ConsoleStep::DeviceResetToFactory() {
  DeviceMovedTo(Services().addresses.factory);
  Device().Password = Services().setup->FactoryPassword;
}

// Each call builds a new ConsoleSessions. Its lambdas capture this, so the sessions must not
// outlive the step. The const_cast is needed because SentHook is called from this const method.
ConsoleSessions ConsoleStep::Consoles() const {
  // The scopes tell the step of each line they send; the step is the one that sends it.
  return ConsoleSessions(
      Devices(), *Services().waits, [this](const std::string& line) { Services().writeLog(line); },
      [this] { return Stopped(); }, const_cast<ConsoleStep*>(this)->SentHook());
}

// logConnection is forced on whatever the caller's policy says, and that is what logs "Connected"
// and "Disconnected"; the blocking session below passes the policy unchanged.
KestrumConsole ConsoleStep::OpenKestrumSession(const ConsoleDevice& device, ConnectPolicy policy) {
  policy.logConnection = true;
  return Consoles().OpenKestrum(device, std::move(policy));
}

BlockingConsole ConsoleStep::OpenBlockingSession(const ConsoleDevice& device, int timeOutMs,
                                                 ConnectPolicy policy) {
  return Consoles().OpenBlocking(device, timeOutMs, std::move(policy));
}

TDev& ConsoleStep::Device() const {
  TDev* device = Services().setup->CurrentDevice;
  if (!device) throw std::runtime_error("no current device");
  return *device;
}

// Unlike Device(), a missing current device is ignored here, and kStoppedUnchanged changes
// nothing. Texts are told apart by address, so held must be the addedtexts object itself and not a
// copy. The first value is the image name, or "?" when there is none.
void ConsoleStep::FirmwareTransferHeld(const AddedText& held,
                                       const std::vector<std::string>& values) {
  TDev* device = Services().setup->CurrentDevice;
  if (!device) return;
  if (&held == &addedtexts::kStoppedUnchanged) return;
  const std::string image = values.empty() ? std::string("?") : values.front();
  // An image that never went out leaves an earlier one in doubt as it was (FirmwareNotSent).
  if (&held == &addedtexts::kStoppedFirmwareNotSent) {
    device->FirmwareNotSent = image;
    return;
  }
  // Every text past this point clears FirmwareNotSent. Only the two unconfirmed texts set
  // FirmwareUnconfirmed to the image: kStoppedResetFirmwareUnconfirmed with {"v2.bin"} sets it to
  // "v2.bin", while kStoppedFirmwareTaken clears it.
  const bool unconfirmed = &held == &addedtexts::kStoppedFirmwareUnconfirmed ||
                           &held == &addedtexts::kStoppedResetFirmwareUnconfirmed;
  device->FirmwareUnconfirmed = unconfirmed ? image : std::string();
  device->FirmwareNotSent.clear();
}

// SysAtshCommand is sent as a read, so it records no change of the device; the model that
// ParseAtsh also yields is discarded.
std::string ConsoleStep::AskFirmware(ConsoleChannel& console, int timeOutMs) {
  const SentLines shown =
      SendLines(console, std::vector<std::string>{Services().setup->SysAtshCommand},
                {.read = true, .timeOutMs = timeOutMs});
  std::string model, firmware;
  // Empty covers both a failed send and a reply that ParseAtsh cannot read; callers pass the
  // result on as reported.
  if (!shown || !TDev::ParseAtsh(shown.lastReply, model, firmware)) {
    Log("The device did not report its firmware");
    return {};
  }
  return firmware;
}

void ConsoleStep::FirmwareNotSent(const std::string& image, const std::string& reported) {
  TDev& device = Device();
  // Only the device's own word ends the doubt an earlier transfer left.
  if (!reported.empty()) {
    device.Firmware = reported;
    device.FirmwareUnconfirmed.clear();
  }
  // FirmwareNotSent is set in every case. With reported empty, the earlier Firmware and any
  // FirmwareUnconfirmed stay, and the log names the old version.
  device.FirmwareNotSent = image;
  Log("The firmware " + image + " was not sent: the device " +
      (reported.empty() ? "keeps the firmware it had, " + device.Firmware : "runs " + reported));
  // The second value is the record's firmware after the update above, so it is either the reported
  // version or the one held before.
  FirmwareTransferEnds(addedtexts::kStoppedFirmwareNotSent, {image, device.Firmware});
}

bool ConsoleStep::FirmwareReadBack(const std::string& image, const std::string& reported,
                                   bool reset) {
  TDev& device = Device();
  // Cleared first because the image did go out. Each path below ends in exactly one
  // FirmwareTransferEnds, with a reset variant of each text.
  device.FirmwareNotSent.clear();
  if (reported.empty()) {
    Log("The device did not confirm the firmware " + image + ": the version it runs is unknown");
    device.FirmwareUnconfirmed = image;
    FirmwareTransferEnds(reset ? addedtexts::kStoppedResetFirmwareUnconfirmed
                               : addedtexts::kStoppedFirmwareUnconfirmed,
                         {image});
    return false;
  }
  device.Firmware = reported;
  device.FirmwareUnconfirmed.clear();
  // Refused passes both the image and the reported version; taken passes only the reported one.
  const bool taken = TXMLDevice::SameFirmware(reported, image);
  Log("After the firmware transfer the device runs " + reported +
      (taken ? "" : ", not the image sent (" + image + ")"));
  if (taken)
    FirmwareTransferEnds(
        reset ? addedtexts::kStoppedResetFirmwareTaken : addedtexts::kStoppedFirmwareTaken,
        {reported});
  else
    FirmwareTransferEnds(
        reset ? addedtexts::kStoppedResetFirmwareRefused : addedtexts::kStoppedFirmwareRefused,
        {image, reported});
  return taken;
}

// The look-up is quiet: a model without EXIT logs nothing and yields the empty string.
std::string ConsoleStep::ExitCommand() const { return ModelCommand("EXIT", "EXIT").value_or(""); }

std::optional<std::string> ConsoleStep::ModelCommand(const std::string& section,
                                                     const std::string& key,
                                                     IfMissing ifMissing) const {
  // The text is returned as found, even when empty; only absence is logged, and only with
  // IfMissing::Log.
  std::optional<std::string> text = Devices().ModelCommand(section, key);
  if (!text && ifMissing == IfMissing::Log) NoModelCommand(section, key);
  return text;
}

ConsoleStep::CommandLookup ConsoleStep::Lookup(IfMissing ifMissing) const {
  // The returned function captures this, so it works only while the step exists.
  return [this, ifMissing](const std::string& section, const std::string& key) {
    return ModelCommand(section, key, ifMissing);
  };
}

std::vector<std::string> ConsoleStep::ModelLines(const std::string& section, const std::string& key,
                                                 const CommandValues& values,
                                                 IfMissing ifMissing) const {
  const std::optional<std::string> text = ModelCommand(section, key, ifMissing);
  // An empty text yields no lines and logs nothing, since ModelCommand logs only absence.
  if (!text || text->empty()) return {};
  TComX command;
  command.AddLine(*text);
  for (const auto& [name, value] : values) command.AddValue(name, value);
  // A CommandValueError from Expand propagates to the caller; BuiltLines is where it is caught and
  // logged.
  return command.Expand();
}

std::vector<std::string> ConsoleStep::GatedModelLines(const std::string& section,
                                                      const std::string& key,
                                                      const std::string& gate,
                                                      const CommandValues& values) const {
  // The first entry named gate decides. With no entry of that name there are no lines, as with an
  // empty value: gate "PIN" with {{"PIN",""}} yields none, while {{"PIN","1234"}} yields
  // ModelLines with all the values.
  for (const auto& [name, value] : values)
    if (name == gate)
      return value.empty() ? std::vector<std::string>() : ModelLines(section, key, values);
  return {};
}

void ConsoleStep::NoModelCommand(const std::string& section, const std::string& key) const {
  NoModelCommands({section + "/" + key});
}

void ConsoleStep::NoModelCommands(const std::vector<std::string>& missing) const {
  // One log line per entry, duplicates included.
  for (const std::string& command : missing)
    Services().writeLog("The model has no command " + command + ": nothing is sent for it");
}

ConsoleStep::SentLines ConsoleStep::SendLines(ConsoleChannel& console,
                                              const std::vector<Line>& lines,
                                              const SendPolicy& policy) {
  return Send(console, lines, policy);
}

ConsoleStep::SentLines ConsoleStep::SendLines(ConsoleChannel& console,
                                              const std::vector<std::string>& texts,
                                              const SendPolicy& policy) {
  return Send(console, consolelines::AsLines(texts, policy), policy);
}

ConsoleStep::SentLines ConsoleStep::SendModelCommand(ConsoleChannel& console,
                                                     const std::string& section,
                                                     const std::string& key,
                                                     const CommandValues& values,
                                                     const SendPolicy& policy) {
  // ModelLines is quiet here, so the message below is the only log of the gap, and an empty text
  // is reported as missing too. A default SentLines is returned.
  const std::vector<std::string> lines = ModelLines(section, key, values);
  if (lines.empty()) {
    NoModelCommand(section, key);
    return {};
  }
  return SendLines(console, lines, policy);
}

ConsoleStep::SentLines ConsoleStep::Send(ConsoleChannel& channel, const std::vector<Line>& lines,
                                         const SendPolicy& policy) {
  // A list the device must take whole is a write: a stop asked meanwhile waits for its end (a
  // set-up's lists are within the set-up's own write).
  std::optional<DeviceWrite> writing;
  // An empty list takes no write guard even when it must finish.
  if (policy.onCancel == OnCancel::Finish && !lines.empty()) writing.emplace(Services());
  // The list is a change of the device from its first line out, unless it is a read.
  ListOfLines list(*this, policy.read);
  const SentLines sent = consolelines::SendLinesOver(channel, lines, policy, StepHooks());
  // The ListOfLines guard learns only whether the end was Complete; a stop or failure partway is
  // reported to it as incomplete.
  list.Ends(sent.end == SentLines::End::Complete);
  return sent;
}

// Each hook captures this, so the hooks serve only while the step exists.
consolelines::SenderHooks ConsoleStep::StepHooks() const {
  return {.log = [this](const std::string& text) { Services().writeLog(text); },
          .wait = [this](int ms) { Services().waits->Wait(ms); },
          .stopped = [this] { return Stopped(); }};
}

void ConsoleStep::PostUsageReport(uint8_t kind, bool success, bool fromDatabase,
                                  int32_t portForwardingRules) {
  // Any std::exception from building or posting is logged with the prefix "Usage report: " and
  // swallowed, so a report failure never changes the step's result.
  try {
    StatReport report(*Services().setup);
    report.PortForwardingRules = portForwardingRules;
    // The lists the report names its provider from: the channel list of a manual ADSL report,
    // the chosen SIP provider of a VoIP one.
    report.Providers = Devices().ProvidersIfAny();
    report.SipProviders = Devices().SipProvidersIfAny();
    std::string file;
    // BuildStatReport fills file, which PostStatReport then takes.
    report.BuildStatReport(kind, success, fromDatabase, file);
    report.PostStatReport(file, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Usage report: ") + e.what());
  }
}

void ConsoleStep::Log(const std::string& text) const { Services().writeLog(text); }

StepResult ConsoleStep::LoggedOutcome(const std::string& outcome, const std::string& why) const {
  // The reason is logged before the outcome is named.
  Log(why);
  return StepResult::Outcome(outcome);
}

StepResult ConsoleStep::RefusedBeforeWrite(const std::string& own, const std::string& why) const {
  // AddedOutcome receives kValuesRefused, the step's own outcome and a description, and the name
  // it returns becomes the outcome.
  return LoggedOutcome(AddedOutcome(kValuesRefused, own, "a value was refused before any line"),
                       why);
}

StepResult ConsoleStep::LoggedStop(const std::string& what) const {
  Log("Stopped: " + what);
  // StepResult::None names no outcome, which ends the chain at this step.
  return StepResult::None();
}

std::vector<std::string> ConsoleStep::ModelLinesOf(const std::vector<CommandKey>& keys,
                                                   IfMissing ifMissing) const {
  std::vector<std::string> lines;
  // A missing or empty command adds nothing, so the result may be shorter than keys or empty;
  // CommandValueError from any command propagates.
  for (const auto& [section, key] : keys)
    for (std::string& line : ModelLines(section, key, {}, ifMissing))
      lines.push_back(std::move(line));
  return lines;
}

// Throws through Device() when there is no current device.
bool ConsoleStep::SalvantoModel() const { return IsSalvantoFamily(Device().Model); }

std::optional<std::string> ConsoleStep::LanAddressToMoveTo(const std::string& ending) const {
  const std::string target = Services().setup->DeviceLanIp;
  // An empty DeviceLanIp returns without a log line, unlike the two refusals below.
  if (target.empty()) return std::nullopt;
  // The provider's data goes into a console line: only a plain dotted address may.
  if (!platform::net::Ipv4Address::Parse(target)) {
    Log("The provider's LAN address is not a dotted IPv4 address; the device keeps its address" +
        ending);
    return std::nullopt;
  }
  // This is plain string equality with the record's IP.
  if (target == Device().IP) {
    Log("The device is at " + target + " already" + ending);
    return std::nullopt;
  }
  return target;
}

bool ConsoleStep::SettleAfterMove(int settleMs) {
  // When Pause returns false, the method ends here without renewing.
  if (!Pause(settleMs)) return false;
  // The device may apply its new address a moment after it answered: the renewals go on until
  // the PC holds an address in its network, on the system clock.
  const std::string& adapterId = Device().AdapterId;
  // Without an adapter id there is only the pause, with no renewal.
  if (!adapterId.empty()) {
    Log("Release/Renew");
    // The renewal aims at Device().IP, so the record must already hold the new address;
    // DeviceMovedTo has to come before this call.
    RenewPcAdapterLeaseToward(adapterId, Device().IP, kRenewalAfterMove,
                              [this] { return Stopped(); });
  }
  // Stopped is read again because the renewal can end on a stop.
  return !Stopped();
}

bool ConsoleStep::ReplyShows(ConsoleChannel& console, const CommandKey& query,
                             const CommandKey& answer) {
  const std::string line = ModelCommand(query.first, query.second).value_or("");
  std::string reply;
  const Reading reading(*this);
  // The exchange is made on the channel directly, not through Send, so the reply is not logged.
  // The && short-circuits: an empty query line sends nothing.
  return !line.empty() &&
         console.Exchange({.text = line}, reply) == ConsoleChannel::Reply::Answered &&
         ReplyShows(reply, answer.first, answer.second);
}

ConsoleStep::Cable ConsoleStep::ReadCable(ConsoleChannel& console, const CableRead& read) {
  Cable cable;
  const std::vector<std::string> query = ModelLines("CH_INTERNET", "CH_CABLE");
  cable.asked = !query.empty();
  if (!cable.asked && read.logMissing) NoModelCommand("CH_INTERNET", "CH_CABLE");
  // The query goes out max(reads, 1) times, so reads of 0 or less still sends once. Each round
  // overwrites answered and reply: with reads 3, only the third send's result is kept.
  for (int ask = 0; cable.asked && ask < std::max(read.reads, 1); ++ask) {
    const SentLines sent = SendLines(
        console, query, {.read = true, .timeOutMs = read.timeOutMs, .logReplies = read.logReplies});
    cable.answered = sent.failedLine.empty();
    cable.reply = sent.lastReply;
  }
  // The judgement runs even when the query was not asked. With the default rule, an empty reply
  // counts as linked unless the model's LINK_FAIL text is found in it.
  cable.linked = read.linked ? read.linked(cable.reply)
                             : !ReplyShows(cable.reply, "CH_INTERNET_ANSWER", "LINK_FAIL");
  return cable;
}

void ConsoleStep::SetGaugeMax(int max) const {
  // Does nothing without a view, or when the view has no gauge.
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(max);
}

void ConsoleStep::GrowGauge(int more) const {
  // The gauge grows relative to its current max, so a negative more shrinks it.
  if (IMainView* view = Services().view; view && view->GaugeExists())
    view->SetGaugeMax(view->GaugeMax() + more);
}
