/*
 * Navigates Provider.xml, a tree of countries, towns, providers and tariffs, for the wizard's
 * choice lists, and turns a chosen tariff into channels and wizard state. Each element's child 0
 * holds per-language names, which NameOf reads for CurrentLanguage. The elements below start at
 * child 1 for towns and providers, and at child 2 for tariffs and channels, whose child 1 is their
 * parameter element. The Fill functions offer only entries under which some tariff fits the
 * current device, and they record id and name per position for the *Name look-ups. FindTariff,
 * then LoadChannels, ReadWanParams or ReadWifiUplink, fill ChannelList and state_, and BuildGroups
 * groups the channels by GROUP_ISP.
 */
#include "Ordana/device/store/TXMLProvider.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/engine/TextCase.h"

#include <algorithm>
#include <map>
#include <set>

using namespace devicetext;

TXMLProvider* XMLProvider = nullptr;

namespace {

// Returns the children from index first onwards, or none when there are no more than first
// children.
std::vector<platform::xml::XmlElement> From(const platform::xml::XmlElement& element,
                                            std::size_t first) {
  auto children = element.Children();
  if (children.size() <= first) return {};
  return {children.begin() + static_cast<long>(first), children.end()};
}

// An out-of-range index yields a default element, which the callers test as false.
platform::xml::XmlElement Child(const platform::xml::XmlElement& element, std::size_t index) {
  const auto children = element.Children();
  return index < children.size() ? children[index] : platform::xml::XmlElement();
}

// The element's namespace value parsed as an integer; a non-number throws ConversionError.
int32_t Id(const platform::xml::XmlElement& element) {
  return ParseInt(NamespaceValue(element), "id");
}
// The required RATE attribute, used in Fill as the leading part of the sort key.
int32_t Rate(const platform::xml::XmlElement& element) {
  return ParseInt(RequiredAttribute(element, "RATE"), "RATE");
}

bool BoolOf(const platform::xml::XmlElement& e, const char* name) {
  return ParseBool(RequiredAttribute(e, name), name);
}

// The parameter element (child 1) of a tariff or channel; what names the element in the error
// when it is missing.
platform::xml::XmlElement Parameters(const platform::xml::XmlElement& element,
                                     const std::string& what) {
  // A missing parameter element reads like "the channel 3 has no parameter element".
  if (const auto p = Child(element, 1)) return p;
  throw ConversionError(what + " has no parameter element");
}

// The numbered attributes prefix0, prefix1, ... of a count: the count is believed only as far as
// the entries present, so a wrong count costs no more than the element holds. Entries missing
// below the last one present read as empty.
std::vector<std::string> NumberedLines(const platform::xml::XmlElement& element,
                                       const char* countName, const char* prefix) {
  // Worked example: SCRIPT_COUNT 5 on an element whose only attributes are SCRIPT_COUNT, SCRL_0
  // and SCRL_2 gives limit 3, reads "a", "" and "c", and keeps 3 lines. A negative count gives no
  // lines.
  const int count = ParseInt(RequiredAttribute(element, countName), countName);
  const std::vector<platform::xml::XmlAttribute> attributes = element.Attributes();
  std::map<std::string, const std::string*> byName;
  // The map points into attributes, which lives and stays unchanged until return. For duplicate
  // names, emplace keeps the first.
  for (const auto& attribute : attributes) byName.emplace(attribute.name, &attribute.value);
  const int limit = std::min<long long>(count, static_cast<long long>(attributes.size()));
  std::vector<std::string> lines;
  std::size_t present = 0;
  for (int i = 0; i < limit; ++i) {
    // The wanted name is passed through Encode before the look-up and each found value through
    // Decode.
    const auto it = byName.find(Encode(prefix + std::to_string(i)));
    lines.push_back(it == byName.end() ? std::string() : Decode(*it->second));
    if (it != byName.end()) present = lines.size();
  }
  // Trailing missing entries are dropped, so the vector ends at the last entry present.
  lines.resize(present);
  return lines;
}

// Splits the text at LF and strips one CR from each line. "a\r\n\r\nb" gives "a", "" and "b", a
// trailing LF adds no empty line, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Levels below a country: towns (from child 1), providers (from child 1), tariffs (from child 2).
constexpr std::size_t kFirstChild[] = {1, 1, 2};

}  // namespace

