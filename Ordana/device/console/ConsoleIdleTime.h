#pragma once
// How long the current device's console may stay idle: six minutes, in the unit the device
// reports, set over the wizard's console session.

#include <functional>
#include <string>

class TOvTel;
struct DeviceContext;
class TSetup;
class TXMLDevice;

// Connects to the wizard state's current device (its address and password), asks "sys stdio" and
// sets "sys stdio 360" when the device counts in seconds, else "sys stdio 6". A failed connect or
// "sys stdio" gets one more round after 3 s. Never raises; the log tells what happened. Nothing
// happens without a current device. `wait` waits between the rounds (the wizard's cancellable
// sleep unless a step passes its own waits).
void SetConsoleIdleTimeout(TOvTel& session, const TSetup& state, TXMLDevice& database,
                           const std::function<void(int)>& wait = {});
// The same over a device context's session and model database, for a step: a part the context
// lacks is logged as the reason the idle time was not set, as any other failure is. sent hears of
// the setting before it goes out (the step's record of what it changed).
void SetConsoleIdleTimeout(const DeviceContext& devices, const TSetup& state,
                           const std::function<void(int)>& wait = {},
                           const std::function<void(const std::string& line)>& sent = {});

// The line that sets six minutes in the unit a "sys stdio" reply shows: "sys stdio 360" when the
// device counts in seconds, else "sys stdio 6".
std::string IdleTimeSetting(const std::string& stdioReply);
