#pragma once
// What the diagnostic and channel-login steps share: the dial channel, device command texts, the
// two ways of reaching the console (blocking session and the session over Kestrum) with their
// retries, the console idle time and the Internet check from the PC.

#include <memory>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleScope.h"

class IStepWaits;
class TPVC;
class TSetup;
struct DeviceContext;

namespace diag {

// Position (from 0) of the first channel of the channel list whose encapsulation is PPPoE or
// PPPoA; -1 when there is none.
int DialChannelIndex(const DeviceContext& devices);
const TPVC* DialChannel(const DeviceContext& devices);
// "PVC_" and the position counted from 1.
std::string DialChannelName(int index);
// Whether the channel is routed (its mode "Routing", in any case), and whether any channel of the
// list is.
bool IsRoutedChannel(const TPVC& channel);
bool AnyRoutedChannel(const std::vector<std::unique_ptr<TPVC>>& channels);

// The console text of a (section, key) pair of the current model; empty when missing.
std::string DeviceCommand(const DeviceContext& devices, const std::string& section,
                          const std::string& key);
std::string ExitCommand(const DeviceContext& devices);
// The model's diagnostic query of a channel (DIAG/key) with the channel's position (from 0) after
// it, as the polls of the channel state and of the WAN address ask it.
std::string ChannelCommand(const DeviceContext& devices, const std::string& key, int channel);
// The text before the first "<" (a command whose placeholder the caller fills itself).
std::string CutAtPlaceholder(const std::string& command);
bool Contains(const std::string& text, const std::string& part);

// How the diagnostic steps reach the blocking session: connect; when that fails "sys atsh"; when
// that fails too, close and connect once more.
ConnectPolicy BlockingPolicy(const std::string& exitCommand);
// Sends every "$"-separated line of a device command and joins the replies; false when one failed.
bool SendLines(BlockingConsole& session, const std::string& command, std::string& reply,
               int timeOut);

// How the diagnostic steps reach the console over Kestrum, pumping events: two attempts; on
// success "sys atsh"; while that fails, up to three more connects 5 s apart.
// waitBeforeConnect is waited before the first connect.
ConnectPolicy ConsolePolicy(const std::string& exitCommand, int waitBeforeConnect = 0);

// Sets how long the device's console may stay idle (six minutes in the device's own unit) over
// the session over Kestrum; the wizard goes on whatever happens (a context without the session
// or the model database is logged as the reason).
void SetConsoleIdleTimeout(const DeviceContext& devices, const TSetup& state, IStepWaits& waits,
                           const ConsoleSent& sent);

// A dotted IPv4 address other than 0.0.0.0, the first word of the text (a comma after it is
// the listing's, not the address's).
bool IsUsableAddress(const std::string& text);

// The ADSL2+ modulation's name as the device's modulation reply spells it ("adsl2plus" or
// "adsl2+"); empty when the reply names neither.
std::string Adsl2Name(const std::string& reply);

}  // namespace diag
