/*
 * Declares CDSE, a COM object reached through IDSE dispatch that also offers one event connection
 * point for DIID__IDSEEvents. Its search options sit in plain fields with fixed defaults, set
 * through the put_ methods. Found nodes are kept as CNetNode records in two independent cursors,
 * nodes_ and storageNodes_. Network work goes through the PcNetwork held by reference in network_,
 * which the second constructor lets a caller supply.
 */
#pragma once
#include "Platform/net/Ipv4Address.h"
#include "Libraries/Pelix/server/PelixInterfaces.h"

#include "Platform/com/ComObject.h"
#include "Platform/com/ConnectionPoint.h"
#include "Platform/com/Dispatch.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pelix::search {
// A forward declaration is enough here because the engine appears only by reference, in
// ConfigureSearch.
class DeviceSearch;
}

namespace pelix::core {
// Declared only, since CDSE holds it solely by reference.
class PcNetwork;
}  // namespace pelix::core

namespace pelix::server {

// One found network node as the cursors hand it out.
struct CNetNode {
  std::string ip;
  std::string mac;
  std::string ifaceGuid;
  // Only the ADS_NAS_ node calls have an out-argument that can carry this field; the
  // three-argument ADS_ node calls have none.
  std::string comment;
};

// The device search object: the settings and runs of the device and storage-device searches with
// their cursors, port checks, ping, the PPP check, connection switching and the rollback.
class CDSE final : public platform::com::ComObject<
                       CDSE, platform::com::DispatchImpl<CDSE, IDSE>,
                       platform::com::SingleConnectionPointContainer<DIID__IDSEEvents>> {
 public:
  CDSE();
  // Over another network layer than the PC's own (tests).
  explicit CDSE(core::PcNetwork& network);

  // Static, so the table can be asked for without an instance, as CIface does with its own.
  static std::span<const platform::com::DispatchEntry> DispatchTable();

  HRESULT TriggerProgress() noexcept override;
  HRESULT ADS_Execute() noexcept override;
  HRESULT get_ADS_AutoMode(VARIANT_BOOL* pVal) noexcept override;
  HRESULT put_ADS_AutoMode(VARIANT_BOOL newVal) noexcept override;
  HRESULT ADS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept override;
  HRESULT ADS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept override;
  HRESULT get_ADS_EOF_Node(VARIANT_BOOL* pVal) noexcept override;
  HRESULT ADS_Rollback(VARIANT_BOOL fullRollback) noexcept override;
  HRESULT get_ADS_DefaultOnly(VARIANT_BOOL* pVal) noexcept override;
  HRESULT put_ADS_DefaultOnly(VARIANT_BOOL newVal) noexcept override;
  HRESULT get_ADS_DiscoverDHCP(VARIANT_BOOL* pVal) noexcept override;
  HRESULT put_ADS_DiscoverDHCP(VARIANT_BOOL newVal) noexcept override;
  HRESULT ADS_ClearAddressesList() noexcept override;
  HRESULT ADS_AddDefaultAddress(BSTR ip, BSTR mask) noexcept override;
  HRESULT ADS_Execute2(uint32_t* pRes) noexcept override;
  HRESULT get_ADS_TimeOutPortScan(uint32_t* pVal) noexcept override;
  HRESULT put_ADS_TimeOutPortScan(uint32_t newVal) noexcept override;
  HRESULT get_ADS_SleepInDeviceSearchAuto(uint32_t* pVal) noexcept override;
  HRESULT put_ADS_SleepInDeviceSearchAuto(uint32_t newVal) noexcept override;
  HRESULT get_ADS_SleepAfterScanBeforeFilter(uint32_t* pVal) noexcept override;
  HRESULT put_ADS_SleepAfterScanBeforeFilter(uint32_t newVal) noexcept override;
  HRESULT get_ADS_TimeOutSnifferArp(uint32_t* pVal) noexcept override;
  HRESULT put_ADS_TimeOutSnifferArp(uint32_t newVal) noexcept override;
  HRESULT get_ADS_TimeOutSnifferDhcpDiscover(uint32_t* pVal) noexcept override;
  HRESULT put_ADS_TimeOutSnifferDhcpDiscover(uint32_t newVal) noexcept override;
  HRESULT get_ADS_WriteLog(VARIANT_BOOL* pVal) noexcept override;
  HRESULT put_ADS_WriteLog(VARIANT_BOOL newVal) noexcept override;
  HRESULT get_ADS_FilterOrvek(VARIANT_BOOL* pVal) noexcept override;
  HRESULT put_ADS_FilterOrvek(VARIANT_BOOL newVal) noexcept override;
  // portFilter_ and allAdaptersOn_ have setters in this interface but no getters, so a client can
  // set them and never read them back.
  HRESULT put_ADS_PortFilter(VARIANT_BOOL newVal) noexcept override;
  HRESULT ADS_CheckPort(BSTR ip, uint32_t port, uint32_t timeout,
                        VARIANT_BOOL* status) noexcept override;
  HRESULT ADS_CheckMacOrvek(BSTR mac, VARIANT_BOOL* check_res) noexcept override;
  HRESULT put_ADS_AllAdaptersOn(VARIANT_BOOL newVal) noexcept override;
  HRESULT LIB_CheckPPP(uint32_t* res) noexcept override;
  HRESULT ADS_ExecuteSearchNAS() noexcept override;
  HRESULT ADS_NAS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface, BSTR* comment) noexcept override;
  HRESULT ADS_NAS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface, BSTR* comment) noexcept override;
  HRESULT get_ADS_NAS_EOF_Node(VARIANT_BOOL* pVal) noexcept override;
  // Takes the same fullRollback flag as ADS_Rollback and adds an out flag for the caller.
  HRESULT ADS_RollbackRes(VARIANT_BOOL fullRollback, VARIANT_BOOL* bResult) noexcept override;
  HRESULT LIB_Ping(BSTR address, uint32_t timeout, VARIANT_BOOL* ping_result) noexcept override;
  HRESULT LIB_DisableEnableConnection(BSTR pnpDeviceId, VARIANT_BOOL isEnable) noexcept override;

  // Returned by const reference, so the caller sees later changes to the list and must not use it
  // after this object is gone.
  const std::vector<std::pair<platform::net::Ipv4Address, platform::net::Ipv4Address>>&
  FixedAddresses() const {
    return fixedAddresses_;
  }

 private:
  // A node cursor: First on an empty list stands at the end at once; Next copies nothing once it
  // reaches the end.
  struct NodeCursor {
    std::vector<CNetNode> nodes;
    size_t position = 0;
    // Being const, it cannot move position; stepping the cursor is left to the caller.
    bool CopyCurrent(BSTR* ip, BSTR* mac, BSTR* iface, BSTR* comment) const;
  };

  void ConfigureSearch(search::DeviceSearch& engine);

  // A reference member, so it can never be rebound to another network and copy assignment of CDSE
  // is unavailable.
  core::PcNetwork& network_;
  // Defaults until a put_ call changes them: defaultOnly_ on, the other six flags off, the
  // port-scan timeout 0 and the four other timing values 1000.
  bool autoMode_ = false;
  bool allAdaptersOn_ = false;
  bool defaultOnly_ = true;
  bool discoverDhcp_ = false;
  bool filterOrvek_ = false;
  bool portFilter_ = false;
  bool writeLog_ = false;
  uint32_t timeOutPortScan_ = 0;
  uint32_t sleepInDeviceSearchAuto_ = 1000;
  uint32_t timeOutSnifferArp_ = 1000;
  uint32_t timeOutSnifferDhcpDiscover_ = 1000;
  uint32_t sleepAfterScanBeforeFilter_ = 1000;
  std::vector<std::pair<platform::net::Ipv4Address, platform::net::Ipv4Address>> fixedAddresses_;
  // Two separate cursors, so walking or refilling one leaves the other's list and position
  // untouched.
  NodeCursor nodes_;
  NodeCursor storageNodes_;
};

}  // namespace pelix::server
