/*
 * Declares CIface, a COM object reached through IIface dispatch with no event connection point. It
 * holds just two owned pointers, a SearchHost and an InterfaceInventory built over it. All cursor
 * and setting state therefore lives in the inventory, and each IIface method in CIface.cpp only
 * converts arguments and forwards.
 */
#pragma once
#include "Libraries/Pelix/server/PelixInterfaces.h"

#include "Platform/com/ComObject.h"
#include "Platform/com/Dispatch.h"

#include <memory>
#include <span>

namespace pelix::search {
// Forward declarations suffice because the class only holds unique_ptrs to these and defines its
// destructor in CIface.cpp.
class InterfaceInventory;
class SearchHost;
}  // namespace pelix::search

namespace pelix::server {

// The interface inventory object: the PC's interfaces, their addresses and DNS servers as
// cursors, the scan of one interface, and the services on the current interface.
class CIface final
    : public platform::com::ComObject<CIface, platform::com::DispatchImpl<CIface, IIface>> {
 public:
  CIface();
  // Declared here and defaulted in CIface.cpp, where both pointed-to types are complete.
  ~CIface();
  // Returns the fixed dispatch table, ids 1 to 53, defined in CIface.cpp.
  static std::span<const platform::com::DispatchEntry> DispatchTable();

  HRESULT IFACE_First() noexcept override;
  HRESULT IFACE_Next() noexcept override;
  HRESULT get_IFACE_EOF(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_IFACE_DHCP_Enabled(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_IFACE_Description(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_DHCP_Server(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_OperStatus(uint32_t* pVal) noexcept override;
  HRESULT get_IFACE_MediaSubType(uint32_t* pVal) noexcept override;
  HRESULT get_IFACE_InterfaceID(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_MAC(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_Name(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_PnPDeviceID(BSTR* pVal) noexcept override;
  HRESULT ADDRESS_First() noexcept override;
  HRESULT ADDRESS_Next() noexcept override;
  HRESULT get_ADDRESS_EOF(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_ADDRESS_IP(BSTR* pVal) noexcept override;
  HRESULT get_ADDRESS_Mask(BSTR* pVal) noexcept override;
  HRESULT NET_Init() noexcept override;
  HRESULT NET_ClearAddresses() noexcept override;
  HRESULT NET_AddAddressDefault(BSTR ip, BSTR mask) noexcept override;
  HRESULT NET_AddAddressesDHCP() noexcept override;
  HRESULT NET_AddAddressesHost() noexcept override;
  HRESULT put_NET_FilterOrvek(VARIANT_BOOL newVal) noexcept override;
  HRESULT put_NET_SleepInDeviceSearchAuto(uint32_t newVal) noexcept override;
  HRESULT put_NET_SleepAfterScanBeforeFilter(uint32_t newVal) noexcept override;
  HRESULT put_NET_TimeOutSnifferArp(uint32_t newVal) noexcept override;
  HRESULT put_NET_TimeOutSnifferDhcpDiscover(uint32_t newVal) noexcept override;
  HRESULT put_NET_TimeOutPortScan(uint32_t newVal) noexcept override;
  HRESULT NET_Scan() noexcept override;
  HRESULT NET_First() noexcept override;
  HRESULT NET_Next() noexcept override;
  HRESULT get_NET_EOF(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_NET_IP(BSTR* pVal) noexcept override;
  HRESULT get_NET_MASK(BSTR* pVal) noexcept override;
  HRESULT NET_NODE_First() noexcept override;
  HRESULT NET_NODE_Next() noexcept override;
  HRESULT get_NET_NODE_EOF(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_NET_TYPE(uint32_t* pVal) noexcept override;
  HRESULT get_NET_NODE_IP(BSTR* pVal) noexcept override;
  HRESULT get_NET_NODE_MAC(BSTR* pVal) noexcept override;
  // Like every VARIANT_BOOL setter here, any nonzero value counts as true.
  HRESULT put_NET_CheckTelnetPort(VARIANT_BOOL newVal) noexcept override;
  HRESULT get_NET_NODE_Vendor(BSTR* pVal) noexcept override;
  HRESULT NET_FUNC_CheckPort(BSTR pIP, uint32_t pPort, uint32_t pTimeOut,
                             VARIANT_BOOL* pOpend) noexcept override;
  HRESULT get_IFACE_GATE(BSTR* pVal) noexcept override;
  HRESULT get_IFACE_MASK(BSTR* pVal) noexcept override;
  HRESULT IFACE_GetUnusedIP(BSTR subnet, BSTR subnetmask, uint32_t startLastOktet,
                            BSTR* ip) noexcept override;
  HRESULT get_IFACE_CheckServerDHCP(VARIANT_BOOL* pVal) noexcept override;
  HRESULT IFACE_DNS_First() noexcept override;
  HRESULT IFACE_DNS_Next() noexcept override;
  HRESULT get_IFACE_DNS_EOF(VARIANT_BOOL* pVal) noexcept override;
  HRESULT get_IFACE_DNS(BSTR* pVal) noexcept override;
  // res is cleared before any work and new_ip is written whenever the body completes, so callers
  // must check res before using new_ip.
  HRESULT IFACE_R5300TMV_SetDhcpOn_GetNewIP(BSTR mac, BSTR ip, BSTR login, BSTR password,
                                            uint32_t time_out, BSTR* new_ip,
                                            VARIANT_BOOL* res) noexcept override;
  HRESULT IFACE_AddIP(BSTR ip, BSTR mask) noexcept override;

 private:
  // Must stay declared before inventory_: members are built in this order and inventory_ is
  // constructed from *host_, and they are destroyed in reverse, so the host outlives the
  // inventory.
  std::unique_ptr<search::SearchHost> host_;
  // Owns every cursor and setting the IIface methods read or change.
  std::unique_ptr<search::InterfaceInventory> inventory_;
};

}  // namespace pelix::server
