#pragma once
// The device families' dialects as data: one record per model that some step treats in a way of
// its own, and one record per group of the HQL router line. A step asks the record of a model name
// what the model does differently and never compares a model name itself, so a new member of a
// family, or a model with a quirk, is added here once.
//
// The whole model name decides, case included: "SALVANTO 4G" is a member of its family,
// "Salvanto" and "SALVANTO 5" are ordinary models, whose record has every field at its default.

#include <span>
#include <string>
#include <string_view>

// The groups of the HQL router line.
enum class ModelGroup {
  R720W,     // "R-720W"
  Salvanto,  // "SALVANTO", "SALVANTO 4G", "SALVANTO LITE"
  Ordinary,  // every other model
};

// What a model does its own way. Each field is named by what it changes.
struct ModelDialect {
  // The whole model name; empty in the record of an ordinary model.
  std::string_view model;
  ModelGroup group = ModelGroup::Ordinary;
  // The first of its family: the port-forwarding dialect reads the name of the model record for it
  // and the found model for the other members.
  bool familyHead = false;

  // The device branch of the firmware check (empty: the model record's kind chooses it).
  std::string_view deviceBranch;
  // Goes to the HQL branch where the scenario gives one.
  bool hqlBranch = false;
  // An ADSL router whose powerline part is of the second generation.
  bool secondGenerationPowerline = false;

  // The VRX line: its Wi-Fi is read over the "wcfg" console, its port forwarding is the
  // application list and its diagnostic archive holds the web traces.
  bool vrxLine = false;
  // Has a HomePlug AV side: the IPTV page's fourth port box, the diagnostic powerline report.
  bool homePlug = false;
  // Two LAN ports to choose from on the IPTV page.
  bool twoLanPorts = false;
  // The Wi-Fi page offers mode N.
  bool wlanModeN = false;
  // Mode N is set by "wlan setwmode" before the Wi-Fi lines, with the model's pauses around them.
  bool wlanModeNBySetwmode = false;
  // Mode N is set by "wlan radio" after the Wi-Fi lines, 5 s after the last.
  bool wlanModeNByRadio = false;
  // The Wi-Fi page starts from its first position whatever the kept security.
  bool wlanStartsFirst = false;
  // Without a Wi-Fi settings file the security starts at WPA2 (position 0).
  bool wlanFactoryWpa2 = false;

  // The console closes itself after six minutes: the ADSL status check takes it as secured.
  bool consoleSecured = false;
  // The Internet check dials with "device dial 1" instead of the PVC's name.
  bool dialsByDevice = false;
  // The diagnostic archive fetches no file from the device.
  bool noDiagnosticFiles = false;
  // After a firmware upload the device asks whether to restore its settings.
  bool asksRestoreAfterUpdate = false;
  // Port forwarding over the gateway's dialect.
  bool gatewayPortForwarding = false;
  // Its NAT server set 1 listing runs over this many pages.
  int natSetPages = 1;
  // Its application list has one more column.
  bool appListExtraColumn = false;
  // The gateway's dial plan keeps only the rules that route over SIP.
  bool sipOnlyDialPolicy = false;
  // Can work in more than one operating mode; the Internet scenario needs the Ethernet router one.
  bool operatingModes = false;
  // The IPTV set-up over USB: the device list shows its note.
  bool usbIptvNote = false;
  // A storage device found with this comment is shown by this name (empty: by the comment).
  std::string_view storageShownAs;
};

// The record of a model name; an unknown name gets the record of an ordinary model.
const ModelDialect& ModelDialectOf(std::string_view model);
// Every model record, for checks over them all.
std::span<const ModelDialect> ModelDialects();

// The replies and commands of the HQL line that differ by group.
struct GroupDialect {
  ModelGroup group;
  // The ping command of the Internet check (empty: the group reads it from its model commands or
  // checks by address).
  std::string_view pingCommand;
  // The text of a ping reply that says the host answered.
  std::string_view pingAnswered;
  // The text of the Wi-Fi status that says the network is open.
  std::string_view wlanOpen;
  // The console prompt the router's own session shows (empty: none looked for).
  std::string_view ownPrompt;
  // The query of the clone MAC (empty: read from the WAN status).
  std::string_view cloneQuery;
};

const GroupDialect& GroupDialectOf(ModelGroup group);

inline ModelGroup ModelGroupOf(const std::string& model) { return ModelDialectOf(model).group; }

inline bool IsSalvantoFamily(const std::string& model) {
  return ModelGroupOf(model) == ModelGroup::Salvanto;
}
