/*
 * Builds the console lines for three port-mapping dialects from the groups of ports and channels.
 * Each builder reads its texts through in.command under its own section and gives no lines when
 * the model lacks that section. BuildPortMapping concatenates V2, V3 and V4 in that order, so a
 * model with several sections gets all of them. Groups are numbered from 1 in list order, and that
 * number is the group, PVID and VLAN number. Port kinds 0 to 3 are written as LAN, WLAN, USB and
 * PWR.
 */
#include "Ordana/steps/router/PortMappingLines.h"

#include "Ordana/device/store/TXMLProvider.h"

namespace {

// The position of a group's channel in the channel list, counted from 0: the channel itself, or
// else the first with its ID; -1 when none. Channels made by hand may share an ID, and the
// first match alone would point every one of them at the first channel.
int ChannelIndex(const PortMappingInput& in, const TPVC* channel) {
  // Pointer identity is tried first so that channels sharing an ID keep their own positions.
  for (std::size_t i = 0; i < in.channels.size(); ++i)
    if (in.channels[i] == channel) return static_cast<int>(i);
  for (std::size_t i = 0; i < in.channels.size(); ++i)
    if (in.channels[i]->ID == channel->ID) return static_cast<int>(i);
  return -1;
}

// Any other type gives empty, and the callers then write no name line for the group.
std::string ServiceWord(uint8_t type) {
  switch (type) {
    case 0:
      return "Internet";
    case 1:
      return "VOD";
    case 2:
      return "IPTV";
    case 3:
      return "VoIP";
    default:
      return {};
  }
}

// Runs f with the number of each port of that kind, in the group's order.
template <class F>
void EachPort(const TGroupPVC& group, uint8_t kind, F f) {
  for (const auto& p : group.Ports)
    if (p->Kind == kind) f(std::to_string(p->Number));
}

// V2 and V4 start alike: nothing without the section, one switch-off line without port mapping,
// else the load line and the variant's second line. False when the list is complete.
bool StartList(const PortMappingInput& in, const char* section, const char* second,
               std::vector<std::string>& lines) {
  // An empty LOAD text is taken as the model lacking this dialect.
  const std::string load = in.command(section, "LOAD");
  if (load.empty()) return false;
  if (!in.portMappingUsed) {
    // Assigns rather than appends, so the list holds exactly the switch-off line.
    lines = {in.command(section, "ACTIVE0")};
    return false;
  }
  lines = {load, in.command(section, second)};
  return true;
}

// Runs f for each group with its number n (from 1) and its group line begun ("GROUPSET n n").
template <class F>
void EachGroup(const PortMappingInput& in, const char* section, F f) {
  // Example: GROUPSET text "gs" and the second group gives "gs 2 2".
  const std::string groupSet = in.command(section, "GROUPSET");
  for (std::size_t g = 0; g < in.groups.size(); ++g) {
    const std::string n = std::to_string(g + 1);
    f(*in.groups[g], n, groupSet + " " + n + " " + n);
  }
}

}  // namespace

