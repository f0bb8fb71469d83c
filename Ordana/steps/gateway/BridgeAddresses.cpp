/*
 * Prepares the PC's side of the gateway's address moves. It adds extra addresses to the PC's
 * adapter, picks a free management address for the gateway, keeps the bridge's address in the
 * registry and scans for the gateway by MAC. Most functions open their own AdapterInterface from
 * the adapter id, while AddPcAddressBeside works on one the caller already holds. Failures are
 * logged through the callback instead of thrown, so only the returned string, bool or optional
 * tells the caller the outcome.
 */
#include "Ordana/steps/gateway/BridgeAddresses.h"

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
#include "Platform/net/Ipv4Address.h"

namespace gatewaybridge {

namespace {

bool Dotted(const PelixResult<std::string>& address) {
  if (!address) return false;
  const auto parsed = platform::net::Ipv4Address::Parse(address.Value);
  return parsed && !parsed->IsZero();
}

}  // namespace

const AddedText kPcOutsideNewSubnet{
    "VOG_PC_OUTSIDE_SUBNET",
    "Шлюз перешел на адрес %1, но компьютеру с постоянным IP-адресом не удалось получить адрес в "
    "этой подсети. Задайте компьютеру адрес из этой подсети или включите на нем автоматическое "
    "получение адреса.",
    "The gateway moved to %1, but this computer has a fixed IP address and could not get an "
    "address in that subnet. Give the computer an address in that subnet or let it obtain one "
    "automatically."};

std::string PrepareManagementIp(const std::string& adapterId,
                                const std::function<void(const std::string&)>& log) {
  sipadapter::AdapterInterface adapter(adapterId, log);
  // Without the adapter, nothing is added and the gateway is offered the network's first address,
  // 192.168.5.1.
  if (!adapter.Found()) return kManagementAddressStart;
  PelixIface& iface = adapter.Iface();
  const PelixResult<std::string> pc =
      iface.IFACE_GetUnusedIP(kPcAddressStart, kManagementMask, kPcHostStart);
  // A failure to add the PC's own address is only logged, and the gateway's address is still
  // searched and returned.
  if (Dotted(pc)) {
    if (const PelixDone added = iface.IFACE_AddIP(pc.Value, kManagementMask); !added)
      log("The PC's address " + pc.Value + " cannot be added: " + added.Error);
  } else {
    log("No free address for the PC in the management network");
  }
  const PelixResult<std::string> managed =
      iface.IFACE_GetUnusedIP(kManagementAddressStart, kManagementMask, kManagementHostStart);
  return Dotted(managed) ? managed.Value : kManagementAddressStart;
}

bool AddPcAddressBeside(sipadapter::AdapterInterface& adapter, const std::string& gateway,
                        const std::function<void(const std::string&)>& log) {
  constexpr const char* kLanMask = "255.255.255.0";
  const std::string prefix = gateway.substr(0, gateway.rfind('.') + 1);
  PelixIface& iface = adapter.Iface();
  const PelixResult<std::string> free =
      iface.IFACE_GetUnusedIP(prefix + std::to_string(kPcHostStart), kLanMask, kPcHostStart);
  // A free address outside the gateway's prefix is refused just like no answer, so the PC only
  // ever joins the gateway's /24.
  if (!Dotted(free) || !free.Value.starts_with(prefix)) {
    log("No free address for the PC in the gateway's subnet " + prefix + "0");
    return false;
  }
  if (const PelixDone added = iface.IFACE_AddIP(free.Value, kLanMask); !added) {
    log("The PC's address " + free.Value + " cannot be added: " + added.Error);
    return false;
  }
  log("The PC's fixed address stays; it is given " + free.Value + " in the gateway's subnet");
  return true;
}

void RememberBridge(platform::win::Registry& registry, const std::string& address,
                    const std::string& wanMac, const std::function<void(const std::string&)>& log) {
  // A std::exception from the registry is logged and swallowed, so the step goes on without the
  // remembered address.
  try {
    RegWriteR5301VLAddress(address, wanMac, registry);
  } catch (const std::exception& e) {
    log(std::string("The bridge's address cannot be remembered: ") + e.what());
  }
}

std::optional<sipadapter::FoundDevice> ScanForGateway(
    const std::string& adapterId, const std::string& lanMac, const std::string& wanMac,
    const std::function<void(const std::string&)>& log) {
  sipadapter::AdapterInterface adapter(adapterId, log);
  // Both MACs are passed, so the gateway is matched by either its LAN or its WAN address.
  return sipadapter::ScanForDevice(adapter, {lanMac, wanMac}, log);
}

}  // namespace gatewaybridge
