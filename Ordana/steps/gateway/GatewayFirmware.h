#pragma once
// The gateway's firmware update from the PC: which of the PC's addresses the gateway fetches
// from, where the image lies, and the console line that tells the gateway to fetch it.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/PcAdapters.h"

namespace gatewayfirmware {

// The check of the firmware the gateway runs: 0 it needs none (or the model is unknown), 1 it
// needs the update, 2 the firmware is not in the model's list.
enum class Check { Current = 0, Outdated = 1, Unlisted = 2 };

// The update is started when the firmware is outdated or the user chose it, and the program
// folder holds firmware.
bool UpdateWanted(Check check, bool chosen, bool foldersPresent);

// The first address of the PC's adapters (in order, further addresses included) that lies in the
// gateway's network by the adapter address's own mask; empty when none does or the gateway's
// address is no dotted address.
std::string PcAddressInNetwork(const std::vector<PcAdapter>& adapters,
                               const std::string& gatewayAddress);

// The local name of a firmware file line of PROSHIVKA.INI ("local->device"): the part before
// "->" (the whole line without one), without blanks at its ends.
std::string LocalFileName(const std::string& fileLine);

// The path the gateway asks the PC for: the program folder (ending in "/") and the file name
// with "/" for each "\".
std::string ServedPath(const std::string& programDir, const std::string& fileName);

// The line that has the gateway fetch its image: "update ftp -user U -password P -ip A -file
// "PATH"". Throws CommandValueError when a value cannot go into it: a control code anywhere, a
// double quote in the path, a blank or a double quote in the user or the password, an address
// that is no dotted address.
std::string UpdateFtpLine(const std::string& user, const std::string& password,
                          const std::string& pcAddress, const std::string& path);

}  // namespace gatewayfirmware
