/*
 * Asks the router itself to reach the Internet. The model group picks the way: named pings sent as
 * one batch and judged by a sought answer pattern, or the R-720W's pings of two public addresses,
 * judged reply by reply. A stop overrides either verdict.
 */
#include "Ordana/steps/hql/THQL_SA_CHECK_INTERNET.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kPingMs = 5000;
constexpr int kRetryMs = 5000;

}  // namespace

StepResult THQL_SA_CHECK_INTERNET::Work() {
  bool reached = false;
  const GroupDialect& dialect = GroupDialectOf(ModelGroupOf(Device().Model));
  switch (dialect.group) {
    case ModelGroup::R720W:
      reached = CheckByAddress720();
      break;
    case ModelGroup::Salvanto:
      // A model without a ping command gives empty text, which CheckByName answers with false
      // before any console opens.
      reached = CheckByName(ModelCommand("SYS", "PING", IfMissing::Log).value_or(""),
                            std::string(dialect.pingAnswered));
      break;
    case ModelGroup::Ordinary:
      reached = CheckByName(std::string(dialect.pingCommand), std::string(dialect.pingAnswered));
      break;
  }
  if (Stopped()) return LoggedStop("while the router's pings were tried");
  return StepResult::Outcome(reached ? "YES" : "NO");
}

bool THQL_SA_CHECK_INTERNET::CheckByName(const std::string& pingCommand,
                                         const std::string& answered) {
  if (pingCommand.empty()) return false;
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(*Services().setup);
  // The maker's host, then the public one.
  std::vector<std::string> pings;
  // Each line from DevicePingLines loses its first seven characters, the length of "ip ping", and
  // the rest is appended to the model's command. For example, with a command "ping", the line "ip
  // ping host" becomes "ping host".
  for (const std::string& line :
       internetcheck::DevicePingLines(targets.HomeSite, targets.QueryHost, 2))
    pings.push_back(pingCommand + line.substr(std::string("ip ping").size()));
  if (pings.empty()) {
    Log("The router's pings are not tried: the test hosts are no host names");
    return false;
  }
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryMs));
  if (!console) return false;
  // The answer pattern travels with the lines; sent.sought carries its finding, which is the whole
  // verdict.
  const SentLines sent = SendLines(console, pings,
                                   {.read = true,
                                    .timeOutMs = kPingMs,
                                    .soughtPattern = answered,
                                    .soughtTaken = internetcheck::PingAnswerTaken(answered)});
  return sent.sought;
}

bool THQL_SA_CHECK_INTERNET::CheckByAddress720() {
  // The first attempt uses the usual policy. After a failure and a 5 s pause that was not cut, a
  // second attempt logs out the web session. A cut pause returns the failed first console.
  KestrumConsole console = [this] {
    KestrumConsole first = OpenConsole(UsualPolicy());
    if (first || !Pause(kRetryMs)) return first;
    // A web session open on the router refuses its console: it is logged out first.
    ConnectPolicy again = UsualPolicy();
    again.webLogout = true;
    return OpenConsole(again);
  }();
  if (!console) return false;
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(*Services().setup);
  for (const std::string& address : {targets.PublicAddressA, targets.PublicAddressB}) {
    // Addresses that PlainHost rejects are skipped without a ping.
    if (!internetcheck::PlainHost(address)) continue;
    const SentLines sent =
        SendLines(console, {"ip ping " + address}, {.read = true, .timeOutMs = kPingMs});
    // The first address that sends packets back decides. Two failures, or two skipped addresses,
    // give false.
    if (internetcheck::PingPacketsBack(sent.lastReply)) return true;
  }
  return false;
}
