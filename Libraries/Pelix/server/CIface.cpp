/*
 * Implements CIface as a thin COM layer over one InterfaceInventory. Every method runs its body
 * inside Guarded, turns BSTR inputs into strings with InputText or NarrowUtf8 under a length
 * limit, forwards to the inventory and writes results out with PutFlag, PutText or PutValue. All
 * cursor state lives in the inventory: the getters read Current(), CurrentAddress(),
 * CurrentNetwork(), CurrentNode() or CurrentDns(), so what they return depends on where the
 * matching First and Next calls left it. The dispatch table gives each IIface member a fixed id
 * and script name.
 */
#include "Libraries/Pelix/server/CIface.h"

#include "Libraries/Pelix/search/InterfaceInventory.h"
#include "Libraries/Pelix/search/COvTelnetDriver.h"
#include "Libraries/Pelix/server/ServerValues.h"
#include "Libraries/Pelix/search/SystemSearchHost.h"

namespace pelix::server {

namespace {

// Ids run from 1 to 53 without gaps, each tied to one member, and properties appear under their
// name without the get_ or put_ prefix. Dispatch clients can bind to these ids, so existing ones
// must keep their numbers and a new member takes the next free id, 54.
const platform::com::DispatchEntry kIfaceTable[] = {
    platform::com::DispatchMethod<&IIface::IFACE_First>(1, u"IFACE_First"),
    platform::com::DispatchMethod<&IIface::IFACE_Next>(2, u"IFACE_Next"),
    platform::com::DispatchGet<&IIface::get_IFACE_EOF>(3, u"IFACE_EOF"),
    platform::com::DispatchGet<&IIface::get_IFACE_DHCP_Enabled>(4, u"IFACE_DHCP_Enabled"),
    platform::com::DispatchGet<&IIface::get_IFACE_Description>(5, u"IFACE_Description"),
    platform::com::DispatchGet<&IIface::get_IFACE_DHCP_Server>(6, u"IFACE_DHCP_Server"),
    platform::com::DispatchGet<&IIface::get_IFACE_OperStatus>(7, u"IFACE_OperStatus"),
    platform::com::DispatchGet<&IIface::get_IFACE_MediaSubType>(8, u"IFACE_MediaSubType"),
    platform::com::DispatchGet<&IIface::get_IFACE_InterfaceID>(9, u"IFACE_InterfaceID"),
    platform::com::DispatchGet<&IIface::get_IFACE_MAC>(10, u"IFACE_MAC"),
    platform::com::DispatchGet<&IIface::get_IFACE_Name>(11, u"IFACE_Name"),
    platform::com::DispatchGet<&IIface::get_IFACE_PnPDeviceID>(12, u"IFACE_PnPDeviceID"),
    platform::com::DispatchMethod<&IIface::ADDRESS_First>(13, u"ADDRESS_First"),
    platform::com::DispatchMethod<&IIface::ADDRESS_Next>(14, u"ADDRESS_Next"),
    platform::com::DispatchGet<&IIface::get_ADDRESS_EOF>(15, u"ADDRESS_EOF"),
    platform::com::DispatchGet<&IIface::get_ADDRESS_IP>(16, u"ADDRESS_IP"),
    platform::com::DispatchGet<&IIface::get_ADDRESS_Mask>(17, u"ADDRESS_Mask"),
    platform::com::DispatchMethod<&IIface::NET_Init>(18, u"NET_Init"),
    platform::com::DispatchMethod<&IIface::NET_ClearAddresses>(19, u"NET_ClearAddresses"),
    platform::com::DispatchMethod<&IIface::NET_AddAddressDefault>(20, u"NET_AddAddressDefault"),
    platform::com::DispatchMethod<&IIface::NET_AddAddressesDHCP>(21, u"NET_AddAddressesDHCP"),
    platform::com::DispatchMethod<&IIface::NET_AddAddressesHost>(22, u"NET_AddAddressesHost"),
    platform::com::DispatchPut<&IIface::put_NET_FilterOrvek>(23, u"NET_FilterOrvek"),
    platform::com::DispatchPut<&IIface::put_NET_SleepInDeviceSearchAuto>(
        24, u"NET_SleepInDeviceSearchAuto"),
    platform::com::DispatchPut<&IIface::put_NET_SleepAfterScanBeforeFilter>(
        25, u"NET_SleepAfterScanBeforeFilter"),
    platform::com::DispatchPut<&IIface::put_NET_TimeOutSnifferArp>(26, u"NET_TimeOutSnifferArp"),
    platform::com::DispatchPut<&IIface::put_NET_TimeOutSnifferDhcpDiscover>(
        27, u"NET_TimeOutSnifferDhcpDiscover"),
    platform::com::DispatchPut<&IIface::put_NET_TimeOutPortScan>(28, u"NET_TimeOutPortScan"),
    platform::com::DispatchMethod<&IIface::NET_Scan>(29, u"NET_Scan"),
    platform::com::DispatchMethod<&IIface::NET_First>(30, u"NET_First"),
    platform::com::DispatchMethod<&IIface::NET_Next>(31, u"NET_Next"),
    platform::com::DispatchGet<&IIface::get_NET_EOF>(32, u"NET_EOF"),
    platform::com::DispatchGet<&IIface::get_NET_IP>(33, u"NET_IP"),
    platform::com::DispatchGet<&IIface::get_NET_MASK>(34, u"NET_MASK"),
    platform::com::DispatchMethod<&IIface::NET_NODE_First>(35, u"NET_NODE_First"),
    platform::com::DispatchMethod<&IIface::NET_NODE_Next>(36, u"NET_NODE_Next"),
    platform::com::DispatchGet<&IIface::get_NET_NODE_EOF>(37, u"NET_NODE_EOF"),
    platform::com::DispatchGet<&IIface::get_NET_TYPE>(38, u"NET_TYPE"),
    platform::com::DispatchGet<&IIface::get_NET_NODE_IP>(39, u"NET_NODE_IP"),
    platform::com::DispatchGet<&IIface::get_NET_NODE_MAC>(40, u"NET_NODE_MAC"),
    platform::com::DispatchPut<&IIface::put_NET_CheckTelnetPort>(41, u"NET_CheckTelnetPort"),
    platform::com::DispatchGet<&IIface::get_NET_NODE_Vendor>(42, u"NET_NODE_Vendor"),
    platform::com::DispatchMethod<&IIface::NET_FUNC_CheckPort>(43, u"NET_FUNC_CheckPort"),
    platform::com::DispatchGet<&IIface::get_IFACE_GATE>(44, u"IFACE_GATE"),
    platform::com::DispatchGet<&IIface::get_IFACE_MASK>(45, u"IFACE_MASK"),
    platform::com::DispatchMethod<&IIface::IFACE_GetUnusedIP>(46, u"IFACE_GetUnusedIP"),
    platform::com::DispatchGet<&IIface::get_IFACE_CheckServerDHCP>(47, u"IFACE_CheckServerDHCP"),
    platform::com::DispatchMethod<&IIface::IFACE_DNS_First>(48, u"IFACE_DNS_First"),
    platform::com::DispatchMethod<&IIface::IFACE_DNS_Next>(49, u"IFACE_DNS_Next"),
    platform::com::DispatchGet<&IIface::get_IFACE_DNS_EOF>(50, u"IFACE_DNS_EOF"),
    platform::com::DispatchGet<&IIface::get_IFACE_DNS>(51, u"IFACE_DNS"),
    platform::com::DispatchMethod<&IIface::IFACE_R5300TMV_SetDhcpOn_GetNewIP>(
        52, u"IFACE_R5300TMV_SetDhcpOn_GetNewIP"),
    platform::com::DispatchMethod<&IIface::IFACE_AddIP>(53, u"IFACE_AddIP"),
};

// Login names and passwords of a device console.
constexpr size_t kCredentialTextLimit = 255;

}  // namespace

// host_ is built first and inventory_ then receives *host_ plus the telnet driver factory. This
// works because CIface.h declares host_ before inventory_ and members are initialised in
// declaration order.
CIface::CIface()
    : host_(std::make_unique<search::SystemSearchHost>()),
      inventory_(
          std::make_unique<search::InterfaceInventory>(*host_, &search::CreateOvTelnetDriver)) {}

// Defined here, where InterfaceInventory and SearchHost are complete, because unique_ptr needs the
// full type to delete them and the header only forward-declares both. Members are destroyed in
// reverse order, so inventory_ goes before the host it was given.
CIface::~CIface() = default;

std::span<const platform::com::DispatchEntry> CIface::DispatchTable() { return kIfaceTable; }

// Interface cursor: First and Next move it inside the inventory, and the getters from
// get_IFACE_DHCP_Enabled to get_IFACE_MASK read the element it stands on through Current().
HRESULT CIface::IFACE_First() noexcept {
  return Guarded([&] { inventory_->IfaceFirst(); });
}
HRESULT CIface::IFACE_Next() noexcept {
  return Guarded([&] { inventory_->IfaceNext(); });
}
HRESULT CIface::get_IFACE_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->IfaceEof()); });
}
HRESULT CIface::get_IFACE_DHCP_Enabled(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->Current().dhcpEnabled); });
}
HRESULT CIface::get_IFACE_Description(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->Current().description); });
}
HRESULT CIface::get_IFACE_DHCP_Server(BSTR* pVal) noexcept {
  // Address fields go out as text through ToString, MAC fields through search::FormatMac.
  return Guarded([&] { PutText(pVal, inventory_->Current().dhcpServer.ToString()); });
}
HRESULT CIface::get_IFACE_OperStatus(uint32_t* pVal) noexcept {
  return Guarded([&] { PutValue(pVal, inventory_->Current().operStatus); });
}
HRESULT CIface::get_IFACE_MediaSubType(uint32_t* pVal) noexcept {
  return Guarded([&] { PutValue(pVal, inventory_->Current().mediaSubType); });
}
HRESULT CIface::get_IFACE_InterfaceID(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->Current().guid); });
}
HRESULT CIface::get_IFACE_MAC(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, search::FormatMac(inventory_->Current().mac)); });
}
HRESULT CIface::get_IFACE_Name(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->Current().name); });
}
HRESULT CIface::get_IFACE_PnPDeviceID(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->Current().pnpInstanceId); });
}
HRESULT CIface::get_IFACE_GATE(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->Current().gateway.ToString()); });
}
HRESULT CIface::get_IFACE_MASK(BSTR* pVal) noexcept {
  // Reports only the interface's first mask; the mask of each address comes from get_ADDRESS_Mask
  // instead.
  return Guarded([&] { PutText(pVal, inventory_->Current().FirstMask().ToString()); });
}

