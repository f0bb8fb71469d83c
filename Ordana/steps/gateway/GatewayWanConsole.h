#pragma once
// The lists the gateway's WAN set-up sends around its script, each by its own rule: every route
// slot cleared first, the routes the gateway lists already, the provider's gateway read from the
// route list once the WAN is made dynamic, the script itself and the services' access after it.
// Session-free: the step hands in its sending of lines and the model's commands, so a test sends
// and reads the same over a table.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/console/LineSender.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace gatewaywan {

// What the lists need of the step.
struct WanConsole {
  // Sends the lines by the policy over the step's session.
  std::function<consolelines::SentLines(const std::vector<consolelines::Line>& lines,
                                        const consolelines::SendPolicy& policy)>
      send;
  // The model's command (section, key); none when the model lacks it.
  wan::CommandLookup command;
  // Commands the model lacks, as "SECTION/KEY", for the step's log of commands left out.
  std::function<void(const std::vector<std::string>& commands)> missing;
  std::function<void(const std::string& text)> log;
};

// Each line's time-out: a slot's clear, a WAN line and the route list, the WAN's save, a line of
// the script, of the access lines.
inline constexpr int kClearLineMs = 5000;
inline constexpr int kWanLineMs = 15000;
inline constexpr int kWanSaveMs = 30000;
inline constexpr int kScriptLineMs = 30000;
inline constexpr int kAccessLineMs = 10000;
// Waited before a reconnect of the script.
inline constexpr int kReconnectWaitMs = 3000;

// How the route slots' clear ended: the gateway stopped answering (a silent gateway ends the list
// after a few lines), or it answered every line, or some line was left out or unanswered.
enum class Cleared { Unanswered, Partly, All };

// Clears every route slot (ClearSlotLines); a command the model lacks is logged and its lines
// left out.
Cleared ClearRouteSlots(const WanConsole& console);

// The gateway's route list (STROUTE/GATE), read before its slots are cleared; empty where the
// model lacks it or the gateway left it unanswered.
std::string RouteList(const WanConsole& console);

// Whether the gateway lists the static routes already (STROUTE/GATE, more than five br0/enet1
// entries); logged when it does.
bool RoutesListed(const WanConsole& console);

// Makes the WAN dynamic (WAN/LOAD, DYNAMIC, SAVE) and reads the provider's gateway from the
// route list that follows (STROUTE/GATE, ParseRouteGate), logged. None, with nothing sent, when
// the model lacks the list; none when the gateway stopped answering or its list shows no gateway.
std::optional<std::string> ProviderGate(const WanConsole& console);

// Sends the script's lines, each sent again once and then once more after a reconnect; false when
// a reconnect failed or the gateway stopped answering.
bool SendScript(const WanConsole& console, const std::vector<std::string>& lines);

// The services' access and the NetBIOS filter (AccessLines), whatever the gateway answers.
void SendAccess(const WanConsole& console);

}  // namespace gatewaywan