// Trace: group 1 with LAN ports 1 and 2 and the first channel gives "<GROUPSET> 1 1 LAN 1 u 2 u
// PVC 1 u", then PVID lines for LAN 1, LAN 2 and PVC 1, then the name and SAVE lines.
std::vector<std::string> BuildPortMappingV2(const PortMappingInput& in) {
  auto cmd = [&in](const char* key) { return in.command("PORT_MAPPING_V2", key); };
  std::vector<std::string> lines;
  if (!StartList(in, "PORT_MAPPING_V2", "CLEAR", lines)) return lines;
  std::vector<std::string> portLines;  // kept across groups, as the device's tables expect
  const std::string setPvid = cmd("SETPVID");
  EachGroup(in, "PORT_MAPPING_V2",
            [&](const TGroupPVC& group, const std::string& n, std::string line) {
              if (group.HasPort(0)) line += " LAN";
              EachPort(group, 0, [&](const std::string& port) {
                line += " " + port + " u";
                portLines.push_back(setPvid + " LAN " + port + " " + n);
              });
              // " PVC" is written even for a group with no channels, unlike the LAN and WLAN
              // keywords.
              line += " PVC";
              for (const TPVC* c : group.GroupChannels) {
                const std::string number = std::to_string(ChannelIndex(in, c) + 1);
                line += " " + number + " u";
                portLines.push_back(setPvid + " PVC " + number + " " + n);
              }
              if (group.HasPort(1)) line += " WLAN";
              EachPort(group, 1, [&](const std::string& port) {
                line += " " + port + " u";
                portLines.push_back(setPvid + " WLAN " + port + " " + n);
              });
              if (group.HasPort(2)) {
                line += " USB u";
                portLines.push_back(setPvid + " USB " + n);
              }
              if (group.HasPort(3)) {
                line += " PWR u";
                portLines.push_back(setPvid + " PWR " + n);
              }
              lines.push_back(line);
              // The whole accumulated list is inserted after each group's line, so a later group's
              // block also carries the earlier groups' PVID lines.
              lines.insert(lines.end(), portLines.begin(), portLines.end());
              if (const std::string word = ServiceWord(group.PvcType); !word.empty())
                lines.push_back(cmd("SETNAME") + " " + word + n);
              lines.push_back(cmd("SAVE"));
            });
  // Activation and IGMP come once, after every group.
  lines.push_back(cmd("ACTIVE1"));
  lines.push_back(cmd("IGMP_ENABLE"));
  return lines;
}

// V3 is keyed on VLAN_ON rather than LOAD. Ports are written as "e<n>", USB as "u" and channels as
// "p<index>" with the index counted from 0, unlike the 1-based channel numbers of V2 and V4.
std::vector<std::string> BuildPortMappingV3(const PortMappingInput& in) {
  auto cmd = [&in](const char* key) { return in.command("PORT_MAPPING_V3", key); };
  std::vector<std::string> lines;
  if (cmd("VLAN_ON").empty()) return lines;
  lines.push_back(cmd("VLAN_ON"));
  if (!in.portMappingUsed) {
    lines.push_back(cmd("ACTIVE_NO"));
    lines.push_back(cmd("ALL_DHCP_ON"));
    return lines;
  }
  const std::string pvidSet = cmd("PVID_SET");
  for (std::size_t g = 0; g < in.groups.size(); ++g) {
    const TGroupPVC& group = *in.groups[g];
    const std::string n = std::to_string(g + 1);
    std::vector<std::string> map;
    EachPort(group, 0, [&](const std::string& port) {
      lines.push_back(pvidSet + " e" + port + " " + n);
      map.push_back("e" + port);
    });
    if (group.HasPort(2)) {
      lines.push_back(pvidSet + " u " + n);
      map.push_back("u");
    }
    for (const TPVC* c : group.GroupChannels) {
      const std::string index = std::to_string(ChannelIndex(in, c));
      lines.push_back(pvidSet + " p" + index + " " + n);
      map.push_back("p" + index);
    }
    std::string portMap;
    // Joins with commas and no leading comma: e1, u, p0 gives "e1,u,p0".
    for (std::size_t i = 0; i < map.size(); ++i) portMap += (i ? "," : "") + map[i];
    lines.push_back(cmd("VLAN_INDEX") + " " + n);
    lines.push_back(cmd("VLAN_ACTIVE_YES"));
    if (const std::string word = ServiceWord(group.PvcType); !word.empty())
      lines.push_back(cmd("VLAN_NAME") + " " + word + n);
    lines.push_back(cmd("VLAN_VID") + " " + n);
    lines.push_back(cmd("VLAN_PORTMAP") + " " + portMap);
    lines.push_back(cmd("VLAN_DISP"));
    lines.push_back(cmd("VLAN_SAVE"));
  }
  lines.push_back(cmd("ACTIVE_YES"));
  lines.push_back(cmd("DISP"));
  // DHCP lines are written only with two or more groups, and only for the first group whose type
  // is 1 to 3; the break stops after it.
  if (in.groups.size() >= 2) {
    for (const TGroupPVC* group : in.groups) {
      if (group->PvcType < 1 || group->PvcType > 3) continue;
      // A model with USB ports gets one on/off line, set by whether that group holds USB.
      // Otherwise each LAN port numbered 1 to 4 gets a USB_DHCPS line with the table entry at its
      // number minus one; other ports get none.
      if (in.modelUsbPorts > 0) {
        lines.push_back(cmd(group->HasPort(2) ? "USB_DHCP_OFF" : "USB_DHCP_ON"));
      } else {
        static const char* const kMasks[] = {"7", "b", "d", "e"};
        for (const auto& p : group->Ports)
          if (p->Kind == 0 && p->Number >= 1 && p->Number <= 4)
            lines.push_back(cmd("USB_DHCPS") + " " + kMasks[p->Number - 1]);
      }
      break;
    }
  }
  return lines;
}

