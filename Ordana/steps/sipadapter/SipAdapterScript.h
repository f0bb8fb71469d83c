#pragma once
// The console lines of the SIP adapter's set-up (TSASIPSetup), built before the adapter is
// touched: the reset and reload, the console's password, the SIP account by the operator's
// template, the closing save with the operator's own lines, and the network, DNS and clock lines.
// A value that cannot go into its line throws CommandValueError. The order the write session
// sends them in is here too.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"
#include "Ordana/steps/shared/SipTemplate.h"

class TProviderSIP;
struct AddedText;

namespace sipscript {

using Line = consolelines::Line;
// The model's command by section and key; none when the model lacks it (logged by the caller's
// look-up).
using Lookup =
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// How long a template line is tried again after the session dropped, reconnects included.
inline constexpr int kTemplateRetryMs = 12000;

struct Plan {
  Line setDefault, reload;
  // The password line of the console, its write, the account and the lines after it.
  std::vector<Line> account;
  // The closing save and the provider's own lines.
  std::vector<Line> closing;
};

// Why the set-up sends nothing for the chosen provider (null: the list has none) and the typed
// SIP number, empty when it goes on: the number meets the adapter's account line, so it is held
// to the operator's rule as on its page.
std::string NothingSent(const TProviderSIP* provider, const std::string& phone);

Plan BuildPlan(const TProviderSIP& provider, const SipTemplate& values,
               const std::string& devicePassword, const Lookup& lookup,
               const std::function<void(const std::string&)>& log);

// The clock set to now; the own-DHCP operator's adapter also leaves its time server.
std::vector<Line> ClockLines(const QDateTime& now, bool ownDhcp, const Lookup& lookup);

// What a static adapter is given of the PC's network: the PC's gateway and its first two DNS
// servers, each only where the PC has one. A PC without one gives none, never 0.0.0.0.
struct PcNetwork {
  std::string gateway;           // empty: the PC has none
  std::vector<std::string> dns;  // none, one or two
};
// The PC's gateway (none, logged, where it is no dotted address or 0.0.0.0) and its DNS servers,
// read after it (the dotted ones other than 0.0.0.0; none, logged, where they cannot be read).
PcNetwork PcNetworkOf(const std::string& gateway,
                      const std::function<std::vector<std::string>()>& dnsServers,
                      const std::function<void(const std::string&)>& log);
// The network lines of a static adapter: the gateway line and a DNS line for each server given.
std::vector<Line> NetworkLines(const PcNetwork& network, const Lookup& lookup);
// What the set-up gave the adapter of the network, as its result pages say it: fromPc none, the
// adapter takes its address, gateway and DNS by DHCP; else what was written from the PC, and for
// what the PC had not, that nothing was written and what the adapter lacks then. text gives the
// added texts.
QString NetworkNote(const std::optional<PcNetwork>& fromPc,
                    const std::function<QString(const AddedText&)>& text);

// One list sent over the write session by the policy.
using SendList = std::function<consolelines::SentLines(const std::vector<Line>&,
                                                       const consolelines::SendPolicy&)>;
// The write session's lists in order, each sent only while the adapter still answers: the
// account, the network query, the network lines (built then) where its reply shows no DHCP, the
// clock (built then) and the closing lines. The replies are not judged, and a stop waits for the
// end, but lines left unanswered in a row over the lists (ignored ones counted) end the session.
// The result of the last list sent: Unanswered, with the line the adapter stopped at, when it
// fell silent.
consolelines::SentLines SendAccount(const Plan& plan, const SendList& send,
                                    const std::function<std::vector<Line>()>& networkLines,
                                    const std::function<std::vector<Line>()>& clockLines);

}  // namespace sipscript
