/*
 * Resolves names to IPv4 addresses on this PC, pings single hosts, and runs the home-site and
 * Internet checks. Reachability takes its resolver, pinger and waiter as functions, defaulting to
 * ResolveHost and PingAddress, so every check goes through those three. PingInRhythm alternates
 * two targets with fixed waits and returns at the first reply. The targets come from the [REACH]
 * section of the program's INI file.
 */
#include "Ordana/device/report/Reachability.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QAbstractSocket>
#include <QCoreApplication>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Platform/inet/Ping.h"
#include "Platform/win/IniFile.h"

namespace {

void Log(const std::string& text) { WriteLog(QString::fromStdString(text)); }

void PumpMessages() {
  // Lets queued events run between blocking name lookups; skipped when no application object
  // exists.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

bool ResolveHost(const std::string& name, std::string& address) {
  const QString text = QString::fromStdString(name);
  QHostAddress found;
  // Text that already parses as IPv4 is used as it is; anything else, IPv6 text included, goes to
  // a blocking lookup that keeps its first IPv4 result.
  if (!found.setAddress(text) || found.protocol() != QAbstractSocket::IPv4Protocol) {
    found.clear();
    for (const QHostAddress& candidate : QHostInfo::fromName(text).addresses())
      if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
        found = candidate;
        break;
      }
  }
  if (found.isNull()) {
    Log("Host: " + name + " ip resolve error!");
    return false;
  }
  const quint32 ip = found.toIPv4Address();
  address = std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
            std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255);
  Log("Host: " + name + " ip resolved: " + address);
  return true;
}

bool TPingX::Ping(const std::string& address) {
  try {
    std::string resolved;
    if (!ResolveHost(address, resolved)) return false;
    const bool answered = platform::inet::Ping(resolved, 1000, 32).Replied();
    Log((answered ? "Ping success: " : "Ping error: ") + address);
    return answered;
  } catch (...) {
    // Any exception while resolving or pinging counts as no answer.
    return false;
  }
}

bool PingAddress(const std::string& address) { return TPingX().Ping(address); }

bool PingHostName(const std::string& name) {
  std::string address;
  // PingAddress resolves again, but a dotted address maps to itself, so no second lookup reaches
  // the network.
  return ResolveHost(name, address) && PingAddress(address);
}

ReachabilityTargets ReachabilityTargets::FromSetup(const TSetup& state) {
  const platform::win::IniFile ini(state.ProgramFile(state.IniFileName));
  ReachabilityTargets targets;
  // Each missing key keeps the default given in ReachabilityTargets.
  targets.HomeSite = ini.ReadString("REACH", "HOME_SITE", targets.HomeSite);
  targets.QueryHost = ini.ReadString("REACH", "QUERY_HOST", targets.QueryHost);
  targets.PublicAddressA = ini.ReadString("REACH", "PUBLIC_ADDRESS1", targets.PublicAddressA);
  targets.PublicAddressB = ini.ReadString("REACH", "PUBLIC_ADDRESS2", targets.PublicAddressB);
  return targets;
}

Reachability::Reachability(ReachabilityTargets targets, Waiter wait, Resolver resolve, Pinger ping)
    : targets_(std::move(targets)),
      wait_(std::move(wait)),
      resolve_(std::move(resolve)),
      ping_(std::move(ping)) {}

bool Reachability::PingHomeSite() {
  std::string address;
  return resolve_(targets_.HomeSite, address) && ping_(address);
}

bool Reachability::PingInRhythm(const std::string& first, const std::string& second, int pings,
                                const int waits[2]) {
  for (int i = 0; i < pings; ++i) {
    // With waits {10000, 20000} and six pings, the order is: ping, 10 s, ping, 20 s, ping, 10 s,
    // and so on to the sixth ping. Even pings go to `first` and odd ones to `second`.
    if (i > 0) wait_(waits[(i - 1) % 2]);
    if (ping_(i % 2 == 0 ? first : second)) return true;
  }
  return false;
}

bool Reachability::CheckInternetByName() {
  std::string a, b;
  const bool haveA = resolve_(targets_.HomeSite, a);
  PumpMessages();
  const bool haveB = resolve_(targets_.QueryHost, b);
  PumpMessages();
  static constexpr int kAlternating[2] = {10000, 20000};
  static constexpr int kSingle[2] = {20000, 20000};
  // With both names resolved, six pings alternate between them; with one, three pings of it 20 s
  // apart; with neither, false is returned without any ping.
  if (haveA && haveB) return PingInRhythm(a, b, 6, kAlternating);
  if (haveA) return PingInRhythm(a, a, 3, kSingle);
  if (haveB) return PingInRhythm(b, b, 3, kSingle);
  return false;
}

bool Reachability::CheckInternetByAddress() {
  static constexpr int kAlternating[2] = {10000, 20000};
  // The same six-ping alternation, using the configured addresses with no resolve step here.
  return PingInRhythm(targets_.PublicAddressA, targets_.PublicAddressB, 6, kAlternating);
}
