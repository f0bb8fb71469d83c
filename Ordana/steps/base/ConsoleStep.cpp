#include "Ordana/steps/base/ConsoleStep.h"

#include <algorithm>
#include <stdexcept>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/net/Ipv4Address.h"

namespace {

// How long the PC's renewals may take to reach a moved device's DHCP server.
constexpr std::chrono::seconds kRenewalAfterMove{30};

std::vector<ConsoleStep::Line> AsLines(const std::vector<std::string>& texts,
                                       const ConsoleStep::SendPolicy& policy) {
  std::vector<ConsoleStep::Line> lines;
  lines.reserve(texts.size());
  for (const std::string& text : texts)
    lines.push_back({text, policy.onFailure, policy.timeOutMs, policy.pauseAfterMs});
  return lines;
}

}  // namespace

void ConsoleStep::DeviceMovedTo(const std::string& address) {
  Devices().MoveDevice(Device(), address);
}

ConsoleSessions ConsoleStep::Consoles() const {
  return ConsoleSessions(
      Devices(), *Services().waits, [this](const std::string& line) { Services().writeLog(line); },
      [this] { return Stopped(); });
}

TDev& ConsoleStep::Device() const {
  TDev* device = Services().setup->CurrentDevice;
  if (!device) throw std::runtime_error("no current device");
  return *device;
}

std::string ConsoleStep::ExitCommand() const { return ModelCommand("EXIT", "EXIT").value_or(""); }

std::optional<std::string> ConsoleStep::ModelCommand(const std::string& section,
                                                     const std::string& key,
                                                     IfMissing ifMissing) const {
  std::optional<std::string> text = Devices().ModelCommand(section, key);
  if (!text && ifMissing == IfMissing::Log) NoModelCommand(section, key);
  return text;
}

ConsoleStep::CommandLookup ConsoleStep::Lookup(IfMissing ifMissing) const {
  return [this, ifMissing](const std::string& section, const std::string& key) {
    return ModelCommand(section, key, ifMissing);
  };
}

std::vector<std::string> ConsoleStep::ModelLines(const std::string& section, const std::string& key,
                                                 const CommandValues& values,
                                                 IfMissing ifMissing) const {
  const std::optional<std::string> text = ModelCommand(section, key, ifMissing);
  if (!text || text->empty()) return {};
  TComX command;
  command.AddLine(*text);
  for (const auto& [name, value] : values) command.AddValue(name, value);
  return command.Expand();
}

std::vector<std::string> ConsoleStep::GatedModelLines(const std::string& section,
                                                      const std::string& key,
                                                      const std::string& gate,
                                                      const CommandValues& values) const {
  for (const auto& [name, value] : values)
    if (name == gate)
      return value.empty() ? std::vector<std::string>() : ModelLines(section, key, values);
  return {};
}

void ConsoleStep::NoModelCommand(const std::string& section, const std::string& key) const {
  NoModelCommands({section + "/" + key});
}

void ConsoleStep::NoModelCommands(const std::vector<std::string>& missing) const {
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
  return Send(console, AsLines(texts, policy), policy);
}

ConsoleStep::SentLines ConsoleStep::SendModelCommand(ConsoleChannel& console,
                                                     const std::string& section,
                                                     const std::string& key,
                                                     const CommandValues& values,
                                                     const SendPolicy& policy) {
  const std::vector<std::string> lines = ModelLines(section, key, values);
  if (lines.empty()) {
    NoModelCommand(section, key);
    return {};
  }
  return SendLines(console, lines, policy);
}