// V4 follows V2's shape but adds no " u" tags, keeps a second list of priority lines, and writes
// WLAN as a single " WLAN 1".
std::vector<std::string> BuildPortMappingV4(const PortMappingInput& in) {
  auto cmd = [&in](const char* key) { return in.command("PORT_MAPPING_V4", key); };
  std::vector<std::string> lines;
  if (!StartList(in, "PORT_MAPPING_V4", "MGT", lines)) return lines;
  std::vector<std::string> pvidLines, priorityLines;  // kept across groups
  const std::string setPvid = cmd("SETPVID"), set1p = cmd("SET1P");
  EachGroup(
      in, "PORT_MAPPING_V4", [&](const TGroupPVC& group, const std::string& n, std::string line) {
        if (group.HasPort(0)) line += " LAN";
        EachPort(group, 0, [&](const std::string& port) {
          line += " " + port;
          pvidLines.push_back(setPvid + " LAN " + port + " " + n);
          priorityLines.push_back(set1p + " LAN " + port + " 0");
        });
        line += " PVC";
        for (const TPVC* c : group.GroupChannels) {
          const std::string number = std::to_string(ChannelIndex(in, c) + 1);
          line += " " + number;
          pvidLines.push_back(setPvid + " PVC " + number + " " + n);
          priorityLines.push_back(set1p + " PVC " + number + " 0");
        }
        if (group.HasPort(1)) {
          line += " WLAN 1";
          EachPort(group, 1,
                   [&](const std::string&) { pvidLines.push_back(setPvid + " WLAN 1 " + n); });
          priorityLines.push_back(set1p + " WLAN 1 0");
        }
        if (group.HasPort(2)) {
          line += " USB";
          pvidLines.push_back(setPvid + " USB " + n);
          priorityLines.push_back(set1p + " USB " + n);
        }
        if (group.HasPort(3)) {
          line += " PWR";
          pvidLines.push_back(setPvid + " PWR " + n);
          priorityLines.push_back(set1p + " PWR " + n);
        }
        lines.push_back(line);
        lines.insert(lines.end(), pvidLines.begin(), pvidLines.end());
        // Both lists are accumulated across groups and inserted whole after each group's line,
        // PVID lines before priority lines.
        lines.insert(lines.end(), priorityLines.begin(), priorityLines.end());
      });
  lines.push_back(cmd("ACTIVE1"));
  // V4 saves once at the end, where V2 saves after each group.
  lines.push_back(cmd("SAVE"));
  return lines;
}

std::vector<std::string> BuildPortMapping(const PortMappingInput& in) {
  std::vector<std::string> lines = BuildPortMappingV2(in);
  // The V3 and V4 lines are appended after V2's; a dialect the model lacks adds nothing.
  for (auto* build : {&BuildPortMappingV3, &BuildPortMappingV4}) {
    const std::vector<std::string> more = (*build)(in);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}
