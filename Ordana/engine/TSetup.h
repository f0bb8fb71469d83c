#pragma once
// The wizard state: everything the scenario has learnt and chosen while the
// wizard runs, read from SETUP.INI at start. One instance lives in `Setup`
// for the whole run; tests build their own with a given program folder.
//
// Texts are UTF-8 std::string, wide texts QString.

#include "Ordana/engine/FactoryPassword.h"
#include "Platform/xml/XmlDocument.h"
#include "Ordana/engine/RegistryStore.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::win {
class Registry;
}
class TDev;           // the found device, owned by the device layer
class TVOGSIP;        // the VoIP gateway's dial-plan object, owned by the VoIP steps
struct TPortGrid;     // the port grid page's grid, owned by the router pages
struct VoipPortGrid;  // the gateway's port grid, owned by the VoIP pages
struct TMenuLines;    // the lines of the menu page built last, owned by the menu pages

// What the engine needs to know about a found device. The device layer, which
// owns TDev and the model database, installs one in TSetup::DeviceFacts.
class IDeviceFacts {
 public:
  virtual ~IDeviceFacts() = default;
  // The password the wizard logs in with; cut out of the log.
  virtual std::string Password(const TDev& device) const = 0;
  // The model name the device was identified as (or remembered as).
  virtual std::string ModelName(const TDev& device) const = 0;
  // The model name of the device's model record.
  virtual std::string RecordModelName(const TDev& device) const = 0;
  // OfficialName of the device's model as the model database has it; empty
  // when the model is not there.
  virtual std::string OfficialName(const TDev& device) const = 0;
};

// A powerline device access key.
class TDAK {
 public:
  std::string Key;
  bool Present = false;  // the powerline part accepted the key in the last write
};

// One network of a device's Wi-Fi scan.
class TWLAN {
 public:
  int32_t Number = 0;
  std::string Ssid;
  std::string Mac;
  int32_t Channel = 0;
  // A record starts empty: a network not yet surveyed is "(B)", an access point, open.
  uint8_t Band = 0;  // 0 "(B)", 1 "(G)", 2 "(B+G)", 3 other
  uint8_t Mode = 0;  // 0 "AP", 1 "Ad hoc", 2 other
  uint8_t Security =
      0;  // 0 NO, 1 WEP, 2 WPA (also WPA/WPA2, WPA2/WPA), 3 WPA2, 4 *WPA-PSK*, 5 WPA2-PSK, 6 other
  int32_t Signal = 0;
  std::string Key;
  // The key page kept the surveyed name as it is (the user could not change it): the check
  // before the set-up holds it to the air's limits only, not to the rule for typed names.
  bool SsidKept = false;
  // The key page was left with this record: on coming back to it (the check sends the user back)
  // the page says what the check refused.
  bool KeyPageLeft = false;

  // Classifiers for the columns of a scan listing.
  static uint8_t BandFromText(const std::string& text);
  static uint8_t ModeFromText(const std::string& text);
  static uint8_t SecurityFromText(const std::string& text);
};

// One static route.
class TSRoute {
 public:
  std::string Net;      // dotted network address
  std::string Bits;     // dotted netmask
  bool Edited = false;  // false: a new route; true: edits the entry of Routes at Index
  int32_t Index = 0;    // 0 for a new route
};

// A static route a device holds of its own, as its route list shows it; or a row of that list
// the wizard cannot read: its text in Net, no Gate.
struct TDeviceRoute {
  std::string Net;   // "network/mask", both dotted; a row not read: the row as listed
  std::string Gate;  // the dotted gateway it goes through; empty for a row not read

  bool operator==(const TDeviceRoute&) const = default;
};

// The router's WAN address settings.
struct TWLAN_IP {
  bool Static = false;
  bool DnsAuto = true;
  std::string Ip, Mask, Gate;
  std::string Dns1, Dns2, Dns3;
};

struct TWLAN_PPPoE {
  std::string Login, Password;
  bool UseServiceName = false;
  std::string ServiceName;
  bool SafeMode = true;
  bool NoWanIp = false;
};

struct TWLAN_PPTP {
  std::string Server;
  std::string Login, Password;
  bool Mppe = false;
  uint8_t AuthType = 4;    // 0 PAP, 1 CHAP, 2 MS-CHAP, 3 MS-CHAPv2, 4 AUTO, 5 EAP-MD5
  uint8_t Encryption = 0;  // 0 none, 1 auto, 2 MPPE 40, 3 MPPE 56, 4 MPPE 128