// Address cursor, kept apart from the interface cursor; get_ADDRESS_IP and get_ADDRESS_Mask read
// the entry it stands on.
HRESULT CIface::ADDRESS_First() noexcept {
  return Guarded([&] { inventory_->AddressFirst(); });
}
HRESULT CIface::ADDRESS_Next() noexcept {
  return Guarded([&] { inventory_->AddressNext(); });
}
HRESULT CIface::get_ADDRESS_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->AddressEof()); });
}
HRESULT CIface::get_ADDRESS_IP(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentAddress().address.ToString()); });
}
HRESULT CIface::get_ADDRESS_Mask(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentAddress().mask.ToString()); });
}

// These forward straight to the inventory with no checks at this layer.
HRESULT CIface::NET_Init() noexcept {
  return Guarded([&] { inventory_->NetInit(); });
}
HRESULT CIface::NET_ClearAddresses() noexcept {
  return Guarded([&] { inventory_->NetClearAddresses(); });
}
// If either string fails to convert under kAddressTextLimit, nothing is added and this method
// reports no error of its own.
HRESULT CIface::NET_AddAddressDefault(BSTR ip, BSTR mask) noexcept {
  return Guarded([&] {
    auto ipText = InputText(ip, kAddressTextLimit);
    auto maskText = InputText(mask, kAddressTextLimit);
    if (ipText && maskText) inventory_->NetAddAddressDefault(*ipText, *maskText);
  });
}
HRESULT CIface::NET_AddAddressesDHCP() noexcept {
  return Guarded([&] { inventory_->NetAddAddressesDHCP(); });
}
HRESULT CIface::NET_AddAddressesHost() noexcept {
  return Guarded([&] { inventory_->NetAddAddressesHost(); });
}
// Any nonzero VARIANT_BOOL counts as true, so both VARIANT_TRUE (-1) and 1 switch the filter on;
// only 0 switches it off.
HRESULT CIface::put_NET_FilterOrvek(VARIANT_BOOL newVal) noexcept {
  return Guarded([&] { inventory_->SetFilterOrvek(newVal != 0); });
}
// The value is stored into Timings() as given, with no range check here, so 0 and 0xFFFFFFFF are
// both accepted.
HRESULT CIface::put_NET_SleepInDeviceSearchAuto(uint32_t newVal) noexcept {
  return Guarded([&] { inventory_->Timings().sleepInDeviceSearchAuto = newVal; });
}
HRESULT CIface::put_NET_SleepAfterScanBeforeFilter(uint32_t newVal) noexcept {
  return Guarded([&] { inventory_->Timings().sleepAfterScanBeforeFilter = newVal; });
}
HRESULT CIface::put_NET_TimeOutSnifferArp(uint32_t newVal) noexcept {
  return Guarded([&] { inventory_->Timings().timeOutSnifferArp = newVal; });
}
HRESULT CIface::put_NET_TimeOutSnifferDhcpDiscover(uint32_t newVal) noexcept {
  return Guarded([&] { inventory_->Timings().timeOutSnifferDhcpDiscover = newVal; });
}
HRESULT CIface::put_NET_TimeOutPortScan(uint32_t newVal) noexcept {
  return Guarded([&] { inventory_->Timings().timeOutPortScan = newVal; });
}
HRESULT CIface::NET_Scan() noexcept {
  return Guarded([&] { inventory_->NetScan(); });
}
// Network cursor; get_NET_IP, get_NET_MASK and get_NET_TYPE read CurrentNetwork() at its position.
HRESULT CIface::NET_First() noexcept {
  return Guarded([&] { inventory_->NetFirst(); });
}
HRESULT CIface::NET_Next() noexcept {
  return Guarded([&] { inventory_->NetNext(); });
}
HRESULT CIface::get_NET_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->NetEof()); });
}
HRESULT CIface::get_NET_IP(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentNetwork().network.ToString()); });
}
HRESULT CIface::get_NET_MASK(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentNetwork().mask.ToString()); });
}
// origin is cast to its number, so clients see the enumerator's underlying value and would see
// different numbers if the enumeration were reordered.
HRESULT CIface::get_NET_TYPE(uint32_t* pVal) noexcept {
  return Guarded(
      [&] { PutValue(pVal, static_cast<uint32_t>(inventory_->CurrentNetwork().origin)); });
}
// Node cursor; get_NET_NODE_IP and get_NET_NODE_MAC read CurrentNode().
HRESULT CIface::NET_NODE_First() noexcept {
  return Guarded([&] { inventory_->NetNodeFirst(); });
}
HRESULT CIface::NET_NODE_Next() noexcept {
  return Guarded([&] { inventory_->NetNodeNext(); });
}
HRESULT CIface::get_NET_NODE_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->NetNodeEof()); });
}
HRESULT CIface::get_NET_NODE_IP(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentNode().ip.ToString()); });
}
HRESULT CIface::get_NET_NODE_MAC(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, search::FormatMac(inventory_->CurrentNode().mac)); });
}
// Same nonzero-is-true rule as put_NET_FilterOrvek.
HRESULT CIface::put_NET_CheckTelnetPort(VARIANT_BOOL newVal) noexcept {
  return Guarded([&] { inventory_->SetCheckTelnetPort(newVal != 0); });
}
// Unlike the other node getters, this asks the inventory for the text directly and reads no
// CurrentNode() field.
HRESULT CIface::get_NET_NODE_Vendor(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->NetNodeVendor()); });
}