bool TGroupPVC::HasPort(uint8_t kind) const {
  return std::any_of(Ports.begin(), Ports.end(),
                     [kind](const auto& port) { return port->Kind == kind; });
}

TXMLProvider::TXMLProvider(TSetup& state, TXMLDevice& devices, IMessageBox* messageBox)
    : state_(state), devices_(devices), messageBox_(messageBox) {
  // The whole file is loaded here, and errors from LoadFile reach the caller.
  Document = platform::xml::XmlDocument::LoadFile(state.ProgramDir + state.ProviderFile);
}

void TXMLProvider::Message(const QString& text) const {
  // With no message box the text goes to the log instead.
  if (messageBox_)
    messageBox_->Show(QString::fromUtf8("Сообщение"), text);
  else
    WriteLog(text);
}

// The first language element whose namespace value equals CurrentLanguage, ignoring case, supplies
// the attribute. With no container or no match, a default QString is returned.
QString TXMLProvider::NameOf(const platform::xml::XmlElement& element,
                             const char* attribute) const {
  const auto container = Child(element, 0);
  if (!container) return {};
  for (const auto& language : container.Children())
    if (EqualNoCase(NamespaceValue(language), CurrentLanguage))
      return QString::fromStdString(AttributeOrEmpty(language, attribute));
  return {};
}

// Every matching child of every parent is kept, so same-named entries under different parents all
// feed the next level.
std::vector<platform::xml::XmlElement> TXMLProvider::Named(
    const std::vector<platform::xml::XmlElement>& parents, const char* attribute,
    const QString& name, int firstChild) const {
  std::vector<platform::xml::XmlElement> found;
  for (const auto& parent : parents)
    for (const auto& child : From(parent, static_cast<std::size_t>(firstChild)))
      if (NameOf(child, attribute) == name) found.push_back(child);
  return found;
}

// With no current device, or a model GetDevice does not know, this returns a default TDevice whose
// link flags are all false, so no tariff fits outside Wi-Fi uplink mode.
TDevice TXMLProvider::CurrentRecord() const {
  TDevice record;
  if (state_.CurrentDevice) devices_.GetDevice(state_.CurrentDevice->Model, record);
  return record;
}

bool TXMLProvider::TariffFits(const platform::xml::XmlElement& tariff, const TDevice& device,
                              bool forTariffList) const {
  const std::string type = AttributeOrEmpty(tariff, "LINK_TYPE");
  const auto params = Child(tariff, 1);
  // In Wi-Fi uplink mode only WIFI tariffs count, whatever the device flags say.
  if (state_.WifiUplinkMode) return type == "WIFI";
  const bool linkFits =
      (type == "ADSL" && device.LINK_TYPE_ADSL) || (type == "WAN" && device.LINK_TYPE_WAN) ||
      (type == "CABLE" && device.LINK_TYPE_CABLE) || (type == "DIALUP" && device.LINK_TYPE_DIALUP);
  if (!linkFits) return false;
  // A WAN tariff connecting by L2TP also needs the device's L2TP flag.
  if (type == "WAN" && params && AttributeOrEmpty(params, "WAN_TYPE_CONNECT") == "L2TP" &&
      !device.L2TP)
    return false;
  // Only when building the tariff list, this one model rejects tariffs whose WAN_MPPE is true; a
  // missing WAN_MPPE passes. AnyFits passes false, so the upper levels do not apply this test.
  if (forTariffList && device.ModelName == "R-720W" && params) {
    const auto mppe = Attribute(params, "WAN_MPPE");
    if (mppe && ParseBool(*mppe, "WAN_MPPE")) return false;
  }
  return true;
}

bool TXMLProvider::AnyFits(const platform::xml::XmlElement& element, int depth,
                           const TDevice& device) const {
  // depth 0 is a country, 1 a town, 2 a provider and 3 a tariff. The recursion steps down through
  // kFirstChild and stops at the first tariff that fits.
  if (depth == 3) return TariffFits(element, device, false);
  for (const auto& child : From(element, kFirstChild[depth]))
    if (AnyFits(child, depth + 1, device)) return true;
  return false;
}