  // The command-list values: MPPE is "4" only with encryption wanted and an
  // MS-CHAP authentication; EAP-MD5 goes to the device as 0.
  std::string MppeKey() const;
  std::string AuthTypeKey() const;
};

struct T8021X {
  bool Enabled = false;
  std::string Login, Password;
};

class TSetup {
 public:
  // programDir and desktopDir default to the running program's folder and the
  // user's desktop, registry to the process's registry.
  explicit TSetup(const std::string& iniName = "SETUP.INI", const std::string& programDir = {},
                  const std::string& desktopDir = {}, platform::win::Registry* registry = nullptr);
  ~TSetup();
  TSetup(const TSetup&) = delete;
  TSetup& operator=(const TSetup&) = delete;

  void ReadIni();
  static std::string GetTempDir();
  // The best radio channel for the device's access point from WlanScanResult; 0 on any failure.
  int32_t BestWlanChannel() const;
  // Name of the Wi-Fi settings text file. Throws std::logic_error without a current device.
  std::string WlanSettingsFileName() const;

  // A file of the program folder.
  std::string ProgramFile(const std::string& name) const { return ProgramDir + name; }
  // Every password and key the state holds, the channel, device and new
  // device passwords first, then those of the log's secrets list (LogSecrets);
  // empty ones left out.
  std::vector<std::string> Secrets() const;

  // The channel chooser of the device layer; BestWlanChannel reports 0 without it.
  // Takes (channel, signal) pairs, may throw.
  std::function<int32_t(const std::vector<std::pair<int32_t, int32_t>>&)> ChannelChooser;
  const IDeviceFacts* DeviceFacts = nullptr;

  // Program, files and settings
  std::string ProgramDir;  // ends with "/"
  int32_t TypeSource = 0;
  bool WlanOff = false;
  std::string DiagFileName;
  bool ChannelsLoadPending = true;
  std::atomic<bool> CancelRequested{false};
  std::string IniFileName;
  int32_t FtpDelaySec = 120;
  // How long a firmware update waits for the device to accept an FTP login again.
  int32_t FtpCheckLimitSec = 300;
  // Whether a 9108 router's super user gets the factory password back after a good Internet
  // check (SETUP.INI [TELNET] RESET_SUPER_NAME, off by default).
  bool ResetSuperName = false;
  // The user's location as a Windows nation number ([DEFAULT_SETTINGS] GEO_NATION); 0 leaves
  // it to the PC (see GetGeoNation).
  int32_t GeoNation = 0;
  std::string NewDevicePassword;
  std::string NewDevicePasswordRepeat;
  // The device was told to restart so that its new password takes effect.
  bool RestartedForPassword = false;
  std::string ProviderFile = "provider.xml";
  std::string DeviceFile = "device.xml";

  // Identified device and its firmware
  std::string Model;
  std::string TargetFirmware;
  std::string BootbaseVersion;
  std::string RomFileVersion;
  std::string RomFileChecksum;
  std::string RasChecksum;

  // Provider choice
  bool ProviderPresetLoaded = false;
  std::string PresetName;
  QString Country, Town, Provider, Tariff;
  QString LoadedCountry, LoadedTown, LoadedProvider, LoadedTariff;
  int32_t PresetCountryId = 0, PresetTownId = 0, PresetProviderId = 0;

