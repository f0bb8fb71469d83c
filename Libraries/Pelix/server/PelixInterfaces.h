/*
 * Declares the GUIDs under which the Pelix type library, application, three creatable classes and
 * four interfaces are registered, and the three pure-virtual structs a client calls through. The
 * order of the virtual members fixes each vtable slot after IDispatch's, so a member can be
 * appended but not moved or inserted without breaking compiled clients. Each struct names its own
 * IID in a static member and its parent in a Base alias. The trailing numbers count up in
 * declaration order, and a get_/put_ pair shares one.
 */
#pragma once
// The interfaces of the Pelix server as its clients call them: identifiers and vtables of IDSE
// (with the event interface _IDSEEvents), IIface and IAdap. Every member returns S_OK unless the
// call itself cannot be made, and reports through its out-parameters.

#include "Platform/com/Bstr.h"
#include "Platform/com/ComInterfaces.h"

#include <cstdint>

namespace pelix {
using platform::com::BSTR;
using platform::com::HRESULT;
using platform::com::VARIANT_BOOL;
using std::uint32_t;
}  // namespace pelix

namespace pelix::server {

// Type library id, handed with its description text to the server description in PelixServer.cpp.
inline constexpr platform::com::GUID LIBID_PelixLib = {
    0xd3ed38c8, 0xefe1, 0x400e, {0x94, 0xc4, 0x14, 0x1c, 0xa6, 0x6e, 0x41, 0x64}};
// Application id, which kServer carries next to the server's name.
inline constexpr platform::com::GUID APPID_Pelix = {
    0x78b75b13, 0x4efb, 0x4751, {0x87, 0x34, 0xec, 0x71, 0x5d, 0x83, 0x40, 0x6a}};
// Class ids, one per creatable class; kClasses pairs each with its name and factory, so a new
// class needs an id here and an entry there.
inline constexpr platform::com::CLSID CLSID_Adap = {
    0x5588cd48, 0xfa99, 0x4ef2, {0x8f, 0xc6, 0xe0, 0x03, 0xb7, 0xd3, 0xbb, 0xbc}};
inline constexpr platform::com::CLSID CLSID_Iface = {
    0xf99ad42c, 0x955e, 0x4852, {0x9d, 0x59, 0x38, 0xd6, 0xde, 0x36, 0x2a, 0xeb}};
inline constexpr platform::com::CLSID CLSID_DSE = {
    0x73857a6f, 0x188a, 0x40f7, {0x91, 0xb2, 0xe4, 0x03, 0xd1, 0x72, 0x65, 0x50}};
// Interface ids: each is both the iid member of its struct below and an entry of kInterfaces.
inline constexpr platform::com::IID IID_IAdap = {
    0xc306ea66, 0xa62d, 0x4ef7, {0xae, 0x01, 0xd8, 0xf3, 0x7f, 0xff, 0x3f, 0x58}};
inline constexpr platform::com::IID IID_IIface = {
    0x1fd51527, 0xbd45, 0x422b, {0xaf, 0x9f, 0x51, 0xf4, 0x76, 0xef, 0x81, 0x23}};
inline constexpr platform::com::IID IID_IDSE = {
    0xf42bb117, 0x9c8c, 0x4e84, {0x8f, 0xa8, 0x2f, 0xc1, 0x8c, 0x6c, 0x07, 0xa4}};
// Id of the event interface, which has no struct here: its one event is reached through IDispatch
// by DISPID_Progress alone.
inline constexpr platform::com::IID DIID__IDSEEvents = {
    0x42c7beb9, 0xa3f8, 0x4168, {0xba, 0x03, 0xe0, 0xcd, 0xf3, 0x92, 0x40, 0xe8}};

// _IDSEEvents: Progress, DISPID 1, no arguments.
inline constexpr platform::com::DISPID DISPID_Progress = 1;

// The device search object. Besides flag and number properties, it hands back results through two
// cursors of the same shape: ADS_FirstNode/ADS_NextNode with get_ADS_EOF_Node, and the NAS trio,
// which adds a comment text. Each call fills its BSTR out-parameters with strings that the caller
// then owns and frees.
struct IDSE : platform::com::IDispatch {
  using Base = platform::com::IDispatch;
  // A reference to the IID constant above, so code templated on the interface type reaches its id
  // without another argument or copy.
  static constexpr const platform::com::IID& iid = IID_IDSE;
  virtual HRESULT TriggerProgress() noexcept = 0;                     // 1
  virtual HRESULT ADS_Execute() noexcept = 0;                         // 2
  // Flags travel as VARIANT_BOOL, where true is VARIANT_TRUE with the value -1, so a client
  // comparing with 1 misreads it; PutFlag in ServerValues.h writes only the two constants.
  virtual HRESULT get_ADS_AutoMode(VARIANT_BOOL* pVal) noexcept = 0;  // 3
  virtual HRESULT put_ADS_AutoMode(VARIANT_BOOL newVal) noexcept = 0;
  // Three texts per node, each a new BSTR; the caller takes ownership of each one it receives and
  // frees it.
  virtual HRESULT ADS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept = 0;  // 4
  virtual HRESULT ADS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept = 0;   // 5
  virtual HRESULT get_ADS_EOF_Node(VARIANT_BOOL* pVal) noexcept = 0;             // 6
  // Takes the same argument as ADS_RollbackRes, which also reports the outcome in bResult; this
  // one gives the caller no outcome.
  virtual HRESULT ADS_Rollback(VARIANT_BOOL fullRollback) noexcept = 0;          // 7
  virtual HRESULT get_ADS_DefaultOnly(VARIANT_BOOL* pVal) noexcept = 0;          // 8
  virtual HRESULT put_ADS_DefaultOnly(VARIANT_BOOL newVal) noexcept = 0;
  virtual HRESULT get_ADS_DiscoverDHCP(VARIANT_BOOL* pVal) noexcept = 0;  // 9
  virtual HRESULT put_ADS_DiscoverDHCP(VARIANT_BOOL newVal) noexcept = 0;
  virtual HRESULT ADS_ClearAddressesList() noexcept = 0;                   // 0xa
  virtual HRESULT ADS_AddDefaultAddress(BSTR ip, BSTR mask) noexcept = 0;  // 0xb
  virtual HRESULT ADS_Execute2(uint32_t* pRes) noexcept = 0;               // 0xc
  // Time and sleep settings are plain 32-bit counts; the interface itself fixes no unit.
  virtual HRESULT get_ADS_TimeOutPortScan(uint32_t* pVal) noexcept = 0;    // 0xd
  virtual HRESULT put_ADS_TimeOutPortScan(uint32_t newVal) noexcept = 0;
  virtual HRESULT get_ADS_SleepInDeviceSearchAuto(uint32_t* pVal) noexcept = 0;  // 0xe
  virtual HRESULT put_ADS_SleepInDeviceSearchAuto(uint32_t newVal) noexcept = 0;
  virtual HRESULT get_ADS_SleepAfterScanBeforeFilter(uint32_t* pVal) noexcept = 0;  // 0xf
  virtual HRESULT put_ADS_SleepAfterScanBeforeFilter(uint32_t newVal) noexcept = 0;
  virtual HRESULT get_ADS_TimeOutSnifferArp(uint32_t* pVal) noexcept = 0;  // 0x10
  virtual HRESULT put_ADS_TimeOutSnifferArp(uint32_t newVal) noexcept = 0;
  virtual HRESULT get_ADS_TimeOutSnifferDhcpDiscover(uint32_t* pVal) noexcept = 0;  // 0x11
  virtual HRESULT put_ADS_TimeOutSnifferDhcpDiscover(uint32_t newVal) noexcept = 0;
  virtual HRESULT get_ADS_WriteLog(VARIANT_BOOL* pVal) noexcept = 0;  // 0x12
  virtual HRESULT put_ADS_WriteLog(VARIANT_BOOL newVal) noexcept = 0;
  virtual HRESULT get_ADS_FilterOrvek(VARIANT_BOOL* pVal) noexcept = 0;  // 0x13
  virtual HRESULT put_ADS_FilterOrvek(VARIANT_BOOL newVal) noexcept = 0;
  // Write-only, like put_ADS_AllAdaptersOn: no getter exists, so a client must keep its own copy
  // of what it set.
  virtual HRESULT put_ADS_PortFilter(VARIANT_BOOL newVal) noexcept = 0;  // 0x14
  // The answer comes back in status as a VARIANT_BOOL, as with NET_FUNC_CheckPort, which takes the
  // same four arguments.
  virtual HRESULT ADS_CheckPort(BSTR ip, uint32_t port, uint32_t timeout,
                                VARIANT_BOOL* status) noexcept = 0;                   // 0x15
  virtual HRESULT ADS_CheckMacOrvek(BSTR mac, VARIANT_BOOL* check_res) noexcept = 0;  // 0x16
  virtual HRESULT put_ADS_AllAdaptersOn(VARIANT_BOOL newVal) noexcept = 0;            // 0x17
  virtual HRESULT LIB_CheckPPP(uint32_t* res) noexcept = 0;                           // 0x18
  virtual HRESULT ADS_ExecuteSearchNAS() noexcept = 0;                                // 0x19
  virtual HRESULT ADS_NAS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface,
                                    BSTR* comment) noexcept = 0;  // 0x1a
  virtual HRESULT ADS_NAS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface,
                                   BSTR* comment) noexcept = 0;           // 0x1b
  virtual HRESULT get_ADS_NAS_EOF_Node(VARIANT_BOOL* pVal) noexcept = 0;  // 0x1c
  virtual HRESULT ADS_RollbackRes(VARIANT_BOOL fullRollback,
                                  VARIANT_BOOL* bResult) noexcept = 0;  // 0x1d
  virtual HRESULT LIB_Ping(BSTR address, uint32_t timeout,
                           VARIANT_BOOL* ping_result) noexcept = 0;  // 0x1e
  // One call for both directions, chosen by isEnable.
  virtual HRESULT LIB_DisableEnableConnection(BSTR pnpDeviceId,
                                              VARIANT_BOOL isEnable) noexcept = 0;  // 0x1f

 protected:
  // Protected so a client cannot delete the object through this pointer; its lifetime is left to
  // Release.
  ~IDSE() = default;
};

