#pragma once
// What the console action bases share: the console sessions of the step's device context with
// the step's waits, the current device and its model's exit command, the model's commands as
// console lines with their values checked, the one sender of a list of lines (LineSender) for both
// sessions with the step's log, waits and stop, and the usage report of a finished set-up.
//
// A list of lines goes through SendLines, each line with its failure policy, the list with its
// time-out, cancel rule and reply logging:
//
//   auto sent = SendLines(console, ModelLines("SIP", "SERVER", {{"ADDRESS", server}}),
//                         {.onFailure = LineFailure::Stop, .timeOutMs = 20000});
//   if (!sent) return StepResult::Outcome("ConnectError");
//   return StepResult::Outcome(Registered(sent.lastReply) ? "Yes" : "No");

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/LineSender.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TStepAlgoritm.h"

namespace consolelines {

// A line time-out the session over Kestrum needs and a list did not give.
inline constexpr int kKestrumTimeOutMs = ::kKestrumTimeOutMs;

// How the WAN cable is read (ConsoleStep::ReadCable).
struct CableRead {
  // The query's time-out (0: the session's own).
  int timeOutMs = 0;
  // Queries sent; the last reply counts (the first answer of some firmware is stale).
  int reads = 1;
  // Whether a reply shows the link up; none: up unless the reply holds the model's link
  // failure text (CH_INTERNET_ANSWER/LINK_FAIL).
  std::function<bool(const std::string& reply)> linked;
  // A model without the query: logged as a command left out, or left to the caller.
  bool logMissing = true;
  bool logReplies = true;
};
struct Cable {
  // The model has the query.
  bool asked = false;
  // The device answered the last query.
  bool answered = false;
  // The last query's reply (empty when unanswered or not asked).
  std::string reply;
  // The judgement of the reply (an empty one judged too).
  bool linked = false;
};

}  // namespace consolelines