// Because && short-circuits, an address that fails to convert writes false to pOpend without
// calling CheckPort at all; port and timeout pass through unchecked.
HRESULT CIface::NET_FUNC_CheckPort(BSTR pIP, uint32_t pPort, uint32_t pTimeOut,
                                   VARIANT_BOOL* pOpend) noexcept {
  return Guarded([&] {
    auto address = InputText(pIP, kAddressTextLimit);
    PutFlag(pOpend, address && inventory_->CheckPort(*address, pPort, pTimeOut));
  });
}

HRESULT CIface::IFACE_GetUnusedIP(BSTR subnet, BSTR, uint32_t startLastOktet, BSTR* ip) noexcept {
  return Guarded([&] {
    auto network = InputText(subnet, kAddressTextLimit);
    PutText(ip, network ? inventory_->GetUnusedIP(*network, startLastOktet) : "0.0.0.0");
  });
}

HRESULT CIface::get_IFACE_CheckServerDHCP(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->CheckServerDHCP()); });
}

// DNS cursor; get_IFACE_DNS reads CurrentDns() as text.
HRESULT CIface::IFACE_DNS_First() noexcept {
  return Guarded([&] { inventory_->DnsFirst(); });
}
HRESULT CIface::IFACE_DNS_Next() noexcept {
  return Guarded([&] { inventory_->DnsNext(); });
}
HRESULT CIface::get_IFACE_DNS_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, inventory_->DnsEof()); });
}
HRESULT CIface::get_IFACE_DNS(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, inventory_->CurrentDns().ToString()); });
}

