#pragma once
// The PC's side of the provider's routes (TSA_UTIL): each route added on the PC through the
// device, with where it lasts kept for the result page.

#include <functional>
#include <string>
#include <vector>

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

namespace vpnroutes {

inline constexpr int kPcRouteMetric = 1;

// Adds the route on the PC through the device's address and keeps its result in
// VpnPcRouteResults(), logged; a route service that gives no account of where the route lasts
// says only whether it failed.
void AddPcRoute(const RouteLine& route, const std::string& deviceAddress,
                const std::function<PcCalls::AddRoute>& addRoute,
                const std::function<void(const std::string&)>& log);

// The program and its arguments as one line of the log (an empty argument as "").
std::string CommandLine(const std::vector<std::string>& words);

}  // namespace vpnroutes
