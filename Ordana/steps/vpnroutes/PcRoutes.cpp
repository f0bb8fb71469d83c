/*
 * Adds one provider route on the PC through the device and keeps its result for the result page.
 * When the route service records a result itself, that one is logged; otherwise a result is built
 * from the returned error text. CommandLine joins a program's words for the log.
 */
#include "Ordana/steps/vpnroutes/PcRoutes.h"

#include "Ordana/engine/PcRouteResult.h"

namespace vpnroutes {

void AddPcRoute(const RouteLine& route, const std::string& deviceAddress,
                const std::function<PcCalls::AddRoute>& addRoute,
                const std::function<void(const std::string&)>& log) {
  // An out-of-range prefix logs an empty mask.
  log("PC route: " + route.network + " MASK " + NetmaskOfPrefix(route.prefixLength).value_or("") +
      " " + deviceAddress + " METRIC " + std::to_string(kPcRouteMetric));
  const std::size_t known = VpnPcRouteResults().size();
  const std::string error =
      addRoute(route.network, route.prefixLength, deviceAddress, kPcRouteMetric);
  // A growing list means the service recorded its own result, so none is added here.
  if (VpnPcRouteResults().size() > known) {
    log(PcRouteLogLine(VpnPcRouteResults().back()));
    return;
  }
  PcRouteResult said;
  said.route = route.network + "/" + std::to_string(route.prefixLength);
  said.gateway = deviceAddress;
  said.kept = error.empty() ? PcRouteResult::Kept::UntilRestart : PcRouteResult::Kept::NotAdded;
  said.error = error;
  VpnPcRouteResults().push_back(said);
  log(PcRouteLogLine(said));
}

std::string CommandLine(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : " ") + (word.empty() ? std::string("\"\"") : word);
  return text;
}

}  // namespace vpnroutes