  // ADSL channel, PC and LAN settings
  int32_t CurrentChannelIndex = 0;  // the channel that the channel steps work on
  std::string SipPhone;
  std::string ChannelLogin;
  std::string ChannelPassword;
  std::string SipLogin;
  std::string SipPassword;
  std::string FixedWanIp, FixedWanMask, FixedWanGate;
  std::string PcDnsStatic;
  std::string Dns1, Dns2;
  std::string Modulation = "multimode";
  std::string LanIp, LanMask, LanDhcp;
  std::string DhcpPoolStart, DhcpPoolSize;
  std::string WanMac;
  bool NeedFirmwareUpdate = false;
  // The firmware the device ran before the update the Internet set-up under way made; empty when
  // it made none (the set-up's firmware check clears it).
  std::string FirmwareUpdatedFrom;
  QString DiagDir;
  bool ManualMode = false;
  std::string RasPrompt = "ras>";
  std::string SysAtshCommand = "sys atsh";
  // Every console and FTP login of a device in its factory state uses it; a secret of the log.
  std::string FactoryPassword = kDefaultFactoryPassword;
  // The FTP account a VoIP gateway is told to fetch its firmware from the PC with (SETUP.INI,
  // [GATEWAY_FIRMWARE]); the password is a secret of the log.
  std::string GatewayFtpUser = "Routelynx";
  std::string GatewayFtpPassword = "qowmehtruvn";
  std::string WanAdslStatusCommand = "wan hwsar disp";
  std::string R5300TmvIp, R5300TmvMac;
  double R5300TmvTime = 0;
  std::string ModemStatus;
  int32_t AdslState = 0;
  std::string PvcName;

  // Markers of device replies
  bool ChapLoginFailed = false;
  bool IpcpOpened = false;
  bool CallOutNotAllowed = false;
  bool RemoteNodeConnecting = false;
  bool NoIfaceAvailable = false;
  bool DialNoAnswer = false;
  bool CallFailed = false;
  bool LcpStopped = false;
  bool LcpOpened = false;

  bool PortMappingUsed = false;
  std::string NearInterleavedRate, NearFastRate, FarInterleavedRate, FarFastRate;
  bool DslNotUp = false;
  std::string NearRate, FarRate;
  int32_t LanSpeed = 0;
  bool WanIpCheckResult = false;
  bool RebuildPortGrid = true;
  // The port grid page's grid, kept until new channels ask for a new one.
  std::shared_ptr<TPortGrid> PortGrid;
  // The gateway's port grid, kept until new channels (ReloadChannels) ask for a new one.
  std::shared_ptr<VoipPortGrid> VoipGrid;
  bool ReloadChannels = false;
  // The device database's elements of the identified model and its firmware.
  platform::xml::XmlElement ModelNode;
  platform::xml::XmlElement FirmwareNode;
  std::string ProgramFilesDir;
  bool NailedUp = false;
  int32_t ManualChannelMode = 0;
  bool FactoryPasswordReset = false;
  int32_t Vpi = 0, Vci = 0;
  std::string Encapsulation, Multiplexing;
  bool IpAddressSeen = false;
  bool NameSeen = false;

  // The device's own Wi-Fi network
  uint8_t WlanSecurity = 4;
  std::string WlanSsid;
  std::string WlanKey;
  std::string WlanChannel;
  // Where the Wi-Fi page starts. The branch read the device's wireless and found it off: the page
  // starts on "off", any other start would switch the radio on unasked. The page was left
  // before: WlanSecurity, WlanSsid, WlanKey and WlanChannelNo hold what it showed, and it shows
  // that again as it was (an empty name included). A new reading of the device clears both.
  bool WlanReadOff = false;
  bool WlanPageHeld = false;
  std::string DesktopDir;
  bool SaveWlanFile = false;
  // The Wi-Fi settings text file this walk's set-up wrote (the result page names it); empty: none.
  std::string WlanFileWritten;
  // Why the settings text file the user asked for was not written by the last Wi-Fi set-up
  // (None: written, or not asked for); the result page says it.
  enum class WlanFileFailure { None, NoFolder, NotWritten };
  WlanFileFailure WlanFileFailed = WlanFileFailure::None;
  // The Wi-Fi summary, a line of the settings text file each: 0 the network name ("-" when
  // none), 1 the security kind and 2 the encryption (language texts), 3 the key ("-" when open),
  // 4 the WEP key index ("1" for WEP, else "-").
  std::string WlanSec0, WlanSec1, WlanSec2, WlanSec3, WlanSec4;

  // Static route and provider address
  bool StaticRouteNeeded = false;
  std::string RouteSubnetIp;
  std::string RouteName;
  std::string RouteGate;
  std::string RouteSubnetBits;
  std::string RouteSubnetMask;
  std::string ProviderAddress;
  std::string RouteIndex;
  bool Dmz = false;
  bool InternetAnswerPpp = false;
  bool VpiVciAnswer = false;

  // SIP provider and WAN parameters from the tariff
  int32_t SipProviderIndex = -1;
  int32_t SipProviderSubIndex = 0;
  uint8_t ChannelAuthType = 0;

