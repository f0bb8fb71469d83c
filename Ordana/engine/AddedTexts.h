#pragma once
// Texts the wizard shows beyond the language keys every scenario file carries: notes and captions
// of its own checks. A scenario file may hold them (the sample does, in both languages); one
// that does not is no error: each text has a built-in Russian and English form, and its lookup
// never shows the missing-text message.

#include <QString>

#include <span>
#include <string>

struct AddedText {
  const char* key;
  const char* russian;  // UTF-8
  const char* english;  // UTF-8
};

namespace addedtexts {

extern const AddedText kShowPassword;           // check box of the password pages
extern const AddedText kLoginPasswordBadChar;   // a login or password the console cannot take
extern const AddedText kDiagArchiveNote;        // what the diagnostic archive holds
extern const AddedText kDiagArchiveNoteNoWifi;  // the same for a model without Wi-Fi
extern const AddedText kDiagPathMissing;
extern const AddedText kDiagPathNotFolder;
extern const AddedText kDiagPathNotWritable;
extern const AddedText kWlanWepWarning;
extern const AddedText kWlanNoNetworks;  // the network list when the survey found none
// A Wi-Fi key the rule refuses: what a WPA key ("%1" the characters) and a WEP key ("%1" its
// lengths, "%2" the characters, "%3" the hexadecimal form or nothing) may be.
extern const AddedText kWlanKeyRefusedWpa;
extern const AddedText kWlanKeyRefusedWep;
extern const AddedText kWlanKeyCharacters;       // without a blank
extern const AddedText kWlanKeyCharactersBlank;  // with blanks between the characters
extern const AddedText kWlanKeyWepHex;           // "%1" the numbers of digits
extern const AddedText kWlanKeyLengthsOr;        // "%1 or %2"
// The VPN server page back from the set-up: the server it held was refused.
extern const AddedText kVpnServerRefused;
// The contract's MAC: a typed character that is no hexadecimal digit; a group address; zeros.
extern const AddedText kMacHexDigitsOnly;
extern const AddedText kMacGroupAddress;
extern const AddedText kMacZeroAddress;
// Above the list of set-up commands the device refused: what the list means.
extern const AddedText kRefusedSetupLines;
extern const AddedText kModemPasswordBadChar;
// A new device password with a character other than a Latin letter or a digit.
extern const AddedText kDevicePasswordLatinOnly;
extern const AddedText kLoginPasswordNoLogin;  // the login page with no user name
extern const AddedText kDiagPathEmpty;         // the archive page with no folder
extern const AddedText kDiagFileNameNone;      // no diagnostic archive made yet
extern const AddedText kWlanFileNone;          // the Wi-Fi set-up wrote no settings file
extern const AddedText kTitleVersion;          // the title bar's word before the version
extern const AddedText
    kTitleSetup;  // the title bar's word for a set-up  // a device password the console cannot take
// Why the route page refuses a route ("%1" the address, "%2" the mask).
extern const AddedText kRouteRepeated;
extern const AddedText kRouteNotNetwork;
extern const AddedText kRouteBadMask;
extern const AddedText kRouteRefused;
// What the WAN set-up did with the DMZ: switched on for the PC ("%1" its address), left as it
// was (the user did not ask for it), or not written (the device has no command for it, or the
// PC has no address toward it).
extern const AddedText kWanDmzOn;
extern const AddedText kWanDmzLeft;
extern const AddedText kWanDmzNotWritten;
// The result pages' static routes when the set-up wrote none: left as they were, or cleared with
// none written in their place; and the NAT: switched on by the set-up (the log names the model's
// line) or left as it was.
extern const AddedText kWanRoutesNone;
// The result page's routes when the set-up removed the router's own: those removed, and where it
// wrote none, that it wrote none.
extern const AddedText kWanRoutesRemovedList;
extern const AddedText kWanRoutesNoneWritten;
// The ADSL result page's note of the fixed WAN address written into the channels.
extern const AddedText kWanFixedWritten;
extern const AddedText kWanRoutesRemoved;
extern const AddedText kWanNatOn;
extern const AddedText kWanNatLeft;
// The IPTV result page: the ports given to the receiver ("%1" their names), or none.
extern const AddedText kIptvPortsSet;
extern const AddedText kIptvPortsNone;
// Beside a WAN value of the result page whose line the device left unanswered.
extern const AddedText kWanValueUnconfirmed;
extern const AddedText kWanMaskWrong;  // the fixed WAN address page after a failed check
// The Ethernet routers' address page going forward with the address, mask or gateway left empty.
extern const AddedText kWanAddressIncomplete;
// The address pages with an address that is no host of its network (loopback, multicast, the
// network's own or broadcast address), or a gateway outside it (wan::StaticWanFaultOf).
extern const AddedText kWanAddressNotHost;
extern const AddedText kWanGateOutside;
// The short report for support: its save dialog's title; an archive that could not be written
// ("%1" the file, "%2" why); a log that could not be copied ("%1" from, "%2" to, "%3" why).
extern const AddedText kReportSaveTitle;
extern const AddedText kReportNotWritten;
extern const AddedText kReportLogNotCopied;
// The contract MAC form: its caption and its note.
extern const AddedText kMacFormCaption;
extern const AddedText kMacFormNote;

// The password result page when the device restarted to take its new password.
extern const AddedText kRestartedForPassword;

// The Wi-Fi result page when the settings text file the user asked for was not written ("%1"
// the folder): the folder is missing, or it takes no file.
extern const AddedText kWlanFileNoFolder;
extern const AddedText kWlanFileNotWritten;

// Stopping a running action: the button on the progress panel; the question asked while the
// device is being written, with its answers; the note while the write finishes; what the
// stopped action left on the device.
extern const AddedText kStopButton;
extern const AddedText kStopBack;
extern const AddedText kStopQuestion;
extern const AddedText kStopYes;
extern const AddedText kStopNo;
extern const AddedText kStopWaiting;
extern const AddedText kStoppedUnchanged;
extern const AddedText kStoppedPartWritten;
// A firmware image going to the device: the question a stop asks meanwhile, and what the device
// holds once the transfer and its restart are over, as it reports it when asked again ("%1" the
// version named: the one it runs, or the image it did not confirm; where two are named, "%1" the
// image sent and "%2" the version the device runs).
extern const AddedText kFirmwareStopQuestion;
extern const AddedText kStoppedFirmwareTaken;
extern const AddedText kStoppedFirmwareUnconfirmed;
extern const AddedText kStoppedFirmwareRefused;
extern const AddedText kStoppedResetFirmwareTaken;
extern const AddedText kStoppedResetFirmwareRefused;
extern const AddedText kStoppedResetFirmwareUnconfirmed;
extern const AddedText kStoppedGatewayFirmwareTaken;
// The gateway came back on another version than the image ("%1" the image, "%2" what it runs).
extern const AddedText kStoppedGatewayFirmwareRefused;
// No byte of the image "%1" reached the device (no FTP login, no file, no answer): it runs "%2",
// the firmware it had.
extern const AddedText kStoppedFirmwareNotSent;
// The failed update's page: the image "%1" was not sent at all; or the device "%1" did not take
// the files sent.
extern const AddedText kFirmwareNotSent;
extern const AddedText kFirmwareFilesNotTaken;
// The web update's page: the device was reset to factory for the upload ("%1" the address it is
// reached at now), or its settings were not reset.
extern const AddedText kFirmwareResetForUpdate;
extern const AddedText kFirmwareNotResetForUpdate;
// The firmware a page names while a transfer of "%1" is unconfirmed: the version is unknown.
extern const AddedText kFirmwareUnconfirmed;
// The Internet result page after a firmware update on the way ("%1" the version before, "%2"
// the version now).
extern const AddedText kFirmwareUpdatedFromTo;

// A stop of a whole chain: the way back's caption where it leads to the menu; the question asked
// while the device restarts after a reset or a mode switch; the note while a firmware transfer or
// a restart finishes; the lead of the last words.
extern const AddedText kStopMenu;
extern const AddedText kRestartStopQuestion;
extern const AddedText kStopWaitingFirmware;
extern const AddedText kStopWaitingRestart;
extern const AddedText kStoppedLead;
// The clauses of a chain's last words (ChainLastWords): what it did to the device, in the user's
// terms. A reset and the password it left, by the device named.
extern const AddedText kChainDeviceReset;
extern const AddedText kChainRouterReset;
extern const AddedText kChainGatewayReset;
extern const AddedText kChainAdapterReset;
extern const AddedText kChainDevicePassword;
extern const AddedText kChainRouterPassword;
extern const AddedText kChainGatewayPassword;
extern const AddedText kChainAdapterPassword;
// The gateway's mode switch.
extern const AddedText kChainGatewayRouterMode;
extern const AddedText kChainGatewayBridgeMode;
// A write, by what it wrote: written whole and not checked, checked, written in part, not written
// (the Wi-Fi uplink's "%1" its network's name).
extern const AddedText kChainSettingsWritten;
extern const AddedText kChainSettingsPart;
extern const AddedText kChainSettingsNone;
extern const AddedText kChainInternetWritten;
extern const AddedText kChainInternetChecked;
extern const AddedText kChainInternetPart;
extern const AddedText kChainInternetNone;
extern const AddedText kChainSipWritten;
extern const AddedText kChainSipChecked;
extern const AddedText kChainSipPart;
extern const AddedText kChainSipNone;
extern const AddedText kChainUplinkWritten;
extern const AddedText kChainUplinkChecked;
extern const AddedText kChainUplinkPart;
extern const AddedText kChainUplinkNone;
// A named write checked, the check finding it not working.
extern const AddedText kChainInternetFailed;
extern const AddedText kChainSipFailed;
extern const AddedText kChainUplinkFailed;
// What the device now holds after a chain's act, in the user's terms (ChainRecord::Holds).
extern const AddedText kChainLanMoved;           // "%1" the new LAN address
extern const AddedText kChainPasswordChanged;    // the login password
extern const AddedText kChainPasswordRestarted;  // the login password, and the device restarts
extern const AddedText kChainNodeOnDemand;       // the trace's connection dialling on demand
extern const AddedText kChainRoutesRemoved;      // "%1" the router's own routes, named
extern const AddedText kChainDeviceRestarted;    // restarted by the chain
// The gateway switched to bridge or router mode, restarting, "%1" the address it answers at then.
extern const AddedText kChainGatewayBridgeModeAt;
extern const AddedText kChainGatewayRouterModeAt;
// The SALVANTO switched from its 4G mode to the Ethernet router mode.
extern const AddedText kChainEthernetRouterMode;
// The router's Wi-Fi set up as a wireless bridge, or in another role (an access point, an uplink,
// a gateway), the router restarting at "%1".
extern const AddedText kChainWirelessBridgeAt;
extern const AddedText kChainWifiRoleAt;
extern const AddedText kChainRadioOnForSurvey;    // the radio left on after the survey
extern const AddedText kChainPowerlineOn;         // the router's powerline part switched on
extern const AddedText kChainPowerlineOff;        // ... switched off
extern const AddedText kChainPowerlineRestarted;  // ... switched off and on again
extern const AddedText kChainPowerlinePassword;   // a new powerline network password
// A page before a chain's write: what the chain has written already ("%1" its words).
extern const AddedText kChainSoFar;

// The dial-code database could not be read ("%1" the file, "%2" why); the grey note of the
// access-code page.
extern const AddedText kDialCodesUnreadable;
extern const AddedText kAccessCodesNote;
// The SIP operator page and the SIP account pages: captions and notes named after their
// controls, and the operator page's note when providersip.xml cannot be read ("%1" why).
extern const AddedText kSipProviderCaption;
extern const AddedText kSipWebCaption;
extern const AddedText kSipEmailCaption;
extern const AddedText kSipPhoneCaption;
// The SIP error pages' closing sentence: "%1" the operator's phones and web site, those it has.
extern const AddedText kSipHelpDesk;
extern const AddedText kSipRegDataLink;
extern const AddedText kSipRegDataNote;
extern const AddedText kSipProvidersUnread;
extern const AddedText kSipNumberCaption;
extern const AddedText kSipLoginCaption;
extern const AddedText kSipPasswordCaption;
extern const AddedText kSipAccountNote;
extern const AddedText kSipLogin2Caption;
extern const AddedText kSipPassword2Caption;
extern const AddedText kSipAccount2Note;
extern const AddedText kSipDomainCaption;
// The gateway's fax page: its two notes and its check box.
extern const AddedText kFaxNote1;
extern const AddedText kFaxNote2;
extern const AddedText kFaxBox;
// The gateway's codec page: the two orders and what each means.
extern const AddedText kCodecG729;
extern const AddedText kCodecG729Note;
extern const AddedText kCodecG711;
extern const AddedText kCodecG711Note;
// The gateway's mode page: bridge or router and what each means.
extern const AddedText kGatewayBridge;
extern const AddedText kGatewayBridgeNote;
extern const AddedText kGatewayRouter;
extern const AddedText kGatewayRouterNote;
// The mode page's line on the mode the gateway reported and the restart the other one takes; the
// result pages' line once the Internet line took the gateway out of bridge mode.
extern const AddedText kGatewayNowBridge;
extern const AddedText kGatewayNowRouter;
extern const AddedText kGatewayLeftBridge;
// The gateway's LAN subnet could not be moved out of the WAN's.
extern const AddedText kNoFreeSubnet;
// The gateway's page after its Internet set-up: the WAN state it reported (%1), or none; the
// address its LAN moved to (%1). The SIP result page: the registration state it reported, or none.
extern const AddedText kGatewayWanReported;
extern const AddedText kGatewayWanNotReported;
extern const AddedText kGatewayLanMoved;
extern const AddedText kSipRegReported;
extern const AddedText kSipRegNotReported;
// The browser did not open the device's web interface (%1 its address).
extern const AddedText kWebNotOpened;
// The powerline adapter page of routers with a HomePlug AV part: the protection state, the
// adapters found (or the note that none were) and the two ways to set the network up. The
// explanation names the default network password in place of %1.
extern const AddedText kHpavProtected;
extern const AddedText kHpavUnprotected;
extern const AddedText kHpavUnprotectedNote;
extern const AddedText kHpavNoneFound;
extern const AddedText kHpavNoneFoundNote;
extern const AddedText kHpavFound;
extern const AddedText kHpavMacColumn;
extern const AddedText kHpavByWizard;
extern const AddedText kHpavByButtons;

// Every one of them.
// An account value the device's line cannot carry: "%1" the field's caption, "%2" which
// character (one of the three below; kCharSign's "%1" the character itself).
extern const AddedText kAccountCharRefused;
// A server of the account pages that is neither a host's address nor its name ("%1" the field).
extern const AddedText kServerNotHost;
extern const AddedText kCharBlank;
extern const AddedText kCharControl;
extern const AddedText kCharSign;
// A password that holds letters outside the Latin alphabet: the keyboard layout may be wrong.
extern const AddedText kPasswordNonLatin;
// The login page with no password where the connection needs one.
extern const AddedText kLoginPasswordNoPassword;
// Beside a password and its confirmation when the two are the same.
extern const AddedText kPasswordsMatch;
// The type column of the file dialogs' list: a folder, a file without and with a suffix ("%1").
extern const AddedText kFileListFolder;
extern const AddedText kFileListFile;
extern const AddedText kFileListFileOf;

// The gateway's "not connected yet" page: the WAN state it reported, in the user's words (a state
// the wizard does not know is quoted by kGatewayWanReported, then kGatewayWanUnknown), and the
// step to take.
extern const AddedText kGatewayWanIdle;
extern const AddedText kGatewayWanNoServer;
extern const AddedText kGatewayWanLoginRefused;
extern const AddedText kGatewayWanNoAnswer;
extern const AddedText kGatewayWanConnecting;
extern const AddedText kGatewayWanSameSubnet;
extern const AddedText kGatewayWanUnknown;
extern const AddedText kGatewayWanAdviceWait;
extern const AddedText kGatewayWanAdviceLogin;
extern const AddedText kGatewayWanAdviceProvider;
extern const AddedText kGatewayWanAdviceAddress;
// A static route the device holds of its own, named with its gateway so it can be written down and
// added again: "%1" the network and mask, "%2" the gateway.
extern const AddedText kDeviceRouteVia;
// A row of the device's route list the wizard cannot read, named as listed ("%1" the row).
extern const AddedText kDeviceRouteUnread;
// The fixed address pages of the ADSL channels: an address that goes out with its mask alone left
// incomplete; a bridged channel's PC address that is no host of its network.
extern const AddedText kWanAddressMaskIncomplete;
extern const AddedText kPcAddressNotHost;
// An account page that waits for a value the set-up cannot go without ("%1" the field's caption).
extern const AddedText kAccountValueMissing;
// An address edit's number that makes no address: one outside its field's range ("%1" the number
// as typed, "%2" and "%3" the range), or one left empty ("%1" its place, 1 to 4).
extern const AddedText kAddressNumberRange;
extern const AddedText kAddressNumberEmpty;
// The address check of the uplink and hand-set WAN pages: a DNS server given that is no address.
extern const AddedText kWanDnsNotAddress;
// A fixed WAN address inside the router's own LAN network ("%1" that network, as "address/prefix").
extern const AddedText kWanAddressInLan;
// The powerline key form with a character no device key holds ("%1" the character).
extern const AddedText kDakLettersOnly;

std::span<const AddedText* const> All();

}  // namespace addedtexts

// The built-in form for the language: English for "ENGLISH" (any case), Russian for any other.
QString BuiltInText(const AddedText& text, const std::string& language);
// The same for the language the wizard runs in now.
QString BuiltInText(const AddedText& text);