std::vector<ComboItem> TXMLProvider::Fill(const std::vector<platform::xml::XmlElement>& parents,
                                          int firstChild, const char* attribute,
                                          std::vector<TProvA>& entries, int depth,
                                          const TDevice& device, bool tariffs) {
  struct Offered {
    QString sortKey;
    ComboItem item;
  };
  std::vector<Offered> offered;
  entries.clear();
  for (const auto& parent : parents) {
    const auto children = From(parent, static_cast<std::size_t>(firstChild));
    // entries is indexed by child position and sized to the largest child count among the parents;
    // positions whose child does not fit keep a default TProvA.
    entries.resize(std::max(entries.size(), children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
      const auto& child = children[i];
      const bool fits = tariffs ? TariffFits(child, device, true) : AnyFits(child, depth, device);
      if (!fits) continue;
      const QString name = NameOf(child, attribute);
      const int32_t id = Id(child);
      entries[i] = {id, name};
      // The key is the rate zero-padded to four digits, a slash, then the name. RATE 5 "B" gives
      // "0005/B", which sorts before "0012/A", and stable_sort keeps document order for equal
      // keys.
      offered.push_back({QString::asprintf("%04d/", Rate(child)) + name, {name, id}});
    }
  }
  std::stable_sort(offered.begin(), offered.end(),
                   [](const Offered& a, const Offered& b) { return a.sortKey < b.sortKey; });
  std::vector<ComboItem> items;
  for (auto& o : offered) items.push_back(std::move(o.item));
  return items;
}

std::vector<ComboItem> TXMLProvider::FillCountries() {
  // Countries start at child 0 of the root; every deeper level skips its name container.
  return Fill({Document.Root()}, 0, "COUNTRY", Countries, 0, CurrentRecord(), false);
}

std::vector<ComboItem> TXMLProvider::FillTowns(const QString& country) {
  return Fill(Named({Document.Root()}, "COUNTRY", country, 0), 1, "TOWN", Towns, 1, CurrentRecord(),
              false);
}

std::vector<ComboItem> TXMLProvider::FillProviders(const QString& country, const QString& town) {
  const auto towns = Named(Named({Document.Root()}, "COUNTRY", country, 0), "TOWN", town, 1);
  return Fill(towns, 1, "PROVIDER", Providers, 2, CurrentRecord(), false);
}

std::vector<ComboItem> TXMLProvider::FillTariffs(const QString& country, const QString& town,
                                                 const QString& provider) {
  const auto towns = Named(Named({Document.Root()}, "COUNTRY", country, 0), "TOWN", town, 1);
  // tariffs is true here, so each tariff is tested by TariffFits directly with the list-only rule
  // enabled.
  return Fill(Named(towns, "PROVIDER", provider, 1), 2, "TARIFF_NAME", Tariffs, 3, CurrentRecord(),
              true);
}

namespace {
// The first entry with the id and a non-null name wins; with none, name is left as the caller set
// it.
void NameById(const std::vector<TProvA>& entries, int32_t id, QString& name) {
  for (const auto& entry : entries)
    if (entry.Id == id && !entry.Name.isNull()) {
      name = entry.Name;
      return;
    }
}
}  // namespace

void TXMLProvider::CountryName(int32_t id, QString& name) const { NameById(Countries, id, name); }
void TXMLProvider::TownName(int32_t id, QString& name) const { NameById(Towns, id, name); }
void TXMLProvider::ProviderName(int32_t id, QString& name) const { NameById(Providers, id, name); }

void TXMLProvider::GetProviderLogo(const QString& country, const QString& town,
                                   const QString& provider, QString& logo) {
  const auto towns = Named(Named({Document.Root()}, "COUNTRY", country, 0), "TOWN", town, 1);
  const auto providers = Named(towns, "PROVIDER", provider, 1);
  // Nothing matching leaves logo unchanged; the logo name comes from child 1 of the first matching
  // provider.
  if (providers.empty()) return;
  if (const auto info = Child(providers.front(), 1)) logo = NameOf(info, "LOGO");
}

void TXMLProvider::GetTariffLogo(const QString& country, const QString& town,
                                 const QString& provider, const QString& tariff, QString& logo) {
  const auto towns = Named(Named({Document.Root()}, "COUNTRY", country, 0), "TOWN", town, 1);
  const auto tariffs = Named(Named(towns, "PROVIDER", provider, 1), "TARIFF_NAME", tariff, 2);
  // The logo is taken from the last matching tariff; with no match, logo is unchanged.
  if (!tariffs.empty()) logo = NameOf(tariffs.back(), "TARIF_LOGO");
}

void TXMLProvider::FindTariff(const QString& country, const QString& town, const QString& provider,
                              const QString& tariff, platform::xml::XmlElement& node) {
  const auto towns = Named(Named({Document.Root()}, "COUNTRY", country, 0), "TOWN", town, 1);
  const auto tariffs = Named(Named(towns, "PROVIDER", provider, 1), "TARIFF_NAME", tariff, 2);
  if (tariffs.empty()) return;
  // CurrentTariff and node change only on a match; otherwise both keep their previous values.
  node = CurrentTariff = tariffs.front();
}

std::string TXMLProvider::TariffLabel(const platform::xml::XmlElement& tariff) const {
  // The label only prefixes error messages, so any failure while naming falls back to "A tariff"
  // and the original error is still reported.
  try {
    const QString name = NameOf(tariff, "TARIFF_NAME");
    if (!name.isEmpty()) return "The tariff \"" + name.toStdString() + "\"";
    return "The tariff " + NamespaceValue(tariff);
  } catch (const std::exception&) {
    return "A tariff";
  }
}

template <class Load>
void TXMLProvider::LoadTariff(const platform::xml::XmlElement& tariff, Load load) {
  try {
    // Only ConversionError is rewrapped, as "<label>: <fault>", for example "The tariff "Home":
    // PVC_TYPE 300 is out of range"; other exceptions pass through unchanged.
    load();
  } catch (const ConversionError& e) {
    throw ConversionError(TariffLabel(tariff) + ": " + e.what());
  }
}

void TXMLProvider::LoadChannels(const platform::xml::XmlElement& tariff) {
  LoadTariff(tariff, [&] { ReadChannels(tariff); });
}

void TXMLProvider::ReadChannels(const platform::xml::XmlElement& tariff) {
  const auto params = Child(tariff, 1);
  // A tariff without a parameter element clears the utility and route fields instead of keeping an
  // earlier tariff's values.
  RunUtil = params ? AttributeOrEmpty(params, "RUN_UTIL") : "";
  RunUtilParams = params ? AttributeOrEmpty(params, "RUN_UTIL_PARAMS") : "";
  StaticRouters =
      params ? Lines(AttributeOrEmpty(params, "STATIC_ROUTERS")) : std::vector<std::string>();
  Subnets = params ? Lines(AttributeOrEmpty(params, "SUBNETS")) : std::vector<std::string>();
  // The flags are set and the list cleared before any channel is parsed, so a ConversionError
  // midway leaves only the channels read before it.
  state_.RebuildPortGrid = true;
  state_.ReloadChannels = true;
  ChannelList.clear();
  int position = 0;
  for (const auto& channel : From(tariff, 2)) {
    auto c = std::make_unique<TPVC>();
    c->PVC_NAME = NameOf(channel, "PVC_NAME").toStdString();
    // position counts channels from 1 and names the channel in the error message.
    const auto p = Parameters(channel, "the channel " + std::to_string(++position));
    // s gives an empty string for a missing attribute; only PVC_TYPE, MTU and the Boolean flags
    // read through BoolOf are required.
    const auto s = [&p](const char* name) { return AttributeOrEmpty(p, name); };
    c->ID = s("ID");
    const int type = ParseInt(RequiredAttribute(p, "PVC_TYPE"), "PVC_TYPE");
    // PVC_TYPE is stored in a uint8_t, so values outside 0 to 255 are refused rather than wrapped.
    if (type < 0 || type > 255)
      throw ConversionError("PVC_TYPE " + std::to_string(type) + " is out of range");
    c->PVC_TYPE = static_cast<uint8_t>(type);
    c->PORT1 = BoolOf(p, "PORT1");
    c->SERVICE_NAME = s("SERVICE_NAME");
    c->MODE = s("MODE");
    c->ENCAPSULATION = s("ENCAPSULATION");
    c->MULTIPLEX = s("MULTIPLEX");
    c->VPI = s("VPI");
    c->VCI = s("VCI");
    c->WAN_IP_STATIC = s("WAN_IP_STATIC");
    c->WAN_IP = s("WAN_IP");
    c->WAN_MASK = s("WAN_MASK");
    c->WAN_ENET_ENCAP_GATE = s("WAN_ENET_ENCAP_GATE");
    c->MAX_IDLE_TIME = s("MAX_IDLE_TIME");
    c->NAILED_UP = s("NAILED_UP");
    c->NAT = s("NAT");
    c->MTU = ParseInt(RequiredAttribute(p, "MTU"), "MTU");
    c->LAN_IP = s("LAN_IP");
    c->LAN_MASK = s("LAN_MASK");
    c->LAN_DHCP = s("LAN_DHCP");
    c->LAN_DHCP_IP_POOL_START_ADDRESS = s("LAN_DHCP_IP_POOL_START_ADDRESS");
    c->LAN_DHCP_IP_POOL_CLIENT_SIZE = s("LAN_DHCP_IP_POOL_CLIENT_SIZE");
    c->LAN_DHCP_DNS1 = s("LAN_DHCP_DNS1");
    c->LAN_DHCP_DNS2 = s("LAN_DHCP_DNS2");
    c->GROUP_ISP = s("GROUP_ISP");
    c->GROUP_USER_PASS = s("GROUP_USER_PASS");
    c->PC_IP_STATIC = s("PC_IP_STATIC");
    c->PC_IP = s("PC_IP");
    c->PC_MASK = s("PC_MASK");
    c->PC_GATE = s("PC_GATE");
    c->PC_DNS_STATIC = s("PC_DNS_STATIC");
    c->PC_DNS1 = s("PC_DNS1");
    c->PC_DNS2 = s("PC_DNS2");
    c->MODULATION = s("MODULATION");
    c->FLAG_STATIC_ROUTE_P = BoolOf(p, "FLAG_STATIC_ROUTE_P");
    c->STATIC_ROUTE_SUBNET_IP = s("STATIC_ROUTE_SUBNET_IP");
    c->STATIC_ROUTE_SUBNET_BITS = s("STATIC_ROUTE_SUBNET_BITS");
    c->PING_ADDRESS = s("PING_ADDRESS");
    c->GET_VPI_VCI = s("GET_VPI_VCI");
    c->PPPoE_pass_through = BoolOf(p, "PPPoE_pass_through");
    c->WWW_ORVEK = BoolOf(p, "WWW_ORVEK");
    c->DONOTCHECK_INTCONN = BoolOf(p, "DONOTCHECK_INTCONN");
    c->ScriptLines = NumberedLines(p, "SCRIPT_COUNT", "SCRL_");
    c->ParamLines = NumberedLines(p, "PARAMS_COUNT", "PCRL_");
    ChannelList.push_back(std::move(c));
  }
  // The reordering runs before the LAN settings, so the routing channel chosen below is the first
  // one after reordering.
  PutInternetChannelFirst();
  // These defaults apply first. LAN IP and DHCP come from the current device's IP and are empty
  // without a device. The first routing channel then overwrites all the LAN fields and sets the
  // pass-through and line-check flags.
  const std::string deviceIp = state_.CurrentDevice ? state_.CurrentDevice->IP : std::string();
  state_.LanIp = deviceIp;
  state_.LanMask = "255.255.255.0";
  state_.LanDhcp = deviceIp;
  state_.DhcpPoolStart = "192.168.1.33";
  state_.DhcpPoolSize = "32";
  state_.PcDnsStatic = "false";
  state_.Dns1.clear();
  state_.Dns2.clear();
  state_.Modulation = "multimode";
  state_.PppoePassThrough = false;
  state_.SkipLineDiag = false;
  for (const auto& c : ChannelList)
    if (AsciiUpper(c->MODE) == "ROUTING") {
      TakeLanSettings(*c, state_);
      state_.PppoePassThrough = c->PPPoE_pass_through;
      state_.SkipLineDiag = c->DONOTCHECK_INTCONN;
      break;
    }
}

// Static so that TXMLChannel::Load can share it. The state's Dns1 and Dns2 come from the channel's
// LAN_DHCP DNS fields.
void TXMLProvider::TakeLanSettings(const TPVC& c, TSetup& state) {
  state.LanIp = c.LAN_IP;
  state.LanMask = c.LAN_MASK;
  state.LanDhcp = c.LAN_DHCP;
  state.DhcpPoolStart = c.LAN_DHCP_IP_POOL_START_ADDRESS;
  state.DhcpPoolSize = c.LAN_DHCP_IP_POOL_CLIENT_SIZE;
  state.PcDnsStatic = c.PC_DNS_STATIC;
  state.Dns1 = c.LAN_DHCP_DNS1;
  state.Dns2 = c.LAN_DHCP_DNS2;
  state.Modulation = c.MODULATION;
}

void TXMLProvider::ReadWanParams(const platform::xml::XmlElement& tariff) {
  // "it" makes a missing element read as "The tariff ...: it has no parameter element".
  LoadTariff(tariff, [&] { ReadWan(Parameters(tariff, "it")); });
}

void TXMLProvider::ReadWan(const platform::xml::XmlElement& p) {
  state_.Wan8021x = BoolOf(p, "P8021X");
  state_.Wan8021xLogin.Enabled = state_.Wan8021x;
  const std::string type = AttributeOrEmpty(p, "WAN_TYPE_CONNECT");
  const char* types[] = {"ETHERNET", "PPPOE", "PPTP", "L2TP"};
  // WanType is the index in types, compared case-sensitively: ETHERNET 0, PPPOE 1, PPTP 2, L2TP 3.
  // An unknown text such as "pppoe" leaves 2 and shows a message.
  state_.WanType = 2;
  bool known = false;
  for (uint8_t i = 0; i < 4; ++i)
    if (type == types[i]) state_.WanType = i, known = true;
  if (!known) Message(QString::fromUtf8("Не могу прочитать WAN_TYPE_CONNECT из Provider.xml!"));
  state_.DeviceLanIp = AttributeOrEmpty(p, "LANIP");
  state_.WanVpn.Server = AttributeOrEmpty(p, "PPTP_SERVER_IP");
  state_.WanVpn.Mppe = BoolOf(p, "WAN_MPPE");
  // MacFilter is 1 when NO_FILTER_MAC is true and 0 otherwise.
  state_.MacFilter = BoolOf(p, "NO_FILTER_MAC") ? 1 : 0;
  const std::string auth = AttributeOrEmpty(p, "WAN_AUTORIZATION");
  const char* auths[] = {"PAP", "CHAP", "MSCHAP", "MSCHAPv2", "AUTO", "EAP-MD5"};
  // ChannelAuthType is the index in auths, compared case-sensitively; an unknown text leaves 1 and
  // shows a message.
  state_.ChannelAuthType = 1;
  known = false;
  for (uint8_t i = 0; i < 6; ++i)
    if (auth == auths[i]) state_.ChannelAuthType = i, known = true;
  if (!known) Message(QString::fromUtf8("Не могу прочитать WAN_AUTORIZATION из Provider.xml!"));
  state_.WanIpSettings.Static = BoolOf(p, "WAN_IS_STATIC_IP");
  state_.WanPppoe.NoWanIp = BoolOf(p, "NO_WAN_IP");
  state_.WanIpSettings.DnsAuto = BoolOf(p, "DNS_AUTO");
  state_.WanIpSettings.Dns1 = AttributeOrEmpty(p, "WAN_DNS1");
  state_.WanIpSettings.Dns2 = AttributeOrEmpty(p, "WAN_DNS2");
  // A static WAN address also replaces the state's Dns1 and Dns2, which the routing channel set
  // earlier, with the WAN DNS servers.
  if (state_.WanIpSettings.Static) {
    state_.WanIpSettings.Mask = AttributeOrEmpty(p, "WAN_MASK");
    state_.Dns1 = state_.WanIpSettings.Dns1;
    state_.Dns2 = state_.WanIpSettings.Dns2;
  }
  // Routes are rebuilt from every child of the parameter element, each needing STR_BITS. Bits
  // outside 8 to 32 leave the route's Bits as the new TSRoute holds it, because BitsToMask returns
  // early.
  state_.Routes.clear();
  for (const auto& r : p.Children()) {
    auto route = std::make_unique<TSRoute>();
    route->Net = AttributeOrEmpty(r, "STR_IP");
    BitsToMask(ParseInt(RequiredAttribute(r, "STR_BITS"), "STR_BITS"), route->Bits);
    state_.Routes.push_back(std::move(route));
  }
}

void TXMLProvider::ReadWifiUplink(const platform::xml::XmlElement& tariff) {
  LoadTariff(tariff, [&] {
    // The tariff names no routes: those of an earlier walk (another tariff's, or added by the
    // user there) must not go out with this one.
    state_.Routes.clear();
    state_.RoutesWanted = false;
    const auto p = Parameters(tariff, "it");
    state_.WifiPortal = AttributeOrEmpty(p, "URL");
    state_.WifiSsidFilter = AttributeOrEmpty(p, "SSID");
  });
}

void TXMLProvider::PutInternetChannelFirst() {
  // Each pass swaps every match, in turn, into slot 0, so the last match ends up first. For
  // example, [A, B, C] with B and C routing becomes [B, A, C] and then [C, A, B]. A match already
  // at index 0 does not count as a swap.
  const auto pass = [this](auto matches) {
    bool swapped = false;
    for (std::size_t i = 1; i < ChannelList.size(); ++i)
      if (matches(*ChannelList[i])) {
        std::swap(ChannelList[i], ChannelList[0]);
        swapped = true;
      }
    return swapped;
  };
  bool swapped = pass([](const TPVC& c) { return AsciiUpper(c.MODE) == "ROUTING"; });
  // The PPPoE/PPPoA pass runs after the routing pass, so its match overrides a routing channel in
  // slot 0.
  swapped |= pass([](const TPVC& c) {
    const std::string e = AsciiUpper(c.ENCAPSULATION);
    return e == "PPPOE" || e == "PPPOA";
  });
  // The name pass runs only when neither earlier pass moved anything.
  if (!swapped) pass([](const TPVC& c) { return c.PVC_NAME == "ИНТЕРНЕТ"; });
}

void TXMLProvider::BuildGroups(bool byChannel) {
  Groups.clear();
  for (std::size_t position = 0; position < ChannelList.size(); ++position) {
    TPVC& channel = *ChannelList[position];
    // GROUP_ISP is a comma list, so one channel can join several groups.
    for (const auto& entry : SplitList(channel.GROUP_ISP)) {
      if (entry.empty()) continue;  // a channel without a group belongs to none
      // A non-numeric entry throws ConversionError, which this method does not catch.
      const int g = ParseInt(entry, "GROUP_ISP");
      TGroupPVC* group = nullptr;
      for (auto& candidate : Groups)
        if (candidate->Number == g) group = candidate.get();
      if (!group) {
        auto made = std::make_unique<TGroupPVC>();
        // With byChannel, a new group is numbered by the 1-based position of the channel that
        // creates it and Port1 is cleared. Otherwise it takes the GROUP_ISP number and the
        // channel's PORT1.
        made->Number = byChannel ? static_cast<int32_t>(position) + 1 : g;
        made->Port1 = byChannel ? false : channel.PORT1;
        made->PvcType = channel.PVC_TYPE;
        group = made.get();
        Groups.push_back(std::move(made));
      }
      if (!channel.PVC_NAME.empty())
        group->Names.push_back(channel.PVC_NAME);
      else if (state_.ManualMode)
        group->Names.push_back(channel.SERVICE_NAME);
      // GroupChannels points at TPVC objects owned by ChannelList, so Groups must be rebuilt
      // whenever ChannelList is replaced.
      group->GroupChannels.push_back(&channel);
    }
  }
}

int TXMLProvider::CountGroups() const {
  std::set<std::string> seen;
  int count = 0;
  for (const auto& channel : ChannelList)
    for (const auto& entry : SplitList(channel->GROUP_ISP))
      if (entry.empty() || seen.insert(entry).second) ++count;
  return count;
}

uint8_t TXMLProvider::GroupPvcType(int32_t group) const {
  // Matching is on text, so an entry "01" does not match group 1. The first listing channel
  // decides, and 0 means no channel lists the group.
  const std::string number = std::to_string(group);
  for (const auto& channel : ChannelList)
    for (const auto& entry : SplitList(channel->GROUP_ISP))
      if (entry == number) return channel->PVC_TYPE;
  return 0;
}

// Spaces are removed and the text is split at commas, always giving at least one item: "1, 2,"
// gives "1", "2" and "".
std::vector<std::string> TXMLProvider::SplitList(const std::string& text) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = compact.find(',', start);
    items.push_back(
        compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

int TXMLProvider::MaskToBits(const std::string& mask) {
  for (int bits = 8; bits <= 32; ++bits) {
    std::string text;
    BitsToMask(bits, text);
    if (text == mask) return bits;
  }
  return 0;
}

void TXMLProvider::BitsToMask(int bits, std::string& mask) {
  if (bits < 8 || bits > 32) return;
  const uint32_t value = bits == 32 ? 0xffffffffu : ~(0xffffffffu >> bits);
  mask = std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 255) + "." +
         std::to_string((value >> 8) & 255) + "." + std::to_string(value & 255);
}
