#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

#include "Ordana/engine/StepFactory.h"

namespace {

// Flipped when the last step family lands: from then on a page or action row outside the
// required rows without a class fails the build's tests instead of being listed.
constexpr bool kFailOnUnbuiltRows = true;

// The rows whose classes must be built already: the shell's pages, menus and exit action
// (0 to 3, 22, the main menu 117) and the router steps of the ADSL set-up, from the provider
// choice through the device set-up, firmware update, Internet check, manual channel editor,
// diagnostics, diagnostic archive, device password and Wi-Fi (4 to 62), and the device search
// and identification family's checks and node grid page. Codes 6 and 8 create no object.
bool MustBeBuilt(std::size_t code) {
  if (StepTypeTable()[code].kind == StepKind::None) return false;
  // The device list and the identification of the device chosen there.
  if (code == 146 || code == 147) return true;
  if (code == 81 || code == 121 || code == 132 || code == 161 || code == 162)
    return true;  // the device branch and firmware steps
  if (code == 64 || code == 136 || code == 140) return true;   // the pre-set-up steps
  if (code == 249 || code == 250 || code == 274) return true;  // the PC adapter checks
  // The Ethernet router's Internet connection: static routes, WAN set-up, WAN addressing and DMZ,
  // the Internet check and the WAN MAC clone.
  static const std::set<std::size_t> kEthernetWan = {
      66, 67, 69, 70,  71,  72,  73,  74,  75,  91,  92,  93,  94,  95, 96,
      97, 98, 99, 100, 103, 120, 125, 133, 134, 156, 157, 158, 225, 226};
  if (kEthernetWan.count(code) == 1) return true;
  // The device's own Wi-Fi; the Wi-Fi uplink's survey, network choice, key, address and account
  // pages, its set-up and mode actions; the further access point, the bridge and the gateway.
  static const std::set<std::size_t> kWifi = {
      63,  65,  82,  83,  84,  85,  86,  87,  88,  89,  90,  101, 102, 104, 105, 106, 107,
      108, 109, 110, 118, 119, 122, 126, 127, 128, 129, 137, 138, 139, 143, 151, 152};
  if (kWifi.count(code) == 1) return true;
  // The ADSL line: annex, VPI/VCI, the reboot of a PPPoA channel, the console idle time and the
  // line state.
  static const std::set<std::size_t> kAdslLine = {68, 112, 115, 141, 142, 144, 270, 271};
  if (kAdslLine.count(code) == 1) return true;
  if (code == 111 || code == 116) return true;  // the report archive for support
  if (code == 77 || code == 78 || code == 159 || code == 160) return true;  // SIP account pages
  if (code == 79 || code == 80 || code == 123) return true;                 // the SIP adapter
  if (code == 216) return true;                 // the dial-rule player of the VoIP gateway
  if (code == 192 || code == 193) return true;  // the gateway's outgoing-call policies
  if (code == 259 || code == 268 || code == 269) return true;  // the gateway's port grid and fax
  if (code == 174) return true;                                // the gateway's Internet check
  // The gateway's Internet set-up, the PC's own dial-up and the gateway's web interface.
  if (code >= 168 && code <= 173) return true;
  if (code == 187 || code == 188 || code == 252) return true;  // the gateway's SIP account
  if (code == 175 || code == 189 || code == 190) return true;  // the gateway's router and bridge
  // The gateway's dial-code pages, call routing and long-distance carrier pages.
  if ((code >= 176 && code <= 186) || code == 191) return true;
  // The gateway's mode, codec and console idle time steps, its LAN subnet and their branches.
  if (code >= 204 && code <= 215) return true;
  if (code == 113 || code == 114) return true;  // the gateway's firmware update from the PC
  // The powerline bridge: its check, key page, key write and key check.
  if (code == 148 || code == 149 || code == 150 || code == 155) return true;
  // The powerline steps of routers with a HomePlug AV part.
  if ((code >= 217 && code <= 224) || code == 251) return true;
  // The network dialog of routers with a HomePlug AV part.
  if (code >= 227 && code <= 232) return true;
  // The HQL line's WAN set-up, Internet check and connection pages.
  if ((code >= 194 && code <= 198) || code == 202 || code == 203 || code == 236 || code == 238)
    return true;
  // The HQL line's status reading and the final menu's branches.
  if (code == 233 || code == 237 || (code >= 239 && code <= 242)) return true;
  // The IPTV port steps.
  if ((code >= 199 && code <= 201) || code == 234 || code == 235) return true;
  // Port forwarding: the device check, UPnP, the set-up and its preparation, and the rule page.
  if (code >= 163 && code <= 167) return true;
  // The third generation's mode page, key list page and their actions.
  if (code >= 243 && code <= 248) return true;
  // The 720 family.
  if (code >= 253 && code <= 258) return true;
  // The 9108 line's firmware update over FTP, WAN set-up and Internet check.
  if (code >= 265 && code <= 267) return true;
  // The device search and identification family.
  static const std::set<std::size_t> kSearchFamily = {76, 124, 130, 131, 135, 145, 153, 154};
  if (code >= 260 && code <= 264) return true;  // the VPN tariff's server, routes and utility
  if (code == 272 || code == 273) return true;  // the SALVANTO 4G's operating mode
  return code <= 62 || code == 117 || kSearchFamily.count(code) == 1;
}

std::string RowText(std::size_t code) {
  const StepTypeRow& row = StepTypeTable()[code];
  return std::to_string(code) + " " + std::string(row.typeName) + " " + std::string(row.className);
}

// Every page and action row of the type table is registered by at most one family row, and the
// factory accepts every linked table; the rows no family registers yet are listed.
TEST(StepTables, EveryRowRegisteredAtMostOnce) {
  std::map<std::string_view, std::vector<std::string_view>>
      families;  // class -> families naming it
  for (const StepFamily* family : RegisteredStepFamilies())
    for (const StepRow& row : family->rows) families[row.className].push_back(family->name);
  for (const auto& [className, names] : families) {
    EXPECT_TRUE(StepFactory::CodeOfClass(className).has_value())
        << className << " is not in the type table";
    EXPECT_EQ(names.size(), 1u) << className << " is registered by " << names.size() << " rows";
  }

  StepServices services;
  StepFactory factory(services);
  ASSERT_NO_THROW(factory.RegisterLinkedFamilies());

  std::string unbuilt;
  int unbuiltCount = 0;
  const auto& table = StepTypeTable();
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (table[code].kind == StepKind::None) continue;
    EXPECT_EQ(factory.IsRegistered(static_cast<uint16_t>(code)),
              families.count(table[code].className) == 1)
        << code;
    if (factory.IsRegistered(static_cast<uint16_t>(code)) || MustBeBuilt(code)) continue;
    ++unbuiltCount;
    unbuilt += "  " + RowText(code) + "\n";
  }
  std::cout << "Step types of later families without a class yet: " << unbuiltCount << "\n"
            << unbuilt;
  if (kFailOnUnbuiltRows) {
    EXPECT_EQ(unbuiltCount, 0);
  }
}

// Each required row has its class in some linked family.
TEST(StepTables, EveryRequiredRowIsRegistered) {
  StepServices services;
  StepFactory factory(services);
  ASSERT_NO_THROW(factory.RegisterLinkedFamilies());

  const auto& table = StepTypeTable();
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (!MustBeBuilt(code)) continue;
    EXPECT_TRUE(factory.IsRegistered(static_cast<uint16_t>(code)))
        << "no family registers " << RowText(code);
  }
}

}  // namespace