HRESULT CIface::IFACE_R5300TMV_SetDhcpOn_GetNewIP(BSTR mac, BSTR ip, BSTR login, BSTR password,
                                                  uint32_t time_out, BSTR* new_ip,
                                                  VARIANT_BOOL* res) noexcept {
  // Set before Guarded, so res reads false even if the body stops before its last line.
  PutFlag(res, false);
  return Guarded([&] {
    // MAC and IP are limited by kAddressTextLimit, the credentials by kCredentialTextLimit, which
    // is 255.
    auto macText = InputText(mac, kAddressTextLimit);
    auto ipText = InputText(ip, kAddressTextLimit);
    // Credentials go to the console as UTF-8, as the telnet object sends them; its own limits
    // decide whether they fit.
    auto loginText = platform::com::NarrowUtf8(login, kCredentialTextLimit);
    auto passwordText = platform::com::NarrowUtf8(password, kCredentialTextLimit);
    std::string learnt = "0.0.0.0";
    // Short-circuits: if any of the four inputs fails to convert, SetDhcpOnGetNewIP is never
    // called and ok stays false.
    bool ok = macText && ipText && loginText && passwordText &&
              inventory_->SetDhcpOnGetNewIP(*macText, *ipText, *loginText, *passwordText, time_out,
                                            learnt);
    PutText(new_ip, learnt);
    PutFlag(res, ok);
  });
}

// Same rule as NET_AddAddressDefault: if either string fails to convert, AddIP is not called.
HRESULT CIface::IFACE_AddIP(BSTR ip, BSTR mask) noexcept {
  return Guarded([&] {
    auto ipText = InputText(ip, kAddressTextLimit);
    auto maskText = InputText(mask, kAddressTextLimit);
    if (ipText && maskText) inventory_->AddIP(*ipText, *maskText);
  });
}

}  // namespace pelix::server
