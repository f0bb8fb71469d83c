#pragma once
// Whether a host answers: name resolution on the PC, one ping, and the home-site and Internet
// checks with their fixed rhythm of tries and waits. Everything blocks the calling thread; the
// waits are the caller's (the wizard's cancellable sleep), so a cancel shortens a wait but every
// remaining ping is still tried.

#include <functional>
#include <string>

class TSetup;

// Resolves a name (a dotted address resolves to itself) to its first IPv4 address and logs the
// outcome.
bool ResolveHost(const std::string& name, std::string& address);

class TPingX {
 public:
  // Resolves the text, then one echo with a 1000 ms wait; logs the outcome. Never throws.
  bool Ping(const std::string& address);
};

bool PingAddress(const std::string& address);
bool PingHostName(const std::string& name);

// What the checks try; SETUP.INI [REACH] names them, and the defaults are reserved names and
// documentation addresses, so nothing real is reached unless the settings say so.
struct ReachabilityTargets {
  std::string HomeSite = "www.routelynx.example";      // the maker's web host
  std::string QueryHost = "search.routelynx.example";  // a public search engine's web host
  std::string PublicAddressA = "192.0.2.1";
  std::string PublicAddressB = "198.51.100.1";

  static ReachabilityTargets FromSetup(const TSetup& state);
};

class Reachability {
 public:
  using Resolver = std::function<bool(const std::string& name, std::string& address)>;
  using Pinger = std::function<bool(const std::string& address)>;
  using Waiter = std::function<void(int milliseconds)>;

  Reachability(ReachabilityTargets targets, Waiter wait, Resolver resolve = ResolveHost,
               Pinger ping = PingAddress);

  bool PingHomeSite();
  // Stops at the first ping that answers.
  bool CheckInternetByName();
  bool CheckInternetByAddress();

 private:
  // Pings in turn, waiting the given time before each later ping.
  bool PingInRhythm(const std::string& first, const std::string& second, int pings,
                    const int waits[2]);

  ReachabilityTargets targets_;
  Waiter wait_;
  Resolver resolve_;
  Pinger ping_;
};
