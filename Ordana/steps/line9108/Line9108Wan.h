#pragma once
// What the 9108 routers' steps read in replies and write as lines, apart from their sessions: the
// words of the PPP authentication and encryption, the WAN status reply (address, gateway and the
// PPP progress line below "DNS Mode :"), the WAN MAC, and the WAN connection as a script of model
// commands with appended values.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/ScriptLines.h"
#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace line9108 {

// The WAN connection types: Ethernet, PPPoE, PPTP, L2TP.
inline constexpr int kEthernet = 0;
inline constexpr int kPppoe = 1;
inline constexpr int kPptp = 2;
inline constexpr int kL2tp = 3;
bool KnownWanType(int wanType);

// The console word of an authentication code: 0 pap, 1 chap, 2 mschap1, 3 mschap2, else auto.
std::string PppAuthName(int code);
// The console word of an encryption code: 1 auto, 2 40, 3 56, 4 128, else none.
std::string MppeName(int code);

// The value after label up to the line's end, blanks on both sides dropped; empty without the
// label.
std::string ValueAfter(const std::string& reply, const std::string& label);

// The router's WAN address in its status reply ("IP address :"); nullopt for none, 0.0.0.0 or a
// text that is no plain IPv4 address.
std::optional<std::string> ReadStatusAddress(const std::string& reply);
// The provider's gateway in the same reply ("Default gateway :"), by the same rule.
std::optional<std::string> ReadStatusGateway(const std::string& reply);
// Whether the status reply shows a static WAN address ("Address mode : Static").
bool ShowsStaticMode(const std::string& reply);

// The router's WAN address in its WAN status reply: after "PPP IP address :" for a PPP
// connection, "IP address :" otherwise; empty when it shows none that is a plain IPv4 address.
std::string ReadWanAddress(const std::string& reply, bool ppp);

// Whether the cable reply shows the WAN link up ("Link Success") or down ("Link Fail").
bool LinkSuccess(const std::string& reply);
bool LinkFail(const std::string& reply);

// The router's PPP progress line: below the line holding "DNS Mode :", one line skipped, the
// first of the next twelve lines that begins with "-" (without its line end). Empty without the
// marker or such a line.
std::string ReadStateLine(const std::string& reply);

// The occurrences of mark in text, each counted once; 0 for an empty mark.
int CountMarks(const std::string& text, const std::string& mark);

// Whether a "1" stands in text with no "0" after the last one: the connection came up.
bool ShowsConnected(const std::string& text);

// The poll of the progress line. The router adds an entry ("-3", "-3-1") as its PPP connection
// proceeds; only the part added since the first reading decides. 1 connected, 5 refused, 3
// undecided once the polls ran out. A first reading that shows no status (left unanswered) is
// made up by the first poll that shows it.
class PppStatePoll : public internetcheck::StatePoll {
 public:
  // The first reading; 1 when it shows the connection up already.
  explicit PppStatePoll(const std::string& firstReply);
  std::optional<int> First() const override { return first_; }
  std::optional<int> Take(const std::string& reply) override;

 private:
  std::size_t from_ = 0;
  bool started_ = false;
  std::optional<int> first_;
};

// What the line's Internet check names where its verdict differs: no pairs ("STATUS_4",
// "PING_ERROR"), and "DeviceNotResponse" for a router that gives no WAN address.
internetcheck::VerdictNames VerdictNames();

// The connection script for the state: the route list cleared and enabled, UPnP off, DNS, the
// address, the connection by type with its account, the routes through routeGate (none without
// one). The plan carries the result page's texts and what the set-up settles in the state, and
// unknownType (then no line at all). Throws CommandValueError for a value no console line can
// take (a DNS server, address or server that is no address or host name).
using wan::Script;
Script BuildScript(const TSetup& state, const std::optional<std::string>& routeGate,
                   const wan::WanTexts& texts);

}  // namespace line9108