class ConsoleStep : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  static constexpr int kUnansweredInARow = consolelines::kUnansweredInARow;
  static constexpr int kKestrumTimeOutMs = consolelines::kKestrumTimeOutMs;
  using LineFailure = consolelines::LineFailure;
  using Line = consolelines::Line;
  using OnCancel = consolelines::OnCancel;
  using SendPolicy = consolelines::SendPolicy;
  using SentLines = consolelines::SentLines;
  using CableRead = consolelines::CableRead;
  using Cable = consolelines::Cable;

 protected:
  // The console sessions of the step's device context, with the step's waits.
  ConsoleSessions Consoles() const;
  // A device's console of either kind, as a job base opens whichever its step works over:
  // the session over Kestrum ("Connected" logged when it answers, "Disconnected" once the scope
  // has left the device), or the blocking session with the given time-out.
  KestrumConsole OpenKestrumSession(const ConsoleDevice& device, ConnectPolicy policy);
  BlockingConsole OpenBlockingSession(const ConsoleDevice& device, int timeOutMs,
                                      ConnectPolicy policy);
  // The wizard state's current device; throws without one.
  TDev& Device() const;
  // The record follows the device: an image it did not confirm leaves its version unknown.
  void FirmwareTransferHeld(const AddedText& held, const std::vector<std::string>& values) override;
  // The firmware the device reports over an open console ("sys atsh", as the search identifies
  // it); empty when it does not answer or tell.
  std::string AskFirmware(ConsoleChannel& console, int timeOutMs);
  // A firmware transfer of image is over, the device's restart waited for and the device asked
  // again: the record takes the version it reported (reported; empty when it did not tell, and
  // the version it runs is then unknown), and a stop that waited says what the device runs.
  // reset: the device was set back to its factory settings first. True when it runs image.
  bool FirmwareReadBack(const std::string& image, const std::string& reported, bool reset);
  // An update of image that sent no byte of it (no FTP login, no file, no answer) is over: the
  // device keeps its firmware, the record takes the version it reported now (reported; empty
  // when it was not asked or did not tell: the version read before stands), and the record, the
  // failed update's page and a stop that waited say that nothing was sent.
  void FirmwareNotSent(const std::string& image, const std::string& reported);
  // The device really moved (a new LAN address, a reset to the factory address): the current
  // record follows it, through the device list where the record is listed, so its row shows it.
  void DeviceMovedTo(const std::string& address);
  // The device was reset to its factory settings: it answers at the factory address with the
  // factory password, and the record follows it there (DeviceMovedTo).
  void DeviceResetToFactory();
  // The wizard moved the device's LAN address: the record follows it (DeviceMovedTo) and the
  // chain's record names the move to the user.
  void LanMovedTo(const std::string& address);
  // The model's exit command (EXIT/EXIT of the model database; empty when it has none).
  std::string ExitCommand() const;

  // Replies, scripts and outcomes read by the model and the wizard's mode (ConsoleStepReplies).
  // Whether the reply holds the model's marker text (section, key); a marker the model lacks or
  // leaves empty is never found.
  bool ReplyShows(const std::string& reply, const std::string& section,
                  const std::string& key) const;
  // The outcome with "M" after it in a manual set-up, "A" otherwise.
  std::string ModeOutcome(const std::string& outcome) const;

  using CommandValues = std::vector<std::pair<std::string, std::string>>;
  enum class IfMissing { Quiet, Log };
  // The text of the model's command (section, key); nullopt when the model has none (logged
  // with IfMissing::Log: a line left out of a set-up shows in the log).
  std::optional<std::string> ModelCommand(const std::string& section, const std::string& key,
                                          IfMissing ifMissing = IfMissing::Quiet) const;
  // The model's commands as a look-up by section and key (ModelCommand), for what renders or
  // reads lines by one.
  using CommandLookup =
      std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;
  CommandLookup Lookup(IfMissing ifMissing = IfMissing::Quiet) const;
  // The model's command as console lines ("$" splits lines) with "<name>" placeholders filled
  // from values; none when the model has no such command or its text is empty. Each value is
  // checked as it meets its line: CommandValueError for a control character.
  std::vector<std::string> ModelLines(const std::string& section, const std::string& key,
                                      const CommandValues& values = {},
                                      IfMissing ifMissing = IfMissing::Quiet) const;
  // A template command that only a set value calls for (a PIN, a service name): none while the
  // value named gate is empty, else ModelLines.
  std::vector<std::string> GatedModelLines(const std::string& section, const std::string& key,
                                           const std::string& gate,
                                           const CommandValues& values) const;

  // Sends the lines in order, each by its policy; the reply of each logged unless the policy
  // says not. A Stop line that failed, a ReconnectAndResend line lost on its resend,
  // kUnansweredInARow lines in a row unanswered (ignored lines only when countIgnored) or a stop
  // end the list (with OnCancel::Stop, looked at before each line) and name why.
  // Either scope is a channel (ConsoleChannel); a test hands in a table of its own.
  SentLines SendLines(ConsoleChannel& console, const std::vector<Line>& lines,
                      const SendPolicy& policy = {});
  // The texts as lines of the policy's failure, time-out and pause.
  SentLines SendLines(ConsoleChannel& console, const std::vector<std::string>& texts,
                      const SendPolicy& policy);
  // The model's command (section, key) with values, sent by the policy; a command the model
  // lacks is logged and sends nothing (Complete, empty reply).
  SentLines SendModelCommand(ConsoleChannel& console, const std::string& section,
                             const std::string& key, const CommandValues& values = {},
                             const SendPolicy& policy = {});

  // Logs each command a rendered script left out ("SECTION/KEY"), as IfMissing::Log does.
  void NoModelCommands(const std::vector<std::string>& missing) const;

  // Builds and posts the usage report of the given kind and result (fromDatabase: the settings
  // came from the provider database; portForwardingRules: the rules the report counts); a
  // failure is logged, never raised.
  void PostUsageReport(uint8_t kind, bool success = true, bool fromDatabase = false,
                       int32_t portForwardingRules = 0);

  // What steps write around their lines: the log, an outcome or a stop with its reason, the
  // lines of several commands, the values tried on their lines before the device is touched.
  void Log(const std::string& text) const;
  // Logs why and names the outcome.
  StepResult LoggedOutcome(const std::string& outcome, const std::string& why) const;
  // Logs "Stopped: <what>" and ends the chain at the step.
  StepResult LoggedStop(const std::string& what) const;
  // A set-up that refused a value before it touched the device: logs why and names
  // kValuesRefused, whose page says that nothing was written and why the values did not fit
  // (own where the scenario has no such page here).
  static constexpr const char* kValuesRefused = "ValuesRefused";
  StepResult RefusedBeforeWrite(const std::string& own, const std::string& why) const;
  using CommandKey = std::pair<std::string, std::string>;
  // The lines of several model commands (section, key) in order, each by ModelLines.
  std::vector<std::string> ModelLinesOf(const std::vector<CommandKey>& keys,
                                        IfMissing ifMissing = IfMissing::Quiet) const;
  // The result of build, the console lines of a set-up built before the device is touched; none
  // when a value cannot go into its line (logged as "<what> cannot be sent: <why>").
  template <typename Build>
  auto BuiltLines(Build&& build, const std::string& what) const
      -> std::optional<decltype(build())> {
    try {
      return build();
    } catch (const CommandValueError& e) {
      Log(what + " cannot be sent: " + e.what());
      return std::nullopt;
    }
  }
  // Whether the model (the current device's) is of the SALVANTO line, whose console speaks its
  // own dialect.
  bool SalvantoModel() const;

  // A move of the device to the LAN address the provider wants (DeviceLanIp). The address to
  // move to; none when none is given, when it is no dotted IPv4 address (it never reaches a
  // console line) or when the device is there already, the last two logged (ending closes the
  // log line).
  std::optional<std::string> LanAddressToMoveTo(const std::string& ending) const;
  // After the move: waits settleMs for the device, then renews the lease of the PC's adapter
  // toward it ("Release/Renew"). False when the step is to stop.
  bool SettleAfterMove(int settleMs);

  // Sends the model's query and tells whether the device's reply holds the model's answer text
  // (its reply not logged); false when the model lacks either or the query goes unanswered.
  bool ReplyShows(ConsoleChannel& console, const CommandKey& query, const CommandKey& answer);

  // The WAN cable, as the model's cable query (CH_INTERNET/CH_CABLE) shows it: every check of
  // the cable goes through here.
  Cable ReadCable(ConsoleChannel& console, const CableRead& read = {});

  // The step's log, waits and stop, as the line sender takes them (for what sends lines of its
  // own over a channel, such as a device dialect's console).
  consolelines::SenderHooks StepHooks() const;

  // The window's gauge set to max, or grown by more, where the window shows one.
  void SetGaugeMax(int max) const;
  void GrowGauge(int more) const;

 private:
  SentLines Send(ConsoleChannel& channel, const std::vector<Line>& lines, const SendPolicy& policy);
  void NoModelCommand(const std::string& section, const std::string& key) const;
};
