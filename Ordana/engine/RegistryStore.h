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
                             platform::win::Registry& registry = platform::win::DefaultRegistry());
// False, arguments unchanged, when the key is missing. A missing or damaged
// time reads as 0.
bool RegReadR5300TMVAddress(std::string& ip, std::string& mac, double& time,
                            platform::win::Registry& registry = platform::win::DefaultRegistry());

void RegWriteR5301VLAddress(const std::string& ip, const std::string& mac,
                            platform::win::Registry& registry = platform::win::DefaultRegistry());
bool RegReadR5301VLAddress(std::string& ip, std::string& mac,
                           platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegDeleteR5301VLAddress(platform::win::Registry& registry = platform::win::DefaultRegistry());

// The model identified for a MAC address; the MAC is stored in lower case.
void RegWriteDeviceListEntry(const std::string& mac, const std::string& model,
                             platform::win::Registry& registry = platform::win::DefaultRegistry());
// Model unchanged when the key is missing; empty when the MAC has no entry.
void RegReadDeviceListEntry(const std::string& mac, std::string& model,
                            platform::win::Registry& registry = platform::win::DefaultRegistry());

// Powerline adapters (lower case), their device access keys (upper case, in
// the text codec), protection and network key, under VRX718S\HPAV.
void RegWritePowerlineMacs(const std::vector<std::string>& macs,
                           platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegReadPowerlineMacs(std::vector<std::string>& macs,
                          platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePowerlineDaks(const std::vector<std::string>& keys,
                           platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePowerlineDakRecords(
    const std::vector<std::unique_ptr<TDAK>>& keys,
    platform::win::Registry& registry = platform::win::DefaultRegistry());
// A value that cannot be read or decoded is skipped.
void RegReadPowerlineDaks(std::vector<std::string>& keys,
                          platform::win::Registry& registry = platform::win::DefaultRegistry());
bool RegReadPowerlineEncrypt(platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePowerlineEncrypt(bool value,
                              platform::win::Registry& registry = platform::win::DefaultRegistry());
// defaultNmk (the wizard state's DefaultNmk setting) when no key is stored. A stored key
// that is not a string or not in the codec raises RegistryError or ConversionError.
void RegReadPowerlineNmk(std::string& nmk, const std::string& defaultNmk,
                         platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePowerlineNmk(const std::string& nmk,
                          platform::win::Registry& registry = platform::win::DefaultRegistry());

// The IPTV port of a model (IptvConnector of the wizard state): 0 when none is stored.
uint8_t RegReadPortMapping(const std::string& model,
                           platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePortMapping(const std::string& model, uint8_t iptvConnector,
                         platform::win::Registry& registry = platform::win::DefaultRegistry());
// The same for the current device of the wizard state, on its IptvConnector;
// nothing happens without a current device.
void RegReadPortMapping(platform::win::Registry& registry = platform::win::DefaultRegistry());
void RegWritePortMapping(platform::win::Registry& registry = platform::win::DefaultRegistry());

// The dial-rule codes DIAL_RULES_P8 and DIAL_RULES_P of the chosen SIP provider.
void RegWriteSipProviderCodes(const std::string& p8, const std::string& p,
                              platform::win::Registry& registry = platform::win::DefaultRegistry());
// Both unchanged unless both values exist.
void RegReadSipProviderCodes(std::string& p8, std::string& p,
                             platform::win::Registry& registry = platform::win::DefaultRegistry());

// The program files folder the system records; empty when it records none.
std::string GetProgramFilesDir(
    platform::win::Registry& registry = platform::win::DefaultRegistry());
