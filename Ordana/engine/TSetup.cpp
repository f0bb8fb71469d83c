/*
 * Holds the wizard state that TSetup gathers, plus the helpers that turn its settings and scan
 * columns into the values the device commands use. The constructor fixes the program folder first,
 * because ReadIni opens the INI file through ProgramFile. ReadIni fills settings from the INI file
 * and clears the R5300 fields, which the constructor then fills again from the registry.
 * BestWlanChannel and WlanSettingsFileName depend on hooks that other layers install:
 * ChannelChooser, DeviceFacts and CurrentDevice. Secrets collects every password and key the state
 * holds, so they can be cut out of the log.
 */
#include "Ordana/engine/TSetup.h"

#include "Platform/win/Folders.h"
#include "Platform/win/IniFile.h"
#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/RegistryStore.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

TSetup* Setup = nullptr;

std::string ConfiguredFactoryPassword() {
  // Before the global state exists, this falls back to the built-in default password, so callers
  // get a usable value at any point in the run.
  return Setup ? Setup->FactoryPassword : std::string(kDefaultFactoryPassword);
}
std::function<std::shared_ptr<TVOGSIP>()> TSetup::VoipSipFactory;

namespace {

std::string WithTrailingSlash(std::string folder) {
  // An empty folder becomes "/", and "C:/app" becomes "C:/app/", so ProgramFile can join a folder
  // and a file name with plain concatenation.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

uint8_t TWLAN::BandFromText(const std::string& text) {
  if (text == "(B)") return 0;
  if (text == "(G)") return 1;
  if (text == "(B+G)") return 2;
  // Any other text gives 3, including an empty column.
  return 3;
}

uint8_t TWLAN::ModeFromText(const std::string& text) {
  if (text == "AP") return 0;
  if (text == "Ad hoc") return 1;
  return 2;
}

uint8_t TWLAN::SecurityFromText(const std::string& text) {
  // "WPA-PSK" anywhere in the column wins over every exact name.
  if (Contains(text, "WPA-PSK")) return 4;
  // The substring check above catches texts such as "WPA-PSK/WPA2-PSK", which give 4. The plain
  // "WPA2-PSK" does not contain "WPA-PSK", so it reaches the exact match below and gives 5.
  if (text == "NO") return 0;
  if (text == "WEP") return 1;
  if (text == "WPA" || text == "WPA/WPA2" || text == "WPA2/WPA") return 2;
  if (text == "WPA2") return 3;
  if (text == "WPA2-PSK") return 5;
  return 6;
}

std::string TWLAN_PPTP::MppeKey() const {
  // With Mppe set and AuthType 3 (MS-CHAPv2) the result is "4". With Mppe set and AuthType 4
  // (AUTO) it is "0".
  return Mppe && (AuthType == 2 || AuthType == 3) ? "4" : "0";
}

// AuthType 5 (EAP-MD5) is sent as "0", and every other value is sent as its own number, so 3 gives
// "3".
std::string TWLAN_PPTP::AuthTypeKey() const { return std::to_string(AuthType == 5 ? 0 : AuthType); }

TSetup::TSetup(const std::string& iniName, const std::string& programDir,
               const std::string& desktopDir, platform::win::Registry* registry)
    : IniFileName(iniName) {
  platform::win::Registry& reg = registry ? *registry : platform::win::DefaultRegistry();
  ProgramFilesDir = GetProgramFilesDir(reg);
  ProgramDir =
      WithTrailingSlash(programDir.empty() ? platform::win::ProgramFolder().string() : programDir);
  FactoryPasswordReset = false;
  // ReadIni must run after ProgramDir is set, because it builds the INI path from ProgramDir. It
  // also clears the R5300 fields, so the registry read has to come after it.
  ReadIni();
  RegReadR5300TMVAddress(R5300TmvIp, R5300TmvMac, R5300TmvTime, reg);
  RegReadR5301VLAddress(R5301VlIp, R5301VlMac, reg);
  // The defaults of the constructor are the member initialisers above.
  if (VoipSipFactory) VoipSip = VoipSipFactory();
  // The desktop folder gets no trailing slash added, unlike ProgramDir.
  DesktopDir = desktopDir.empty() ? platform::win::DesktopFolder().string() : desktopDir;
}

TSetup::~TSetup() = default;

void TSetup::ReadIni() {
  // A missing file, section or key gives the default; reading creates nothing.
  const platform::win::IniFile ini(ProgramFile(IniFileName));
  // Each read uses the same default as the member's initialiser, so a missing key leaves the value
  // unchanged from a fresh object.
  FtpDelaySec = ini.ReadInteger("DEFAULT_SETTINGS", "FTP_DELAY_CEC", 120);
  FtpCheckLimitSec = ini.ReadInteger("DEFAULT_SETTINGS", "FTP_CHECK_LIMIT_SEC", 300);
  ResetSuperName = ini.ReadInteger("TELNET", "RESET_SUPER_NAME", 0) != 0;
  GeoNation = ini.ReadInteger("DEFAULT_SETTINGS", "GEO_NATION", 0);
  ProviderFile = ini.ReadString("XML", "ProviderFile", "provider.xml");
  DeviceFile = ini.ReadString("XML", "DeviceFile", "device.xml");
  RasPrompt = ini.ReadString("TELNET", "CI_RAS_CHAR", "ras>");
  SysAtshCommand = ini.ReadString("TELNET", "CI_SYS_ATSH", "sys atsh");
  FactoryPassword = ini.ReadString("TELNET", "FACTORY_PASSWORD", kDefaultFactoryPassword);
  GatewayFtpUser = ini.ReadString("GATEWAY_FIRMWARE", "FTP_USER", "Routelynx");
  GatewayFtpPassword = ini.ReadString("GATEWAY_FIRMWARE", "FTP_PASSWORD", "qowmehtruvn");
  WanAdslStatusCommand = ini.ReadString("TELNET", "F_CI_WAN_ADSL_ST", "wan hwsar disp");
  DefaultNmk = ini.ReadString("DEFAULT_SETTINGS", "DEFAULT_NMK", kHomePlugAvDefaultNmk);
  R5300TmvIp.clear();
  R5300TmvMac.clear();
  R5300TmvTime = 0;
}

std::string TSetup::GetTempDir() { return platform::win::TemporaryFolder().string(); }

int32_t TSetup::BestWlanChannel() const {
  // Before the first scan, or with no chooser installed, the result is 0.
  if (!WlanScanResult || !ChannelChooser) return 0;
  try {
    std::vector<std::pair<int32_t, int32_t>> networks;
    for (const auto& network : *WlanScanResult)
      networks.emplace_back(network.Channel, network.Signal);
    return ChannelChooser(networks);
  } catch (...) {
    return 0;
  }
}

std::string TSetup::WlanSettingsFileName() const {
  if (!CurrentDevice || !DeviceFacts)
    throw std::logic_error(
        "the Wi-Fi settings file is named after the current device, and there is none");
  return "Orvek " + DeviceFacts->RecordModelName(*CurrentDevice) + " - Настройка сети Wi-Fi.txt";
}

std::vector<std::string> TSetup::Secrets() const {
  std::vector<std::string> secrets{ChannelPassword};
  if (CurrentDevice && DeviceFacts) secrets.push_back(DeviceFacts->Password(*CurrentDevice));
  secrets.insert(secrets.end(), {NewDevicePassword, NewDevicePasswordRepeat, SipPassword,
                                 WanPppoe.Password, WanVpn.Password, Wan8021xLogin.Password,
                                 WlanKey, Nmk, PrevNmk, DefaultNmk, DakEntry, ResultPassword});
  // Device keys are added once as stored here and once more upper-cased below.
  for (const auto& dak : DakList) secrets.push_back(dak->Key);
  secrets.insert(secrets.end(), PowerlineDaks.begin(), PowerlineDaks.end());
  if (WlanSec3 != "-") secrets.push_back(WlanSec3);  // the summary's key line; "-" when open
  secrets.insert(secrets.end(), DakErrors.begin(),
                 DakErrors.end());  // device keys that could not be added
  // A device key goes to the console upper-cased, and the console echoes it so.
  std::vector<std::string> sentKeys{DakEntry};
  for (const auto& dak : DakList) sentKeys.push_back(dak->Key);
  for (const auto* list : {&PowerlineDaks, &DakErrors})
    sentKeys.insert(sentKeys.end(), list->begin(), list->end());
  for (std::string key : sentKeys) {
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    secrets.push_back(std::move(key));
  }
  if (CurrentWlan) secrets.push_back(CurrentWlan->Key);
  secrets.push_back(FactoryPassword);
  secrets.push_back(GatewayFtpPassword);
  for (const auto* list : {&WlanNetworks, &WlanScanResult})
    if (*list)
      for (const auto& network : **list) secrets.push_back(network.Key);
  LogSecrets::Collect(secrets);
  // Empty entries are dropped last, after LogSecrets::Collect has had the list, so an unset field
  // adds nothing.
  secrets.erase(std::remove(secrets.begin(), secrets.end(), std::string()), secrets.end());
  return secrets;
}
