#pragma once
// What the diagnostic and channel-login steps share: the dial channel, device command texts, the
// two ways of reaching the console (blocking session and the session over Kestrum) with their
// retries, the console idle time and the Internet check from the PC.

#include <functional>
#include <string>

class IStepWaits;
class TOvTel;
class TPVC;
class TSetup;
class TTelnet3R;
struct TTelnetParams;

namespace diag {

// Position (from 0) of the first channel of the channel list whose encapsulation is PPPoE or
// PPPoA; -1 when there is none.
int DialChannelIndex();
const TPVC* DialChannel();
// "PVC_" and the position counted from 1.
std::string DialChannelName(int index);

// The console text of a (section, key) pair of the current model; empty when missing.
std::string DeviceCommand(const std::string& section, const std::string& key);
std::string ExitCommand();
// The text before the first "<" (a command whose placeholder the caller fills itself).
std::string CutAtPlaceholder(const std::string& command);
std::string Lower(std::string text);
bool Contains(const std::string& text, const std::string& part);

// The current device's telnet parameters with the given time-out; throws without a device.
TTelnetParams DeviceParams(const TSetup& state, int timeOut);
// Connect; when that fails "sys atsh"; when that fails too, close and connect once more.
bool BlockingConnect(TTelnet3R& session, const TTelnetParams& params,
                     const std::string& exitCommand);
// Sends every "$"-separated line of a device command and joins the replies; false when one failed.
bool SendLines(TTelnet3R& session, const std::string& command, std::string& reply, int timeOut);

// The session's host, password and message pump set from the current device, two attempts; on
// success "sys atsh"; while the result is not 0, up to three more connects 5 s apart. Returns the
// last result (0 connected). waitBeforeConnect is waited before each first connect.
int ConsoleConnect(TOvTel& session, const TSetup& state, IStepWaits& waits,
                   const std::string& exitCommand, int waitBeforeConnect = 0);

// Sets how long the device's console may stay idle (six minutes in the device's own unit) over
// the session over Kestrum; the wizard goes on whatever happens.
void SetConsoleIdleTimeout(const TSetup& state, IStepWaits& waits);

// Whether the Internet answers from the PC by name. The wizard's check; tests may replace it.
std::function<bool()>& InternetByName();

// A dotted IPv4 address other than 0.0.0.0.
bool IsUsableAddress(const std::string& text);

}  // namespace diag
