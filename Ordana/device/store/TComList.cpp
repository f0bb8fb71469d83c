/*
 * Builds the console script for the device. Each command is a template looked up by section and
 * key in the device database, split at '$' into lines and filled from the setup state and the
 * provider's channels. AddCommands appends each line to Items with its channel and a sort key
 * taken from the template's index. BuildSetupScript runs the stages in a fixed order, and each
 * stage sorts only the items it added. Placeholders are filled when a line is added, so the stages
 * set CurrentChannel, numGroup_ and numPort_ before each AddCommands. TComX is a separate list of
 * names and values that expands its own template lines the same way.
 */
#include "Ordana/device/store/TComList.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/win/AtomicFile.h"
#include "Platform/win/IniFile.h"
#include "Ordana/engine/TextCase.h"

#include <algorithm>
#include <functional>

using namespace devicetext;

TComList* ComList = nullptr;

namespace {

// Always returns at least one line: "a$b$" gives "a", "b" and "", and text without '$' gives
// itself.
std::vector<std::string> SplitAtDollar(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dollar = text.find('$', start);
    lines.push_back(
        text.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start));
    if (dollar == std::string::npos) return lines;
    start = dollar + 1;
  }
}

// Throws CommandValueError naming the item that holds a control character.
void CheckValue(const std::string& what, const std::string& value) {
  if (HasControlCharacter(value))
    throw CommandValueError("the value of " + what +
                            " holds a control character and cannot go into a console command");
}

// Fills "<name>" placeholders from left to right; inserted values are never scanned again.
std::string Substitute(const std::string& line,
                       const std::function<std::string(const std::string&)>& value) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    // A '<' with no later '>' ends the scan and the rest is copied as it is; "<a<b>" reads the key
    // "a<b".
    const std::size_t open = line.find('<', pos);
    const std::size_t close =
        open == std::string::npos ? std::string::npos : line.find('>', open + 1);
    if (close == std::string::npos) return out + line.substr(pos);
    const std::string key = line.substr(open + 1, close - open - 1);
    const std::string inserted = value(key);
    // Every inserted value is checked, whatever the callback returned.
    CheckValue("<" + key + ">", inserted);
    out += line.substr(pos, open - pos) + inserted;
    pos = close + 1;
  }
}

