#pragma once
// The usage report: stat.xml in the program folder, describing the device, the PC, the kind of
// set-up and its result, and the settings typed by hand; and its post to the statistics server.
//
// The report names the MAC addresses of every device of the last search and goes over plain
// HTTP, so it is only posted when SETUP.INI allows it ([STAT] SEND=1; off by default). The
// server is a setting too ([STAT] HOST, a host name or address with an optional ":port").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSetup;
class TXMLProvider;
class TXMLProviderSIP;

class StatReport {
 public:
  // Kinds of set-up.
  enum Kind : uint8_t {
    kAdsl = 0,
    kEthernetWan = 1,
    kWlan = 2,
    kPowerline = 3,
    kVoip = 4,
    kIptv = 5,
    kPortForwarding = 6
  };

  // FoundMacs starts as the MAC addresses of the last search's device list (the program's
  // search binding), so that every caller reports the same list.
  explicit StatReport(const TSetup& state);

  // What the report needs beyond the wizard state.
  std::vector<std::string> FoundMacs;  // the devices of the last search, in list order
  int32_t PortForwardingRules = 0;
  const TXMLProvider* Providers = nullptr;  // its channel list, for a manual ADSL report
  const TXMLProviderSIP* SipProviders = nullptr;
  std::vector<std::string> DotNetVersions;  // none on Linux
  // Whether the maker's web site answers; by default its name (SETUP.INI [REACH] HOME_SITE)
  // resolves and it answers a ping.
  std::function<bool()> HomeSiteReachable;

  // Writes stat.xml (replacing an earlier one; readable by the owner only, as it names the
  // devices of the user's network) and gives its full path. Throws when the file cannot be
  // written.
  void BuildStatReport(uint8_t kind, bool success, bool fromDatabase, std::string& fileName) const;
  // Posts the file to /in of the statistics host when sending is on and the site answers. The
  // outcome of the post is ignored; a file that cannot be read throws.
  void PostStatReport(const std::string& fileName, bool deleteAfter) const;

  // The SETUP.INI settings.
  bool SendingEnabled() const;
  std::string StatisticsHost() const;

 private:
  const TSetup& state_;
};
