#pragma once
// The router R-724T of the WAN tests (wan/data): its console commands, each template naming the
// values it takes so that a line shows what went into it, and the console of a simulated device
// that answers them. The cable and the WAN address live in variables; the WAN gets its address on
// the third status poll.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Platform/xml/XmlDocument.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace wantest {

inline constexpr const char* kModel = "R-724T";

// The text of a console command of the model's newest firmware, by section and key.
inline std::optional<std::string> Lookup(const std::string& section, const std::string& key) {
  static const std::map<std::pair<std::string, std::string>, std::string> commands = [] {
    std::map<std::pair<std::string, std::string>, std::string> texts;
    const auto doc =
        platform::xml::XmlDocument::LoadFile(FamilyPath("wan", std::string(kModel) + ".xml"));
    platform::xml::XmlElement firmware;
    for (const auto& model : doc.Root().Children())
      for (const auto& child : model.Children())
        if (child.LocalName() == "fw") firmware = child;
    for (const auto& group : firmware.Children())
      for (const auto& entry : group.Children())
        texts[{group.NamespaceUri(), entry.LocalName()}] = entry.NamespaceUri();
    return texts;
  }();
  const auto found = commands.find({section, key});
  if (found == commands.end()) return std::nullopt;
  return found->second;
}

// The routing table of the router once its WAN has an address: the default route through the
// provider's gateway, and the routes added so far on the LAN bridge.
inline const char* kRouteTable =
    "Kernel IP routing table\n"
    "Destination     Gateway         Genmask         Flags Metric Ref    Use Iface\n"
    "10.20.30.0      0.0.0.0         255.255.255.0   U     0      0        0 eth1\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     0      0        0 br0\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    0      0        0 eth1";

// The console: `cable` up or down; the WAN address from the third status poll (never without
// addressComes); routeTable answers the route list.
inline std::string Console(bool addressComes = true, const std::string& routeTable = kRouteTable) {
  std::string table;
  for (const char* line = routeTable.c_str(); *line;) {
    const char* end = line;
    while (*end && *end != '\n') ++end;
    table += "reply = \"" + std::string(line, end) + "\"\n";
    line = *end ? end + 1 : end;
  }
  return FamilyFile("wan", std::string(kModel) + ".profile") +
         "[command wan dhcp status]\n"
         "reply = DHCP discovering\n" +
         std::string(addressComes ? "reply-3 = DHCP bound 10.20.30.7\n" : "") +
         "[command route show]\n" + table;
}

}  // namespace wantest
