/*
 * Implements the 720 line's shared console helpers. They cover the login policies, the WAN link
 * and address readers, the plan renderer that swaps in the line's route command, and the Internet
 * check's state markers, verdict names and public-host pings. Each reader sends one line through
 * the console it is given and hands the raw reply to the log callback before judging it. When the
 * reply lacks what the reader looks for, it returns nullopt or false.
 */
#include "Ordana/steps/line720/Line720Console.h"

#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Platform/net/Ipv4Address.h"

namespace line720 {

namespace {

constexpr int kFirstRoundAttempts = 2;
constexpr int kSecondRoundAttempts = 3;
// The pause before the session is closed and the pause after it.
constexpr int kBetweenRoundsMs = 1000;
constexpr int kWlanLogInAttempts = 2;
constexpr int kWlanLogInAgainMs = 3000;
constexpr std::size_t kDhcpAddressOffset = 10;
constexpr const char* kLinkStatus = "wan link status";
constexpr const char* kLinkFail = "Link Fail";
constexpr int kLinkStatusMs = 20000;
// Public hosts the router pings by address.
constexpr const char* kPublicHosts[] = {"8.8.8.8", "1.1.1.1"};
constexpr int kPingMs = 5000;
constexpr const char* kWanQuery = "wan ?";
constexpr int kWanQueryMs = 20000;
constexpr const char* kGettingAddress = "Now: Getting WAN IP";
constexpr int kGettingAddressMs = 15000;

// Sends the line and logs the reply, whether answered or not.
std::string Asked(ConsoleChannel& console, const std::string& line, int timeOutMs, const Log& log) {
  std::string reply;
  console.Exchange({.text = line, .timeOutMs = timeOutMs}, reply);
  log(reply);
  return reply;
}

}  // namespace

// Two attempts, then one retry round of three after 1 s, with progress reported through
// PumpConsoleEvents.
ConnectPolicy TwoStagePolicy(const std::string& exitCommand, bool logoutFirst) {
  return {.attempts = kFirstRoundAttempts,
          .retries = 1,
          .retryAttempts = kSecondRoundAttempts,
          .retryDelayMs = kBetweenRoundsMs,
          .logConnection = true,
          .webLogout = logoutFirst,
          .exitCommand = exitCommand,
          .progress = PumpConsoleEvents};
}

ConnectPolicy WlanPolicy(const std::string& exitCommand) {
  return {.attempts = kWlanLogInAttempts,
          .retryDelayMs = kWlanLogInAgainMs,
          .logConnection = true,
          .exitCommand = exitCommand,
          .progress = PumpConsoleEvents};
}

std::optional<bool> ReadLink(KestrumConsole& console, const Log& log) {
  std::string reply;
  const int result = console.Send(kLinkStatus, kLinkStatusMs, reply);
  log(reply);
  // A nonzero Send result counts as unanswered. Any answered reply without "Link Fail" counts as
  // up, even an empty one.
  if (result != 0) return std::nullopt;
  return reply.find(kLinkFail) == std::string::npos;
}

wan::RenderedPlan RenderPlan(const wan::WanPlan& plan, const wan::CommandLookup& lookup) {
  return wan::RenderWanPlan(plan, [&lookup](const std::string& section, const std::string& key) {
    // Only SROUTE ADD is replaced; every other key falls through to the model's lookup.
    if (section == "SROUTE" && key == "ADD") return std::optional<std::string>(kRouteAddLine);
    return lookup(section, key);
  });
}

internetcheck::StateMarkers StatusMarkers() {
  internetcheck::StateMarkers markers;
  // Marker s is the text "Status: s", so state 3 is recognised by "Status: 3".
  for (int s = 0; s < internetcheck::kStateCount; ++s)
    markers[static_cast<std::size_t>(s)] = "Status: " + std::to_string(s);
  return markers;
}

internetcheck::VerdictNames VerdictNames() {
  return {.noWanAddress = "InternetConnectionNotSuccess",
          .routerReached = "PING_ERROR_IP_DEVICE",
          .routerUnreached = "PING_ERROR_PC",
          .paired = false};
}

bool PublicHostsAnswer(ConsoleChannel& console, const Log& log) {
  for (const char* host : kPublicHosts)
    if (internetcheck::PingPacketsBack(
            Asked(console, std::string("ip ping ") + host, kPingMs, log)))
      return true;
  return false;
}

std::optional<std::string> ShownCloneMac(const std::string& reply) {
  const std::optional<std::string> shown = clonemac::CloneMacValue(reply, kCloneLabel);
  if (!shown) return std::nullopt;
  // Colons are added first and the result is then lower-cased, so the text no longer depends on
  // the router's letter case.
  return AsciiLower(macclone::FormatMacColons(*shown));
}

std::optional<std::string> DhcpWanAddress(const std::string& reply) {
  const std::size_t marker = reply.find(kDhcpNow);
  // The bound check keeps the start within the reply. When it lands exactly at the end, substr
  // gives an empty text rather than going out of range.
  if (marker == std::string::npos || marker + kDhcpAddressOffset > reply.size())
    return std::nullopt;
  const std::size_t start = marker + kDhcpAddressOffset;
  // Without a line end the address runs to the end of the reply.
  const std::size_t end = reply.find_first_of("\r\n", start);
  const std::string address = replytext::Trimmed(
      reply.substr(start, end == std::string::npos ? std::string::npos : end - start),
      replytext::kBlanks);
  if (address == "0.0.0.0" || !platform::net::Ipv4Address::Parse(address)) return std::nullopt;
  return address;
}

std::optional<std::string> AskWanAddress(ConsoleChannel& console, const Log& log,
                                         const std::function<bool(int ms)>& pause) {
  std::string reply = Asked(console, kWanQuery, kWanQueryMs, log);
  // Asked at most twice. The second query follows only when the first reply shows the address
  // still being obtained and the 15 s pause ran to its end.
  if (reply.find(kGettingAddress) != std::string::npos && pause(kGettingAddressMs))
    reply = Asked(console, kWanQuery, kWanQueryMs, log);
  return DhcpWanAddress(reply);
}

}  // namespace line720