// The [DEVICES] part of the provider's parameter lines, with the rules of INI files: names
// without regard to case, the first of two equal keys, values trimmed.
std::string DevicesValue(const std::vector<std::string>& lines, const std::string& key,
                         bool& found) {
  bool inSection = false;
  found = false;
  for (const auto& raw : lines) {
    const std::string line = Trim(raw);
    // A section header ends the previous section; a header without ']' takes the rest of the line
    // as its name.
    if (!line.empty() && line.front() == '[') {
      const auto end = line.find(']');
      inSection = EqualNoCase(
          Trim(line.substr(1, end == std::string::npos ? std::string::npos : end - 1)), "DEVICES");
      continue;
    }
    const auto eq = line.find('=');
    if (!inSection || eq == std::string::npos || !EqualNoCase(Trim(line.substr(0, eq)), key))
      continue;
    // found is set even when the value is empty.
    found = true;
    std::string value = Trim(line.substr(eq + 1));
    // A value wrapped in matching quotes loses them: "\"x\"" gives x.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

int DevicesInteger(const std::vector<std::string>& lines, const std::string& key,
                   int defaultValue) {
  bool found = false;
  int value = defaultValue;
  const std::string text = DevicesValue(lines, key, found);
  // Gives the default when the key is missing or its text is not an integer.
  if (!found || !platform::win::IniFile::ParseInteger(text, value)) return defaultValue;
  return value;
}

}  // namespace

// Turns a field text into a database key: "ENET ENCAP" becomes "ENET_ENCAP".
std::string SpacesToUnderscores(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

// "enet encap" and "ENET_ENCAP" count as the same keyword.
bool SameKeyword(const std::string& a, const std::string& b) {
  return AsciiUpper(SpacesToUnderscores(a)) == AsciiUpper(SpacesToUnderscores(b));
}

std::string ReplaceTail(const std::string& text, const std::string& mark,
                        const std::string& newTail) {
  // Keeps the text before the first mark and appends newTail; without the mark, newTail is
  // appended to the whole text. ("a.ini", ".", ".bak") gives "a.bak".
  const auto at = text.find(mark);
  return (at == std::string::npos ? text : text.substr(0, at)) + newTail;
}

TComList::TComList(TSetup& state, TXMLDevice& devices, TXMLProvider& providers)
    : state_(state), devices_(devices), providers_(providers) {}

const TPVC* TComList::Channel() const {
  // Null for a negative index or one beyond the provider's channels, for example when there are
  // none.
  if (CurrentChannel < 0 ||
      static_cast<std::size_t>(CurrentChannel) >= providers_.ChannelList.size())
    return nullptr;
  return providers_.ChannelList[static_cast<std::size_t>(CurrentChannel)].get();
}

std::vector<std::string> TComList::AddCommands(const std::string& section, const std::string& key) {
  int32_t index = 0;
  std::string text;
  // A missing template adds nothing and returns no lines.
  if (!devices_.GetCommand(section, key, index, text)) return {};
  std::vector<std::string> lines = SplitAtDollar(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = SubstituteKeys(lines[i]);
    // Line i of template index 7 gets the key 7 + i/100, so after sorting the lines of one
    // template stay together and in order.
    Items.push_back({lines[i], CurrentChannel, index + static_cast<double>(i) / 100});
  }
  return lines;
}

void TComList::GetConst(const std::string& section, const std::string& key, std::string& value) {
  // Cleared first, so a missing entry leaves the value empty.
  value.clear();
  devices_.GetCommand(section, key, value);
}

std::string TComList::SubstituteKeys(const std::string& line) {
  return Substitute(line, [this](const std::string& key) {
    const std::string value = GetKeyValue(key);
    // An empty value becomes two double quotes, so the line still has a word in that place;
    // unknown keys also end up this way.
    return value.empty() ? std::string("\"\"") : value;
  });
}

std::string TComList::GetKeyValue(const std::string& key) {
  const TPVC* c = Channel();
  const auto channel = [c](std::string TPVC::*field) { return c ? c->*field : std::string(); };
  const auto orZero = [](const std::string& v) { return v.empty() ? std::string("0.0.0.0") : v; };
  const bool mapping = state_.PortMappingUsed;
  if (key == "TIME_ZONE") return std::to_string(UtcOffsetHours());
  if (key == "DEVICE_PASSWORD")
    return state_.CurrentDevice ? state_.CurrentDevice->Password : std::string();
  // NODE_INDEX and ISP_NAME count from 1, so channel 0 gives "1" and "PVC_1"; NUM_PVC gives the
  // index counted from 0.
  if (key == "NODE_INDEX") return std::to_string(CurrentChannel + 1);
  if (key == "ISP_NAME") return "PVC_" + std::to_string(CurrentChannel + 1);
  if (key == "SERVICE_NAME") return channel(&TPVC::SERVICE_NAME);
  if (key == "USER_NAME" || key == "PASSWORD") {
    // The line takes the login and the password as one word each: a blank would cut them.
    const std::string& value = key == "USER_NAME" ? state_.ChannelLogin : state_.ChannelPassword;
    if (WordBreak(value))
      throw CommandValueError("the value of <" + key +
                              "> holds a blank or a control character and cannot go into a "
                              "console command");
    return value;
  }
  if (key == "VCI") return channel(&TPVC::VCI);
  if (key == "VPI") return channel(&TPVC::VPI);
  if (key == "WAN_IP") return channel(&TPVC::WAN_IP);
  if (key == "WAN_ENET_ENCAP_GATE") return channel(&TPVC::WAN_ENET_ENCAP_GATE);
  if (key == "WAN_MASK") return channel(&TPVC::WAN_MASK);
  if (key == "MAX_IDLE_TIME") return channel(&TPVC::MAX_IDLE_TIME);
  if (key == "LAN_DHCP_DNS1") return orZero(state_.Dns1);
  if (key == "LAN_DHCP_DNS2") return orZero(state_.Dns2);
  if (key == "LAN_DHCP_IP_POOL_START_ADDRESS") return state_.DhcpPoolStart;
  if (key == "LAN_DHCP_IP_POOL_CLIENT_SIZE") return state_.DhcpPoolSize;
  if (key == "LAN_IP") return state_.LanIp;
  if (key == "LAN_MASK") return state_.LanMask;
  if (key == "MODULATION") return state_.Modulation;
  if (key == "WLAN_NAME") return state_.WlanSsid;
  if (key == "WLAN_KEY") return state_.WlanKey;
  if (key == "WLAN_CHANNEL") return state_.WlanChannel;
  if (key == "STATIC_ROUTE_NAME") return state_.RouteName;
  if (key == "STATIC_ROUTE_SUBNET_IP") return state_.RouteSubnetIp;
  if (key == "STATIC_ROUTE_GATE") return state_.RouteGate;
  if (key == "STATIC_ROUTE_SUBNET_BITS") return state_.RouteSubnetBits;
  if (key == "STATIC_ROUTE_SUBNET_MASK") return state_.RouteSubnetMask;
  if (key == "STATIC_ROUTE_INDEX") return state_.RouteIndex;
  if (key == "CHANNEL_ID") return std::to_string(state_.WlanChannelNo);
  // Without port mapping these give empty text, which SubstituteKeys turns into two quotes.
  if (key == "NUM_GROUP") return mapping ? std::to_string(numGroup_) : std::string();
  if (key == "NUM_PORT") return mapping ? std::to_string(numPort_) : std::string();
  if (key == "NUM_PVC") return mapping ? std::to_string(CurrentChannel) : std::string();
  return {};
}

void TComList::SortFrom(std::size_t first, bool byChannel) {
  const auto key = [byChannel](const TCommandList& item) {
    // With byChannel, each channel's keys are raised by 1000 per channel: channel 1 with key 12.01
    // sorts as 1012.01, after every line of channel 0, as long as template keys stay below 1000.
    return (byChannel ? item.Channel * 1000.0 : 0) + item.Key;
  };
  // Stable, so lines with equal keys (a pair added once per group) keep the order they were added
  // in.
  std::stable_sort(
      Items.begin() + static_cast<long>(first), Items.end(),
      [&key](const TCommandList& a, const TCommandList& b) { return key(a) < key(b); });
}

void TComList::AddPreamble() {
  // The preamble is never sorted, so its lines keep the order they are added in.
  AddCommands("DIAG2", "SYS_LOG_OFF");
  AddCommands("DIAG2", "POE_DROP");
  AddCommands("DIAG2", "WAN_ZEROCFG");
  TDevice record;
  if (state_.CurrentDevice) devices_.GetDevice(state_.CurrentDevice->Model, record);
  // The search stops at the first PPPoE channel, or at the first PPPoA channel of a device without
  // the reboot flag; POE_DROP can therefore appear twice.
  for (const auto& channel : providers_.ChannelList) {
    const std::string encapsulation = AsciiUpper(channel->ENCAPSULATION);
    if (encapsulation == "PPPOE") {
      AddCommands("DIAG2", "POE_DROP");
      break;
    }
    if (encapsulation == "PPPOA" && !record.FLAG_SYS_REBOOT) {
      AddCommands("DIAG2", "MPOA_DROP");
      break;
    }
  }
  // The node commands of the preamble use the first channel.
  CurrentChannel = 0;
  AddCommands("NODE_INDEX", "NODE_INDEX");
  AddCommands("NODE_CLEAR", "NODE_CLEAR");
  AddCommands("NODE_SAVE", "NODE_SAVE");
}

void TComList::AddChannelCommands() {
  const std::size_t first = Items.size();
  for (std::size_t i = 0; i < providers_.ChannelList.size(); ++i) {
    CurrentChannel = static_cast<int32_t>(i);
    const TPVC& c = *providers_.ChannelList[i];
    // Only the first channel fills the state's VPI, VCI, encapsulation and multiplexing.
    if (i == 0) {
      state_.Vpi = ParseInt(c.VPI, "VPI");
      state_.Vci = ParseInt(c.VCI, "VCI");
      state_.Encapsulation = c.ENCAPSULATION;
      state_.Multiplexing = c.MULTIPLEX;
    }
    AddCommands("NODE_INDEX", "NODE_INDEX");
    AddCommands("NODE_CLEAR", "NODE_CLEAR");
    // The channel's MODE, ENCAPSULATION and MULTIPLEX texts select the template, with their spaces
    // turned into underscores.
    AddCommands("MODE", SpacesToUnderscores(c.MODE));
    AddCommands("ISP_NAME", "ISP_NAME");
    if (SameKeyword(c.ENCAPSULATION, "PPPOE")) AddCommands("SERVICE_NAME", "SERVICE_NAME");
    AddCommands("ENCAPSULATION", SpacesToUnderscores(c.ENCAPSULATION));
    AddCommands("MULTIPLEX", SpacesToUnderscores(c.MULTIPLEX));
    AddCommands("VCI", "VCI");
    AddCommands("VPI", "VPI");
    if (i == 0) AddCommands("DEFAULT_NODE", "DEFAULT");
    if (c.PVC_TYPE == 1 || c.PVC_TYPE == 2) AddCommands("IGMP_NODE", "NODE");
    // Login lines are added for PPPoA in bridge mode, and for PPPoA or PPPoE in routing mode.
    const bool ppp = (SameKeyword(c.MODE, "BRIDGE") && SameKeyword(c.ENCAPSULATION, "PPPOA")) ||
                     (SameKeyword(c.MODE, "ROUTING") && (SameKeyword(c.ENCAPSULATION, "PPPOA") ||
                                                         SameKeyword(c.ENCAPSULATION, "PPPOE")));
    if (ppp) {
      AddCommands("USER_NAME", "USER_NAME");
      AddCommands("PASSWORD", "PASSWORD");
      AddCommands("NAILED_UP", "TRUE");
    }
    AddCommands("WAN_IP", ParseBool(c.WAN_IP_STATIC, "WAN_IP_STATIC") ? "STATIC" : "DYNAMIC");
    AddCommands("NAT", c.NAT);
    if (SameKeyword(c.ENCAPSULATION, "ENET_ENCAP"))
      AddCommands("WAN_ENET_ENCAP_GATE", "WAN_ENET_ENCAP_GATE");
    AddCommands("RIP_NONE", "RIP_NONE");
    AddCommands("NODE_SAVE", "NODE_SAVE");
  }
  // Each channel's lines end up as one block, in channel order, sorted by template index inside
  // the block.
  SortFrom(first, true);
}

bool TComList::ProviderScriptWanted(const TPVC& channel) {
  // The file is kept for the record only; the decision is made from the lines in memory.
  std::string text;
  for (const auto& line : channel.ParamLines) text += line + "\r\n";
  try {
    platform::win::WritePrivateFile(state_.ProgramDir + "SLPTMP.INI", text);
  } catch (const std::exception& e) {
    WriteLogLine(QString("SLPTMP.INI not written: ") + e.what());
  }
  // A nonzero ALL in [DEVICES] accepts every model. Otherwise the model must contain one of D1 to
  // D<COUNT>: COUNT=2 with D1=AB1 accepts the model "AB12".
  if (DevicesInteger(channel.ParamLines, "ALL", 0) != 0) return true;
  const std::string model = state_.CurrentDevice ? state_.CurrentDevice->Model : state_.Model;
  const int count = DevicesInteger(channel.ParamLines, "COUNT", 0);
  for (int i = 1; i <= count; ++i) {
    bool found = false;
    const std::string name = DevicesValue(channel.ParamLines, "D" + std::to_string(i), found);
    // Empty names are skipped, since an empty name would be found in every model.
    if (!name.empty() && model.find(name) != std::string::npos) return true;
  }
  return false;
}

void TComList::AddProviderScript() {
  std::string enabled;
  GetConst("SCRIPT", "SCRIPT", enabled);
  // Only a SCRIPT constant equal to TRUE, in any case, turns the script on.
  if (AsciiUpper(enabled) != "TRUE") return;
  // CurrentChannel is still the last channel set by AddChannelCommands.
  const TPVC* c = Channel();
  if (!c || c->ScriptLines.empty() || c->ParamLines.empty() || !ProviderScriptWanted(*c)) return;
  for (std::size_t i = 0; i < c->ScriptLines.size(); ++i) {
    CheckValue("the provider script line " + std::to_string(i), c->ScriptLines[i]);
    // Script lines are checked but not filled; the key 2000 + i/100 keeps them in order.
    Items.push_back({c->ScriptLines[i], CurrentChannel, 2000 + static_cast<double>(i) / 100});
  }
}

void TComList::AddPortMapping() {
  std::string load;
  GetConst("PORT_MAPPING_V2", "LOAD", load);
  // A non-empty PORT_MAPPING_V2 LOAD constant skips this stage entirely.
  if (!load.empty()) return;
  const std::size_t first = Items.size();
  CurrentChannel = 0;
  if (!state_.PortMappingUsed) {
    AddCommands("PORT_DISABLE", "PORT_DISABLE");
  } else {
    AddCommands("PORT_DELETE", "PORT_DELETE");
    static const char* const kPortKeys[] = {"PORT_LAN", "PORT_WIFI", "PORT_USB", "PORT_PW"};
    for (std::size_t g = 0; g < providers_.Groups.size(); ++g)
      for (const auto& port : providers_.Groups[g]->Ports) {
        numPort_ = port->Number;
        numGroup_ = static_cast<int32_t>(g);
        // Port kinds 0 to 3 pick the LAN, Wi-Fi, USB and PW templates; other kinds add nothing.
        if (port->Kind < 4) AddCommands("PORT_MAPPING", kPortKeys[port->Kind]);
      }
    for (std::size_t c = 0; c < providers_.ChannelList.size(); ++c) {
      CurrentChannel = static_cast<int32_t>(c);
      for (const auto& entry : TXMLProvider::SplitList(providers_.ChannelList[c]->GROUP_ISP)) {
        if (entry.empty()) continue;
        // GROUP_ISP entries count groups from 1 and numGroup_ counts from 0, so the entry "2"
        // gives group 1.
        numGroup_ = ParseInt(entry, "GROUP_ISP") - 1;
        AddCommands("PORT_MAPPING", "PVC");
      }
    }
    AddCommands("PORT_ENABLE", "PORT_ENABLE");
  }
  AddCommands("PORT_SAVE", "PORT_SAVE");
  // Sorted by template index alone, so the mapping lines of all channels interleave by template.
  SortFrom(first);
}

void TComList::AddServiceCommands() {
  const std::size_t first = Items.size();
  for (const char* pair : {"TIME", "LAN_DNS", "SIP", "UPNP", "SECURITY1", "SECURITY2"})
    AddCommands(pair, pair);
  // IGMP is on only with two or more channels.
  AddCommands("IGMP", providers_.ChannelList.size() < 2 ? "OFF" : "ON");
  TDevice record;
  if (state_.CurrentDevice) devices_.GetDevice(state_.CurrentDevice->Model, record);
  // The annex is set only on devices that support both A and B.
  if (record.ANNEX_A && record.ANNEX_B) AddCommands("ANNEX", state_.AnnexB ? "B" : "A");
  AddCommands("MODULATION", "MODULATION");
  SortFrom(first);
}

std::vector<std::string> TComList::BuildSetupScript() {
  // Items is cleared, so each call builds the script afresh; the order of the stages is the order
  // of their blocks in the script.
  Items.clear();
  AddPreamble();
  AddChannelCommands();
  AddProviderScript();
  AddPortMapping();
  AddServiceCommands();
  std::vector<std::string> script;
  for (const auto& item : Items) {
    script.push_back(item.Text);
    WriteLogLine(QString::fromStdString(item.Text));
  }
  return script;
}

std::vector<std::string> TComList::GetLoginCommands() {
  for (std::size_t i = 0; i < providers_.ChannelList.size(); ++i) {
    const std::string encapsulation = AsciiUpper(providers_.ChannelList[i]->ENCAPSULATION);
    if (encapsulation != "PPPOE" && encapsulation != "PPPOA") continue;
    CurrentChannel = static_cast<int32_t>(i);
    // Only the first PPPoE or PPPoA channel is used, and the list starts with a bare "\r\n";
    // AddCommands also appends these lines to Items.
    std::vector<std::string> lines{"\r\n"};
    for (const auto& [section, key] :
         {std::pair{"NODE_INDEX", "NODE_INDEX"}, std::pair{"USER_NAME", "USER_NAME"},
          std::pair{"PASSWORD", "PASSWORD"}, std::pair{"NODE_SAVE", "NODE_SAVE"}}) {
      const auto added = AddCommands(section, key);
      lines.insert(lines.end(), added.begin(), added.end());
    }
    return lines;
  }
  // Without a PPP channel the list is empty.
  return {};
}

void TComX::Clear() {
  Lines.clear();
  Names.clear();
  Values.clear();
}

// Duplicate names are kept; GetValue and SetValue only ever see the first.
void TComX::AddValue(const std::string& name, const std::string& value) {
  Names.push_back(name);
  Values.push_back(value);
}

// An unknown name is not added and the call returns false.
bool TComX::SetValue(const std::string& name, const std::string& value) {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == name) {
      Values[i] = value;
      return true;
    }
  return false;
}

std::string TComX::GetValue(const std::string& name) const {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == name) return Values[i];
  // A missing name gives empty text, which Expand inserts as it is, unlike SubstituteKeys.
  return {};
}

std::vector<std::string> TComX::Expand() const {
  std::vector<std::string> out;
  for (const auto& line : Lines)
    for (const auto& part : SplitAtDollar(line))
      out.push_back(Substitute(part, [this](const std::string& name) { return GetValue(name); }));
  return out;
}
