#pragma once
// The console plans of a router that joins a Wi-Fi network: as a client whose Internet comes over
// that network (the uplink's link), or as a gateway that adds its own network to it. Making a plan
// touches nothing; a set-up renders it through the model's commands (wan::RenderWanPlan), every
// value tried on its line before the router is touched.

#include "Ordana/steps/shared/WanPlan.h"

class TSetup;
class TWLAN;

namespace joinplans {

// The network's name, then its security line with the key; a security the router has no line
// for (wifisummary::SecurityLineKey) sends none.
void AddNetworkLines(wan::WanPlan& plan, const TWLAN& network);

// Throws CommandValueError unless the network's key fits the model's key lines (the shared key
// rule, wifikeys::JoinKeyLines): a set-up calls it as it builds its lines.
void CheckNetworkKey(const TWLAN& network, const wan::CommandLookup& lookup);

// The uplink's link: the client operation mode, the band, the network, the clone line (the
// router's own WAN MAC, WithFactoryClone) and, for a static WAN address, that address.
wan::WanPlan LinkPlan(const TSetup& state, const TWLAN& network);

// The gateway into the network: the model's operation mode line, the network, its channel and
// the gateway switched on.
wan::WanPlan GatePlan(const TWLAN& network);

// The model's commands, the clone command (WAN_CLONE/WAN_CLONE) taking the router back to its own
// WAN MAC (wifisummary::kFactoryCloneMac after it).
wan::CommandLookup WithFactoryClone(wan::CommandLookup lookup);

}  // namespace joinplans
