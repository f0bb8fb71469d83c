/*
 * Builds the usage report XML for the current device and the wizard's choices, saves it as
 * stat.xml in the program folder, and can post it to the statistics host. The constructor records
 * the MACs found by the device search. BuildStatReport reads the setup state, the setup INI file,
 * the provider lists and the OS version. PostStatReport sends the file only when [STAT] enables
 * sending, the host is well formed and the home site answers. Writer adds child elements and sets
 * text only when it is non-empty.
 */
#include "Ordana/device/report/StatReport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Ordana/engine/SystemChecks.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WizardVersion.h"
#include "Platform/inet/HttpClient.h"
#include "Platform/win/AtomicFile.h"
#include "Platform/win/IniFile.h"
#include "Platform/xml/XmlDocument.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TextCase.h"

namespace {

// The statistics host when SETUP.INI names none (a reserved name: nothing is sent by default).
constexpr const char* kDefaultStatHost = "stat.routelynx.example";
constexpr const char* kAcceptList =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, "
    "application/xaml+xml, application/vnd.ms-xpsdocument, application/x-ms";

const char* MasterType(uint8_t kind) {
  static const char* const names[] = {"WAN", "WAN", "WLAN", "HPAV", "VOIP", "IPTV", "PFWD"};
  return kind < 7 ? names[kind] : "???";
}

// One text per value 0..n-1, empty for any other value.
std::string Pick(int value, std::initializer_list<const char*> texts) {
  // Pick(1, {"PC", "Manual", "Factory"}) gives "Manual"; -1 or 3 gives an empty text, which Writer
  // writes as an element without text.
  return value >= 0 && value < static_cast<int>(texts.size()) ? *(texts.begin() + value) : "";
}

std::string StatusHpav(const TSetup& state) {
  // HpavMode 2 gives "0". Otherwise the count of present DAK entries, skipping null ones, gives
  // "1" for none, "2" for one and "3" for two or more.
  if (state.HpavMode == 2) return "0";
  const auto marked = std::count_if(state.DakList.begin(), state.DakList.end(),
                                    [](const auto& dak) { return dak && dak->Present; });
  return marked == 0 ? "1" : marked == 1 ? "2" : "3";
}

std::string StatusIptv(uint8_t connector) {
  // Connectors 1 to 4 give "1", 5 gives "2", 6 gives "3", and anything else gives "0".
  if (connector >= 1 && connector <= 4) return "1";
  return connector == 5 ? "2" : connector == 6 ? "3" : "0";
}

// host name or dotted address, then an optional ":port"
bool ValidHost(const std::string& host) {
  const std::size_t colon = host.find(':');
  const std::string name = host.substr(0, colon);
  // The name may hold only letters, digits, '-' and '.', and may not start with '-' or '.', so no
  // path, user part or space reaches the URL.
  if (name.empty() || name.front() == '-' || name.front() == '.') return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  if (colon == std::string::npos) return true;
  const std::string port = host.substr(colon + 1);
  // One to five digits within 1..65535; the length cap keeps stoi from overflowing, so "70000"
  // fails the range rather than throwing.
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
         std::stoi(port) > 0 && std::stoi(port) < 65536;
}

class Writer {
 public:
  explicit Writer(platform::xml::XmlElement parent) : parent_(parent) {}
  platform::xml::XmlElement Add(const char* name, const std::string& text = {}) {
    platform::xml::XmlElement child = parent_.AddChild(name);
    // An empty text still adds the element, so a missing value shows up as an empty element rather
    // than an absent one.
    if (!text.empty()) child.SetText(text);
    return child;
  }
  platform::xml::XmlElement Add(const char* name, const char* text) {
    return Add(name, std::string(text));
  }
  platform::xml::XmlElement Add(const char* name, const QString& text) {
    return Add(name, text.toStdString());
  }