// The interface inventory. Its members come in cursor groups (IFACE, ADDRESS, IFACE_DNS, NET,
// NET_NODE), each a First, a Next and an EOF getter beside getters that take no index. What a
// getter reads is therefore fixed by the last First or Next of its group.
struct IIface : platform::com::IDispatch {
  using Base = platform::com::IDispatch;
  static constexpr const platform::com::IID& iid = IID_IIface;
  virtual HRESULT IFACE_First() noexcept = 0;                                        // 1
  virtual HRESULT IFACE_Next() noexcept = 0;                                         // 2
  virtual HRESULT get_IFACE_EOF(VARIANT_BOOL* pVal) noexcept = 0;                    // 3
  virtual HRESULT get_IFACE_DHCP_Enabled(VARIANT_BOOL* pVal) noexcept = 0;           // 4
  virtual HRESULT get_IFACE_Description(BSTR* pVal) noexcept = 0;                    // 5
  virtual HRESULT get_IFACE_DHCP_Server(BSTR* pVal) noexcept = 0;                    // 6
  virtual HRESULT get_IFACE_OperStatus(uint32_t* pVal) noexcept = 0;                 // 7
  virtual HRESULT get_IFACE_MediaSubType(uint32_t* pVal) noexcept = 0;               // 8
  virtual HRESULT get_IFACE_InterfaceID(BSTR* pVal) noexcept = 0;                    // 9
  virtual HRESULT get_IFACE_MAC(BSTR* pVal) noexcept = 0;                            // 10
  virtual HRESULT get_IFACE_Name(BSTR* pVal) noexcept = 0;                           // 11
  virtual HRESULT get_IFACE_PnPDeviceID(BSTR* pVal) noexcept = 0;                    // 12
  virtual HRESULT ADDRESS_First() noexcept = 0;                                      // 13
  virtual HRESULT ADDRESS_Next() noexcept = 0;                                       // 14
  virtual HRESULT get_ADDRESS_EOF(VARIANT_BOOL* pVal) noexcept = 0;                  // 15
  virtual HRESULT get_ADDRESS_IP(BSTR* pVal) noexcept = 0;                           // 16
  virtual HRESULT get_ADDRESS_Mask(BSTR* pVal) noexcept = 0;                         // 17
  virtual HRESULT NET_Init() noexcept = 0;                                           // 18
  virtual HRESULT NET_ClearAddresses() noexcept = 0;                                 // 19
  virtual HRESULT NET_AddAddressDefault(BSTR ip, BSTR mask) noexcept = 0;            // 20
  virtual HRESULT NET_AddAddressesDHCP() noexcept = 0;                               // 21
  virtual HRESULT NET_AddAddressesHost() noexcept = 0;                               // 22
  // Settings written only, under NET_ names matching IDSE's ADS_ properties; nothing here reads
  // them back.
  virtual HRESULT put_NET_FilterOrvek(VARIANT_BOOL newVal) noexcept = 0;             // 23
  virtual HRESULT put_NET_SleepInDeviceSearchAuto(uint32_t newVal) noexcept = 0;     // 24
  virtual HRESULT put_NET_SleepAfterScanBeforeFilter(uint32_t newVal) noexcept = 0;  // 25
  virtual HRESULT put_NET_TimeOutSnifferArp(uint32_t newVal) noexcept = 0;           // 26
  virtual HRESULT put_NET_TimeOutSnifferDhcpDiscover(uint32_t newVal) noexcept = 0;  // 27
  virtual HRESULT put_NET_TimeOutPortScan(uint32_t newVal) noexcept = 0;             // 28
  virtual HRESULT NET_Scan() noexcept = 0;                                           // 29
  virtual HRESULT NET_First() noexcept = 0;                                          // 30
  virtual HRESULT NET_Next() noexcept = 0;                                           // 31
  virtual HRESULT get_NET_EOF(VARIANT_BOOL* pVal) noexcept = 0;                      // 32
  virtual HRESULT get_NET_IP(BSTR* pVal) noexcept = 0;                               // 33
  virtual HRESULT get_NET_MASK(BSTR* pVal) noexcept = 0;                             // 34
  virtual HRESULT NET_NODE_First() noexcept = 0;                                     // 35
  virtual HRESULT NET_NODE_Next() noexcept = 0;                                      // 36
  virtual HRESULT get_NET_NODE_EOF(VARIANT_BOOL* pVal) noexcept = 0;                 // 37
  virtual HRESULT get_NET_TYPE(uint32_t* pVal) noexcept = 0;                         // 38
  virtual HRESULT get_NET_NODE_IP(BSTR* pVal) noexcept = 0;                          // 39
  virtual HRESULT get_NET_NODE_MAC(BSTR* pVal) noexcept = 0;                         // 40
  virtual HRESULT put_NET_CheckTelnetPort(VARIANT_BOOL newVal) noexcept = 0;         // 41
  virtual HRESULT get_NET_NODE_Vendor(BSTR* pVal) noexcept = 0;                      // 42
  // Same shape as IDSE::ADS_CheckPort; the result is in pOpend.
  virtual HRESULT NET_FUNC_CheckPort(BSTR pIP, uint32_t pPort, uint32_t pTimeOut,
                                     VARIANT_BOOL* pOpend) noexcept = 0;  // 43
  virtual HRESULT get_IFACE_GATE(BSTR* pVal) noexcept = 0;                // 44
  virtual HRESULT get_IFACE_MASK(BSTR* pVal) noexcept = 0;                // 45
  // Takes subnet and mask as texts and a starting last octet as a number, and returns the address
  // as a new BSTR in ip.
  virtual HRESULT IFACE_GetUnusedIP(BSTR subnet, BSTR subnetmask, uint32_t startLastOktet,
                                    BSTR* ip) noexcept = 0;                    // 46
  virtual HRESULT get_IFACE_CheckServerDHCP(VARIANT_BOOL* pVal) noexcept = 0;  // 47
  virtual HRESULT IFACE_DNS_First() noexcept = 0;                              // 48
  virtual HRESULT IFACE_DNS_Next() noexcept = 0;                               // 49
  virtual HRESULT get_IFACE_DNS_EOF(VARIANT_BOOL* pVal) noexcept = 0;          // 50
  virtual HRESULT get_IFACE_DNS(BSTR* pVal) noexcept = 0;                      // 51
  // Five inputs, then new_ip, a new BSTR for the caller, and res as a VARIANT_BOOL.
  virtual HRESULT IFACE_R5300TMV_SetDhcpOn_GetNewIP(BSTR mac, BSTR ip, BSTR login, BSTR password,
                                                    uint32_t time_out, BSTR* new_ip,
                                                    VARIANT_BOOL* res) noexcept = 0;  // 52
  virtual HRESULT IFACE_AddIP(BSTR ip, BSTR mask) noexcept = 0;                       // 53