  // Wi-Fi networks seen by the device and the Internet connection of routers
  std::optional<std::vector<TWLAN>> WlanNetworks;    // none until the first scan
  std::optional<std::vector<TWLAN>> WlanScanResult;  // none until the first scan
  std::optional<TWLAN> CurrentWlan;
  TWLAN_IP WanIpSettings;
  bool WanIpValid = false;  // true: the last WAN address check failed (the page shows the note)
  bool Wan8021x = false;
  uint8_t WanType = 0;
  std::string DeviceLanIp;
  TWLAN_PPPoE WanPppoe;
  TWLAN_PPTP WanVpn;
  int32_t VpnInputError = 0;
  uint8_t MacFilter = 0;  // the tariff's NO_FILTER_MAC: not 0 when it is set
  // The route being added or edited on the route page, a record of its own: the save appends a
  // copy to Routes (a new route) or copies it into the entry at CurrentRouteIndex.
  std::optional<TSRoute> CurrentRoute;
  bool RouteEdited = false;
  int32_t CurrentRouteIndex = 0;
  std::vector<std::unique_ptr<TSRoute>> Routes;
  bool RoutesWanted = false;
  bool WlanScanKind = false;
  std::string NewDeviceIp;
  int32_t WlanChannelNo = 0;
  uint8_t WlanMode = 2;  // 0 new, 1 new with generated values, 2 uplink, 3 WAD, 4 added network
  uint8_t WlanListChoice = 0;  // the network list page: 1 a new network, 0 join or add
  bool WlanScanAgain = true;
  std::string ResultWanIp, ResultWanMask, ResultWanGate;
  std::string ResultDns1, ResultDns2, ResultDns3;
  std::string ResultVpnServer, ResultServiceName, ResultLogin, ResultPassword;
  std::string ResultAuthType, ResultEncryption;
  // The result page's WAN keys (WAN_IP ... WAN_ENCODE_TYPE, WAN_ROUTES, WAN_NAT) whose values went
  // out on console lines the router left unanswered, the set-up going on past them: shown as not
  // confirmed.
  std::vector<std::string> ResultUnconfirmed;
  // What the WAN set-up did with the DMZ, as the result page says it.
  std::string ResultDmz;
  // The static routes the last WAN or uplink set-up wrote, each as "network/mask".
  std::vector<std::string> ResultRoutes;
  // The last WAN or uplink set-up cleared the router's static routes (its clear lines answered):
  // with none written the result page says the routes were removed.
  bool ResultRoutesCleared = false;
  // The NAT line of the model's closing commands the last WAN set-up sent; empty: none.
  std::string ResultNat;
  // The device's own static routes the page before the Ethernet, gateway or HQL set-up named:
  // the set-up clears them once that page was shown for the same routes. A new tariff loaded (or
  // the HQL clone step, which every way to that set-up but the page's NEXT passes) forgets them,
  // so a new set-up names them again. Likewise the page before the 720 line's reset; once the
  // reset went out, the routes it erased, until the Internet set-up after it takes them as removed.
  std::vector<TDeviceRoute> RouterRoutesShown;
  // The device's own static routes the last such set-up cleared (or the reset before the 720
  // line's set-up erased).
  std::vector<TDeviceRoute> ResultRoutesRemoved;
  // The fixed WAN addresses the last ADSL set-up wrote into its routed channels, each as
  // "address/mask"; empty: every channel takes its address from the provider.
  std::vector<std::string> ResultFixedWan;
  bool WlanScanOn = false;
  std::string CheckMac;
  std::string CloneMac;
  bool WifiUplinkMode = false;
  std::string WifiPortal;
  std::string WifiSsidFilter;  // the tariff's SSID text as stored; names in double quotes in it
  // The matching networks handed to the choice page: "name (Уровень сигнала: N%)," repeated.
  std::string WifiSsidChoice;
  bool PppoePassThrough = false;
  bool AnnexB = false;
  bool WlanNoScan = true;