 private:
  platform::xml::XmlElement parent_;
};

void AddAdslParams(Writer& params, const TSetup& state, const TXMLProvider* providers) {
  params.Add("DNS1", state.Dns1);
  params.Add("DNS2", state.Dns2);
  Writer adsl(params.Add("ADSL"));
  // Without a provider list the ADSL element stays empty, but both DNS entries are still written.
  if (providers == nullptr) return;
  for (const auto& channel : providers->ChannelList) {
    Writer pvc(adsl.Add("PVC"));
    pvc.Add("Encap", channel->ENCAPSULATION);
    pvc.Add("VPI", channel->VPI);
    pvc.Add("VCI", channel->VCI);
    pvc.Add("MUX", channel->MULTIPLEX);
    pvc.Add("StaticIP", channel->WAN_IP_STATIC);
  }
}

void AddEthernetParams(Writer& params, const TSetup& state) {
  params.Add("DNS1", state.WanIpSettings.Dns1);
  params.Add("DNS2", state.WanIpSettings.Dns2);
  Writer wan(params.Add("Ethernet"));
  wan.Add("AuthType", Pick(state.WanType, {"Ethernet", "PPPoE", "PPTP", "L2TP"}));
  wan.Add("Auth", state.ResultAuthType);
  wan.Add("MPPE", Pick(state.WanVpn.Encryption, {"NONE", "AUTO", "MPPE40", "MPPE56", "MPPE128"}));
  wan.Add("A8021x", state.Wan8021x ? "1" : "0");
  wan.Add("CloneMAC", Pick(state.MacSource, {"PC", "Manual", "Factory"}));
  wan.Add("StaticIP", state.WanIpSettings.Static ? "1" : "0");
  // The server goes to AuthServer for WanType 2 or 3 (PPTP, L2TP) and to Service for 1 (PPPoE);
  // for any other type both elements are empty.
  wan.Add("AuthServer", state.WanType == 2 || state.WanType == 3 ? state.WanVpn.Server : "");
  wan.Add("Service", state.WanType == 1 ? state.WanVpn.Server : "");
  Writer routes(wan.Add("StaticRoute"));
  for (const auto& route : state.Routes) {
    // Null route slots are skipped rather than written as empty Route elements.
    if (!route) continue;
    Writer entry(routes.Add("Route"));
    entry.Add("IP", route->Net);
    entry.Add("Mask", route->Bits);
  }
}

}  // namespace

StatReport::StatReport(const TSetup& state) : state_(state) {
  // Without a search object FoundMacs stays empty and ListMAC gets no children.
  if (!ADS4) return;
  const TDevList& found = ADS4->Devices();
  // Kept in search order; BuildStatReport later leaves out the current device's own MAC.
  for (int i = 0; i < found.Count(); ++i) FoundMacs.push_back(found.GetDevice(i)->MAC);
}

bool StatReport::SendingEnabled() const {
  // Read from the INI file on every call; sending is off unless [STAT] SEND is set.
  return platform::win::IniFile(state_.ProgramFile(state_.IniFileName))
      .ReadBool("STAT", "SEND", false);
}

std::string StatReport::StatisticsHost() const {
  return platform::win::IniFile(state_.ProgramFile(state_.IniFileName))
      .ReadString("STAT", "HOST", kDefaultStatHost);
}

