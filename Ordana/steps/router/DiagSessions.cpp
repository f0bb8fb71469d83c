/*
 * Finds the dial channel, fetches model command texts and builds the connect policies for the
 * diagnostic steps. The dial-channel functions scan the provider channel list held by the
 * DeviceContext, and the command functions ask the same context for the current model's texts,
 * with empty standing in for a missing one. SendLines splits a command at "$" and joins the
 * replies into one reply string. The last two functions check reply texts and hold no state.
 */
#include "Ordana/steps/router/DiagSessions.h"

#include <algorithm>

#include <QHostAddress>
#include <QString>

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"

namespace diag {

namespace {

// Always returns at least one element: "" gives {""}, "a$$b" gives "a", "", "b", and a trailing
// "$" adds an empty last line. Trace "x$y": '$' found at 1, push "x", start becomes 2, no further
// '$', push "y".
std::vector<std::string> SplitAtDollar(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto at = text.find('$'); at != std::string::npos; at = text.find('$', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

// Lower-cases the encapsulation first, so "PPPoE" and "PPPOA" match too; the first match wins and
// later PPP channels are never reported.
int DialChannelIndex(const DeviceContext& devices) {
  const auto& list = devices.Providers().ChannelList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string encapsulation = AsciiLower(list[i]->ENCAPSULATION);
    if (encapsulation == "pppoe" || encapsulation == "pppoa") return static_cast<int>(i);
  }
  return -1;
}

// The pointer is borrowed from the unique_ptr the channel list owns, so it stays valid only while
// that list is unchanged.
const TPVC* DialChannel(const DeviceContext& devices) {
  const int index = DialChannelIndex(devices);
  return index < 0 ? nullptr
                   : devices.Providers().ChannelList[static_cast<std::size_t>(index)].get();
}

// Index 0 gives "PVC_1".
std::string DialChannelName(int index) { return "PVC_" + std::to_string(index + 1); }

bool IsRoutedChannel(const TPVC& channel) { return AsciiLower(channel.MODE) == "routing"; }

bool AnyRoutedChannel(const std::vector<std::unique_ptr<TPVC>>& channels) {
  return std::ranges::any_of(channels,
                             [](const auto& channel) { return IsRoutedChannel(*channel); });
}

std::string DeviceCommand(const DeviceContext& devices, const std::string& section,
                          const std::string& key) {
  // value_or("") makes a missing entry look the same as one defined as empty text.
  return devices.ModelCommand(section, key).value_or("");
}

std::string ExitCommand(const DeviceContext& devices) {
  return DeviceCommand(devices, "EXIT", "EXIT");
}

std::string ChannelCommand(const DeviceContext& devices, const std::string& key, int channel) {
  // The position is appended with no space: a DIAG text "show " with channel 2 gives "show 2".
  return DeviceCommand(devices, "DIAG", key) + std::to_string(channel);
}

std::string CutAtPlaceholder(const std::string& command) {
  // With no '<', find gives npos and substr(0, npos) keeps the whole text; "ping <HOST>" gives
  // "ping ".
  return command.substr(0, command.find('<'));
}

bool Contains(const std::string& text, const std::string& part) {
  // The empty check matters because find("") matches at position 0, which would make an absent
  // label look found in every reply.
  return !part.empty() && text.find(part) != std::string::npos;
}

// Fields left out of the designated initializer take ConnectPolicy's defaults, so this policy has
// no retry delay, no wait and no progress callback.
ConnectPolicy BlockingPolicy(const std::string& exitCommand) {
  return {.attempts = 1,
          .retries = 1,
          .probe = ConnectPolicy::Probe::OnFailure,
          .exitCommand = exitCommand};
}

bool SendLines(BlockingConsole& session, const std::string& command, std::string& reply,
               int timeOut) {
  reply.clear();
  bool ok = true;
  for (const std::string& line : SplitAtDollar(command)) {
    std::string part;
    // Send runs before "&& ok", so a failed line never stops the later lines from being sent; its
    // partial reply is still appended.
    ok = session.Send(line, part, timeOut) && ok;
    reply += part;
  }
  return ok;
}

// PumpConsoleEvents is passed as the progress callback so UI events keep flowing during the 5000
// ms retry delays.
ConnectPolicy ConsolePolicy(const std::string& exitCommand, int waitBeforeConnect) {
  return {.attempts = 2,
          .retries = 3,
          .retryDelayMs = 5000,
          .waitBeforeMs = waitBeforeConnect,
          .probe = ConnectPolicy::Probe::AfterConnect,
          .exitCommand = exitCommand,
          .progress = PumpConsoleEvents};
}

// Adapts IStepWaits to the callback the global function takes; the lambda holds waits by
// reference, so it is valid only during this call.
void SetConsoleIdleTimeout(const DeviceContext& devices, const TSetup& state, IStepWaits& waits,
                           const ConsoleSent& sent) {
  ::SetConsoleIdleTimeout(
      devices, state, [&waits](int ms) { waits.Wait(ms); }, sent);
}

bool IsUsableAddress(const std::string& text) {
  QString trimmed = QString::fromStdString(text).trimmed().section(' ', 0, 0);
  // An interface listing goes on after the address with a comma ("inet 10.5.6.7, netmask ...").
  if (trimmed.endsWith(',')) trimmed.chop(1);
  // Requiring exactly three dots rejects short forms such as "10.1" that QHostAddress could
  // otherwise parse.
  if (trimmed.count('.') != 3) return false;
  QHostAddress address;
  return address.setAddress(trimmed) && address.protocol() == QHostAddress::IPv4Protocol &&
         address.toIPv4Address() != 0;
}

// "adsl2plus" is tested first. The result is the lower-case spelling, so a reply "ADSL2+" gives
// "adsl2+".
std::string Adsl2Name(const std::string& reply) {
  const std::string lower = AsciiLower(reply);
  if (lower.find("adsl2plus") != std::string::npos) return "adsl2plus";
  if (lower.find("adsl2+") != std::string::npos) return "adsl2+";
  return {};
}

}  // namespace diag