ConsoleStep::SentLines ConsoleStep::Send(ConsoleChannel& channel, const std::vector<Line>& lines,
                                         const SendPolicy& policy) {
  SentLines sent;
  int ownCount = 0;
  int& unanswered = policy.unansweredInARow ? *policy.unansweredInARow : ownCount;
  const auto stopNow = [&] { return policy.onCancel == OnCancel::Stop && Stopped(); };
  // A list the device must take whole is a write: a stop asked meanwhile waits for its end. So
  // is every list of a set-up under way, which a close stops between its lists.
  std::optional<DeviceWrite> writing;
  if ((policy.onCancel == OnCancel::Finish || Services().writes.setups > 0) && !lines.empty())
    writing.emplace(Services());
  const auto end = [&](SentLines::End why, const Line& line, const std::string& reply) {
    sent.end = why;
    sent.failedLine = line.text;
    sent.failedReply = reply;
    return sent;
  };
  const auto reconnect = [&] {
    if (policy.reconnectDelayMs > 0) Services().waits->Wait(policy.reconnectDelayMs);
    return channel.Reconnect();
  };
  for (const Line& line : lines) {
    if (stopNow()) return end(SentLines::End::Stopped, line, {});
    const int timeOutMs = line.timeOutMs > 0 ? line.timeOutMs : policy.timeOutMs;
    std::string reply;
    const ChannelLine out{.text = line.text,
                          .timeOutMs = timeOutMs,
                          .waitFor = line.waitFor,
                          .charPauseMs = line.charPauseMs,
                          .lineEnd = line.lineEnd};
    const auto answered = [&] {
      std::string nudged;
      const bool ok =
          channel.Exchange(out, reply) != ConsoleChannel::Reply::Unanswered ||
          (policy.emptyLineMs > 0 && channel.Exchange({.timeOutMs = policy.emptyLineMs}, nudged) ==
                                         ConsoleChannel::Reply::Answered);
      if (!nudged.empty()) reply = nudged;
      return ok && (policy.failurePattern.empty() ||
                    reply.find(policy.failurePattern) == std::string::npos);
    };
    bool ok = answered();
    if (!ok && line.onFailure == LineFailure::ResendThenReconnect) {
      if (policy.logReplies) Services().writeLog(channel.Unanswered(line.text, reply));
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      ok = answered();
    }
    if (!ok && (line.onFailure == LineFailure::ReconnectAndResend ||
                line.onFailure == LineFailure::ResendThenReconnect)) {
      if (policy.logReplies) Services().writeLog(channel.Unanswered(line.text, reply));
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      if (!reconnect()) return end(SentLines::End::Failed, line, reply);
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      ok = answered();
      if (!ok && line.onFailure == LineFailure::ReconnectAndResend) {
        if (policy.logReplies) Services().writeLog(channel.Unanswered(line.text, reply));
        return end(SentLines::End::Failed, line, reply);
      }
    }
    if (ok) {
      unanswered = 0;
      sent.lastReply = reply;
      sent.replies += reply;
      if (policy.logReplies) Services().writeLog(channel.Answered(reply));
      if (policy.onReply) policy.onReply(line.text, reply);
      if (!policy.soughtPattern.empty() && reply.find(policy.soughtPattern) != std::string::npos) {
        sent.sought = true;
        return sent;
      }
    } else {
      if (policy.logReplies) Services().writeLog(channel.Unanswered(line.text, reply));
      sent.failedLine = line.text;
      sent.failedReply = reply;
      if (line.onFailure == LineFailure::Stop) return end(SentLines::End::Failed, line, reply);
      if (line.onFailure != LineFailure::Ignore || policy.countIgnored) {
        if (++unanswered >= kUnansweredInARow) {
          Services().writeLog("No answer to " + std::to_string(kUnansweredInARow) +
                              " lines in a row, the last " + line.text + "; nothing more is sent");
          return end(SentLines::End::Unanswered, line, reply);
        }
      }
      // A failed reconnect shows in the lines that follow.
      if (line.onFailure == LineFailure::ReconnectAndSkip) reconnect();
    }
    if (line.pauseAfterMs > 0) Services().waits->Wait(line.pauseAfterMs);
  }
  return sent;
}