void StatReport::BuildStatReport(uint8_t kind, bool success, bool fromDatabase,
                                 std::string& fileName) const {
  const TDev* device = state_.CurrentDevice;
  // Without a current device every device field is written empty, and only empty found MACs are
  // left out of ListMAC.
  const std::string deviceMac = device ? device->MAC : "";
  const platform::win::IniFile setupIni(state_.ProgramFile(state_.IniFileName));
  const KernelVersion os = GetKernelVersion();

  platform::xml::XmlDocument doc;
  Writer report(doc.CreateRoot("params"));
  report.Add("DeviceMAC", deviceMac);
  report.Add("ProductModel", device ? device->Model : "");
  report.Add("FirmwareBeg", device ? device->SearchFirmware : "");
  report.Add("FirmwareEnd", device ? device->Firmware : "");
  report.Add("WinVerMajor", std::to_string(os.major));
  report.Add("WinVerMinor", std::to_string(os.minor));
  report.Add("LXVer", kWizardFileVersion);
  report.Add("MasterType", MasterType(kind));
  report.Add("MasterSuccess", success ? "1" : "0");
  report.Add("MasterDB", fromDatabase ? "1" : "0");
  report.Add("TypeSource", std::to_string(state_.TypeSource));
  Writer isp(report.Add("ISP"));
  // Database runs record country, city, provider and tariff for every kind except VoIP, which
  // records only the SIP provider's name. Manual runs leave ISP empty.
  if (fromDatabase && kind != kVoip) {
    isp.Add("Country", state_.Country);
    isp.Add("City", state_.Town);
    isp.Add("Name", state_.Provider);
    isp.Add("Tarif", state_.Tariff);
  } else if (fromDatabase) {
    const TProviderSIP* sip =
        SipProviders ? SipProviders->GetByNumber(state_.SipProviderIndex) : nullptr;
    isp.Add("Name", sip ? sip->NAME_PROVIDER : "");
  }
  report.Add("YB", std::to_string(setupIni.ReadInteger("YB", "STATUS", 0)));
  Writer macs(report.Add("ListMAC"));
  for (const std::string& mac : FoundMacs)
    if (AsciiUpper(mac) != AsciiUpper(deviceMac)) macs.Add("MAC", mac);
  report.Add("IsWin64", std::to_string(setupIni.ReadInteger("WIN", "ISWIN64", 0)));
  Writer dotnet(report.Add("DOTNET"));
  for (const std::string& version : DotNetVersions) dotnet.Add("VER", version);
  report.Add("StatusHPAV", StatusHpav(state_));
  // WlanSecurity 0 gives "4", down to 4 giving "0"; values outside 0..4 give an empty element.
  report.Add("StatusWLAN", Pick(state_.WlanSecurity, {"4", "3", "2", "1", "0"}));
  report.Add("StatusPFWD", std::to_string(PortForwardingRules));
  report.Add("StatusIPTV", StatusIptv(state_.IptvConnector));
  Writer manual(report.Add("ManualParams"));
  // Manual parameters are written only for manual ADSL or Ethernet-WAN runs; otherwise
  // ManualParams stays empty.
  if (!fromDatabase && kind == kAdsl) AddAdslParams(manual, state_, Providers);
  if (!fromDatabase && kind == kEthernetWan) AddEthernetParams(manual, state_);

  // The path goes back through fileName, so PostStatReport can send and then delete the same file.
  fileName = state_.ProgramFile("stat.xml");
  doc.SaveToFile(fileName, platform::win::kPrivateFileMode);
}

void StatReport::PostStatReport(const std::string& fileName, bool deleteAfter) const {
  if (!SendingEnabled()) return;
  const std::string host = StatisticsHost();
  if (!ValidHost(host)) return;
  // HomeSiteReachable, when set, replaces the ping. Otherwise a Reachability with a no-op waiter
  // pings the home site from the INI targets once.
  const bool reachable =
      HomeSiteReachable
          ? HomeSiteReachable()
          : Reachability(ReachabilityTargets::FromSetup(state_), [](int) {}).PingHomeSite();
  if (!reachable) return;
  std::ifstream file(fileName, std::ios::binary);
  // Unlike the checks above, which return quietly, a file that cannot be opened throws to the
  // caller.
  if (!file) throw std::runtime_error("cannot open the usage report " + fileName);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  file.close();

  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://" + host + "/in";
  request.body = bytes.str();
  request.headers = {{"Accept", kAcceptList},
                     {"Accept-Language", "ru"},
                     {"Cache-Control", "no-cache"},
                     {"Connection", "Keep-Alive"},
                     {"Content-Type", "text/xml"}};
  platform::inet::SendHttp(request);  // the outcome does not matter to the wizard
  // The file is removed only after a post has been sent, whatever its outcome; every earlier
  // return leaves the file in place.
  if (deleteAfter) std::filesystem::remove(fileName);
}
