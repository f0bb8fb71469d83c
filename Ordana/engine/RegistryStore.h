#pragma once
// What the wizard remembers between runs, under SOFTWARE\OrvekRoutelynxParams
// of HKEY_LOCAL_MACHINE: addresses of two device models, the model of every
// identified MAC address, the powerline network, the IPTV port per model and
// the SIP dial-rule codes.
//
// Readers open their key read-only, so they work without the rights to write.
// Writers create a missing key; without the rights they raise
// platform::RegistryError ("Failed to set data for '<name>'").
// Every function works on the process's registry unless given another.

#include "Platform/win/Registry.h"

#include <cstdint>
#include <string>
#include <vector>

class TDAK;

// The HomePlug AV standard's default network password: an open powerline network.
inline constexpr const char* kHomePlugAvDefaultNmk = "HomePlugAV";

inline constexpr const char* kParamsKey = "SOFTWARE\\OrvekRoutelynxParams";

void RegWriteR5300TMVAddress(const std::string& ip, const std::string& mac, double time,
                             platform::Registry& registry = platform::DefaultRegistry());
// False, arguments unchanged, when the key is missing. A missing or damaged
// time reads as 0.
bool RegReadR5300TMVAddress(std::string& ip, std::string& mac, double& time,
                            platform::Registry& registry = platform::DefaultRegistry());

void RegWriteR5301VLAddress(const std::string& ip, const std::string& mac,
                            platform::Registry& registry = platform::DefaultRegistry());
bool RegReadR5301VLAddress(std::string& ip, std::string& mac,
                           platform::Registry& registry = platform::DefaultRegistry());
void RegDeleteR5301VLAddress(platform::Registry& registry = platform::DefaultRegistry());

// The model identified for a MAC address; the MAC is stored in lower case.
void RegWriteDeviceListEntry(const std::string& mac, const std::string& model,
                             platform::Registry& registry = platform::DefaultRegistry());
// Model unchanged when the key is missing; empty when the MAC has no entry.
void RegReadDeviceListEntry(const std::string& mac, std::string& model,
                            platform::Registry& registry = platform::DefaultRegistry());

// Powerline adapters (lower case), their device access keys (upper case, in
// the text codec), protection and network key, under VRX718S\HPAV.
void RegWritePowerlineMacs(const std::vector<std::string>& macs,
                           platform::Registry& registry = platform::DefaultRegistry());
void RegReadPowerlineMacs(std::vector<std::string>& macs,
                          platform::Registry& registry = platform::DefaultRegistry());
void RegWritePowerlineDaks(const std::vector<std::string>& keys,
                           platform::Registry& registry = platform::DefaultRegistry());
void RegWritePowerlineDakRecords(const std::vector<std::unique_ptr<TDAK>>& keys,
                                 platform::Registry& registry = platform::DefaultRegistry());
// A value that cannot be read or decoded is skipped.
void RegReadPowerlineDaks(std::vector<std::string>& keys,
                          platform::Registry& registry = platform::DefaultRegistry());
bool RegReadPowerlineEncrypt(platform::Registry& registry = platform::DefaultRegistry());
void RegWritePowerlineEncrypt(bool value, platform::Registry& registry = platform::DefaultRegistry());
// defaultNmk (the wizard state's DefaultNmk setting) when no key is stored. A stored key
// that is not a string or not in the codec raises RegistryError or ConversionError.
void RegReadPowerlineNmk(std::string& nmk, const std::string& defaultNmk,
                         platform::Registry& registry = platform::DefaultRegistry());
void RegWritePowerlineNmk(const std::string& nmk, platform::Registry& registry = platform::DefaultRegistry());

// The IPTV port of a model (IptvConnector of the wizard state): 0 when none is stored.
uint8_t RegReadPortMapping(const std::string& model, platform::Registry& registry = platform::DefaultRegistry());
void RegWritePortMapping(const std::string& model, uint8_t iptvConnector,
                         platform::Registry& registry = platform::DefaultRegistry());
// The same for the current device of the wizard state, on its IptvConnector;
// nothing happens without a current device.
void RegReadPortMapping(platform::Registry& registry = platform::DefaultRegistry());
void RegWritePortMapping(platform::Registry& registry = platform::DefaultRegistry());

// The dial-rule codes DIAL_RULES_P8 and DIAL_RULES_P of the chosen SIP provider.
void RegWriteSipProviderCodes(const std::string& p8, const std::string& p,
                              platform::Registry& registry = platform::DefaultRegistry());
// Both unchanged unless both values exist.
void RegReadSipProviderCodes(std::string& p8, std::string& p,
                             platform::Registry& registry = platform::DefaultRegistry());

// The program files folder the system records; empty when it records none.
std::string GetProgramFilesDir(platform::Registry& registry = platform::DefaultRegistry());