void ConsoleStep::PostUsageReport(uint8_t kind, bool success, bool fromDatabase,
                                  int32_t portForwardingRules) {
  try {
    StatReport report(*Services().setup);
    report.PortForwardingRules = portForwardingRules;
    // The lists the report names its provider from: the channel list of a manual ADSL report,
    // the chosen SIP provider of a VoIP one.
    report.Providers = Devices().ProvidersIfAny();
    report.SipProviders = Devices().SipProvidersIfAny();
    std::string file;
    report.BuildStatReport(kind, success, fromDatabase, file);
    report.PostStatReport(file, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Usage report: ") + e.what());
  }
}

void ConsoleStep::Log(const std::string& text) const { Services().writeLog(text); }

StepResult ConsoleStep::LoggedOutcome(const std::string& outcome, const std::string& why) const {
  Log(why);
  return StepResult::Outcome(outcome);
}

StepResult ConsoleStep::LoggedStop(const std::string& what) const {
  Log("Stopped: " + what);
  return StepResult::None();
}

std::vector<std::string> ConsoleStep::ModelLinesOf(const std::vector<CommandKey>& keys,
                                                   IfMissing ifMissing) const {
  std::vector<std::string> lines;
  for (const auto& [section, key] : keys)
    for (std::string& line : ModelLines(section, key, {}, ifMissing))
      lines.push_back(std::move(line));
  return lines;
}

bool ConsoleStep::SalvantoModel() const { return IsSalvantoFamily(Device().Model); }

std::optional<std::string> ConsoleStep::LanAddressToMoveTo(const std::string& ending) const {
  const std::string target = Services().setup->DeviceLanIp;
  if (target.empty()) return std::nullopt;
  // The provider's data goes into a console line: only a plain dotted address may.
  if (!platform::net::Ipv4Address::Parse(target)) {
    Log("The provider's LAN address is not a dotted IPv4 address; the device keeps its address" +
        ending);
    return std::nullopt;
  }
  if (target == Device().IP) {
    Log("The device is at " + target + " already" + ending);
    return std::nullopt;
  }
  return target;
}

bool ConsoleStep::SettleAfterMove(int settleMs) {
  if (!Pause(settleMs)) return false;
  // The device may apply its new address a moment after it answered: the renewals go on until
  // the PC holds an address in its network, on the system clock.
  const std::string& adapterId = Device().AdapterId;
  if (!adapterId.empty()) {
    Log("Release/Renew");
    RenewPcAdapterLeaseToward(adapterId, Device().IP, kRenewalAfterMove,
                              [this] { return Stopped(); });
  }
  return !Stopped();
}

bool ConsoleStep::ReplyShows(ConsoleChannel& console, const CommandKey& query,
                             const CommandKey& answer) {
  const std::string line = ModelCommand(query.first, query.second).value_or("");
  std::string reply;
  return !line.empty() &&
         console.Exchange({.text = line}, reply) == ConsoleChannel::Reply::Answered &&
         ReplyShows(reply, answer.first, answer.second);
}

ConsoleStep::Cable ConsoleStep::ReadCable(ConsoleChannel& console, const CableRead& read) {
  Cable cable;
  const std::vector<std::string> query = ModelLines("CH_INTERNET", "CH_CABLE");
  cable.asked = !query.empty();
  if (!cable.asked && read.logMissing) NoModelCommand("CH_INTERNET", "CH_CABLE");
  for (int ask = 0; cable.asked && ask < std::max(read.reads, 1); ++ask) {
    const SentLines sent =
        SendLines(console, query, {.timeOutMs = read.timeOutMs, .logReplies = read.logReplies});
    cable.answered = sent.failedLine.empty();
    cable.reply = sent.lastReply;
  }
  cable.linked = read.linked ? read.linked(cable.reply)
                             : !ReplyShows(cable.reply, "CH_INTERNET_ANSWER", "LINK_FAIL");
  return cable;
}

void ConsoleStep::SetGaugeMax(int max) const {
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(max);
}

void ConsoleStep::GrowGauge(int more) const {
  if (IMainView* view = Services().view; view && view->GaugeExists())
    view->SetGaugeMax(view->GaugeMax() + more);
}