 protected:
  ~IIface() = default;
};

// The adapter list: one cursor group (ADAP_First, ADAP_Next, get_ADAP_EOF) whose getters take no
// index, beside two calls with no argument at all.
struct IAdap : platform::com::IDispatch {
  using Base = platform::com::IDispatch;
  static constexpr const platform::com::IID& iid = IID_IAdap;
  virtual HRESULT get_ADAP_Name(BSTR* pVal) noexcept = 0;              // 1
  virtual HRESULT get_ADAP_PnPDeviceID(BSTR* pVal) noexcept = 0;       // 2
  virtual HRESULT get_ADAP_DeviceDesc(BSTR* pVal) noexcept = 0;        // 3
  virtual HRESULT get_ADAP_MediaSubType(uint32_t* pVal) noexcept = 0;  // 4
  virtual HRESULT ADAP_Enable() noexcept = 0;                          // 5
  virtual HRESULT ADAP_Disable() noexcept = 0;                         // 6
  virtual HRESULT ADAP_First() noexcept = 0;                           // 7
  virtual HRESULT ADAP_Next() noexcept = 0;                            // 8
  virtual HRESULT get_ADAP_EOF(VARIANT_BOOL* pVal) noexcept = 0;       // 9

 protected:
  ~IAdap() = default;
};

}  // namespace pelix::server