  // Current device, powerline network, run flags
  TDev* CurrentDevice = nullptr;  // not owned
  int32_t CurrentDeviceIndex = 0;
  std::vector<std::unique_ptr<TDAK>> DakList;
  std::vector<std::string> PowerlineMacList;
  std::vector<std::string> PowerlineFound;
  std::vector<std::string> PowerlineDevices;
  std::vector<std::string> PowerlineRegistered;
  std::vector<std::string> PowerlineNew;
  std::string Nmk;
  // The HomePlug AV network password that counts as "no key set": a setting
  // ([DEFAULT_SETTINGS] DEFAULT_NMK), by default the standard's own default key.
  std::string DefaultNmk = kHomePlugAvDefaultNmk;
  std::string PrevNmk;
  uint8_t HpavSecureChoice = 0;  // 1: the key was made with the ENCRYPT buttons or radio
  int16_t PowerlineCheck = 0;
  std::vector<std::string> DakErrors;
  uint8_t HpavMode = 0;
  std::atomic<bool> ServiceMode{false};
  std::atomic<bool> EndRequested{false};
  std::string InterfaceErrorText;
  // The set-up lines the device answered as refused, each with its answer (secrets cut), for
  // the result page.
  std::vector<std::string> RefusedSetupLines;
  std::string DeviceWanMac;
  bool UpdateFirmwareChosen = false;
  // The user chose on the update page to keep the firmware the device runs: no update, and no
  // reset before one, follows however old the firmware is.
  bool UpdateFirmwareKept = false;
  // The firmware to update to: the version before the newest of the current model (the firmware
  // check and the device choice pick it).
  std::string UpdateFirmware;
  bool SkipLineDiag = false;
  std::string PfaDiagTable;
  uint8_t SipPppState = 0;
  // What the SIP adapter's last set-up gave the adapter of the network (a lease, or the PC's
  // gateway and DNS servers and which the PC lacked), as its result pages say it; empty until a
  // set-up wrote the account.
  std::string SipAdapterNetworkNote;
  uint8_t AdslDiagState = 0;
  std::string R5301VlIp, R5301VlMac;
  // Created by the VoIP steps' start-up hook (see VoipSipFactory).
  std::shared_ptr<TVOGSIP> VoipSip;
  T8021X Wan8021xLogin;
  uint8_t IptvConnector = 0;
  uint8_t SipCodecChoice = 0;
  uint8_t BridgeMode = 0;
  // The mode the gateway itself last reported (1: bridge), whatever the mode page chose since.
  uint8_t GatewayBridgeShown = 0;
  // The Internet line of this run took the gateway out of bridge mode.
  bool GatewayLeftBridge = false;
  std::string PleaseWaitText;
  int32_t MenuChoice = 1;
  bool FinalMenu = false;
  // The lines of the menu page built last; the next menu page frees their controls.
  std::shared_ptr<TMenuLines> MenuLines;
  std::string DakEntry;
  bool WlanStatusOpen = false;
  bool HpavStatusOpen = false;
  bool SipStatusOpen = true;
  bool DialRulesSet = true;
  bool NoStartPage = false;
  bool InternetOk = true;
  std::string UnsupportedDeviceIp;
  uint8_t SipDiagFlag = 0;  // 1: the SIP set-up used STUN, for the SIP diagnosis
  // What the VoIP gateway reported last, for the pages that follow: its WAN state in its own
  // words ("WAN state: login refused"; empty when its reply showed none, or it did not answer)
  // and that state's number in the model's list (STATUS_0 ... STATUS_6; -1 for none, or for a
  // state line the list does not know), the LAN address its LAN moved to because the WAN took its
  // subnet (empty: no move), and its SIP line's registration state ("Register status: Register
  // OK"; empty: none read).
  std::string GatewayWanState;
  int GatewayWanStateNumber = -1;
  std::string GatewayLanMovedTo;
  std::string SipRegState;
  bool WlanModeN = true;
  bool FaxMode = false;
  std::string RouteGateEntry;
  bool RouteCheckFailed = false;  // the last check of the edited route failed (the page says why)
  std::string RouteAddressEntry;  // the route address exactly as typed, before masking
  std::vector<std::string> PowerlineDaks;  // the device keys of the user's adapters
  int32_t PasswordPageCount = 0;           // shows of the device password page since the last reset
  uint8_t MacSource = 0;
  std::string SipDefaultDomain;

  // The VoIP steps set this before the state is built, so that the
  // constructor can create VoipSip without the engine knowing the class.
  static std::function<std::shared_ptr<TVOGSIP>()> VoipSipFactory;
};

// The one wizard state of the running program (none until the main window creates it).
extern TSetup* Setup;
