/*
 * Holds the per-model and per-group dialect records in constant tables and looks them up. A model
 * name is compared exactly against each record in order, and any name not in the table, or an
 * empty one, gets a record with every field at its default. Group dialects are chosen by a switch,
 * with the ordinary group as the fallback.
 */
#include "Ordana/device/store/ModelGroup.h"

#include <array>

namespace {

// The record every unlisted model shares: empty name, ordinary group, all flags off and one NAT
// page.
constexpr ModelDialect kOrdinary{};

// One record a model, each name once.
constexpr std::array kModels{
    ModelDialect{.model = "R-720W", .group = ModelGroup::R720W},
    ModelDialect{.model = "SALVANTO",
                 .group = ModelGroup::Salvanto,
                 .familyHead = true,
                 .deviceBranch = "VRX9108",
                 .wlanFactoryWpa2 = true},
    ModelDialect{.model = "SALVANTO 4G",
                 .group = ModelGroup::Salvanto,
                 .deviceBranch = "VRX9108",
                 .twoLanPorts = true,
                 .wlanFactoryWpa2 = true,
                 .operatingModes = true},
    ModelDialect{.model = "SALVANTO LITE",
                 .group = ModelGroup::Salvanto,
                 .deviceBranch = "VRX9108",
                 .wlanFactoryWpa2 = true},
    ModelDialect{.model = "VRX718S EE",
                 .deviceBranch = "ETHERNET_WLAN_HPAV",
                 .vrxLine = true,
                 .homePlug = true},
    ModelDialect{.model = "VRX724W EE", .deviceBranch = "ETHERNET_WLAN", .vrxLine = true},
    ModelDialect{.model = "VRX960N EE",
                 .deviceBranch = "ETHERNET_WLAN",
                 .hqlBranch = true,
                 .vrxLine = true,
                 .wlanModeN = true,
                 .wlanModeNByRadio = true,
                 .wlanStartsFirst = true,
                 .wlanFactoryWpa2 = true,
                 .appListExtraColumn = true},
    ModelDialect{.model = "R860HN EE",
                 .wlanModeN = true,
                 .wlanModeNBySetwmode = true,
                 .consoleSecured = true,
                 .natSetPages = 2},
    ModelDialect{.model = "R-860V-S1 v3s", .consoleSecured = true},
    ModelDialect{.model = "R-860VU-S1", .consoleSecured = true},
    ModelDialect{.model = "R-860V-S1 v3", .dialsByDevice = true},
    ModelDialect{.model = "R860VU2", .usbIptvNote = true},
    ModelDialect{.model = "R-5300 TMV", .noDiagnosticFiles = true},
    ModelDialect{.model = "R-5301VL-Q1",
                 .deviceBranch = "ETHERNET_SIP",
                 .asksRestoreAfterUpdate = true,
                 .gatewayPortForwarding = true},
    ModelDialect{.model = "R-5301V-Q1",
                 .deviceBranch = "ETHERNET_SIP_R-5301V-Q1",
                 .asksRestoreAfterUpdate = true,
                 .gatewayPortForwarding = true,
                 .sipOnlyDialPolicy = true},
    ModelDialect{.model = "R-5302HVL-Q1",
                 .deviceBranch = "ETHERNET_SIP_4PORTS",
                 .gatewayPortForwarding = true},
    ModelDialect{.model = "R-5602HVL-M1A", .deviceBranch = "ADSL_WLAN_VOIP"},
    ModelDialect{.model = "R-5602VL-M1A", .deviceBranch = "ADSL_VOIP"},
    ModelDialect{.model = "R-5312PW", .secondGenerationPowerline = true},
    ModelDialect{.model = "KDX-520", .storageShownAs = "KDX520 EE"},
};

// This group and the Salvanto one have no ping command: the check takes it from the model commands
// or checks by address.
constexpr GroupDialect kR720W{
    .group = ModelGroup::R720W, .ownPrompt = "R-720W>", .cloneQuery = "wan clone ?"};
constexpr GroupDialect kSalvanto{
    .group = ModelGroup::Salvanto, .pingAnswered = "bytes from", .wlanOpen = "Security: None"};
// The ordinary group's replies; it has no own prompt and reads the clone MAC from the WAN status.
constexpr GroupDialect kOrdinaryGroup{.group = ModelGroup::Ordinary,
                                      .pingCommand = "ip ping",
                                      .pingAnswered = "rcvd  rate",
                                      .wlanOpen = "Security Mode             = none"};

}  // namespace

const ModelDialect& ModelDialectOf(std::string_view model) {
  // An empty name goes straight to the default record.
  if (model.empty()) return kOrdinary;
  // The match is exact and case-sensitive: "SALVANTO 4G" finds its record, while "salvanto 4g"
  // gets kOrdinary.
  for (const ModelDialect& record : kModels)
    if (record.model == model) return record;
  return kOrdinary;
}

// The span views the static table, so it stays valid for the whole run.
std::span<const ModelDialect> ModelDialects() { return kModels; }

const GroupDialect& GroupDialectOf(ModelGroup group) {
  switch (group) {
    case ModelGroup::R720W:
      return kR720W;
    case ModelGroup::Salvanto:
      return kSalvanto;
    // Ordinary falls through to the default return, as does any value outside the enum.
    case ModelGroup::Ordinary:
      break;
  }
  return kOrdinaryGroup;
}
