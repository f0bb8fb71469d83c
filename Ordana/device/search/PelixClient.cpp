/*
 * Wraps the three Pelix COM objects (DSE, Iface, Adap) so that each COM method becomes a call
 * returning PelixDone or PelixResult instead of an HRESULT. Each wrapper's Impl derives from
 * Object<I>. Its Do runs a lambda on the interface pointer and turns any code other than S_OK into
 * an error text; Get adds a typed Slot for the out parameter, and Node reads four strings. The
 * constructors create their object by ProgID and keep any creation error, which every later call
 * returns when the object is absent. The DSE wrapper also connects an event sink that forwards
 * Progress to a handler.
 */
#include "Ordana/device/search/PelixClient.h"

#include "Libraries/Pelix/server/PelixInterfaces.h"
#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/com/ConnectionPoint.h"

#include <cstdio>

namespace {

// This limit is passed to NarrowUtf8; whenever NarrowUtf8 gives no value, the text reads as empty
// rather than failing the call.
constexpr std::size_t kTextLimit = 4096;

using platform::com::BSTR;
using platform::com::HRESULT;
using platform::com::VARIANT_BOOL;

platform::com::Bstr Wide(const std::string& text) { return platform::com::Bstr::FromUtf8(text); }
VARIANT_BOOL Bool(bool on) {
  return on ? platform::com::VARIANT_TRUE : platform::com::VARIANT_FALSE;
}
// Put overloads let the PUT macros pass a bool or a uint32_t through one name: a bool becomes a
// VARIANT_BOOL, and a number goes as it is.
VARIANT_BOOL Put(bool on) { return Bool(on); }
uint32_t Put(uint32_t value) { return value; }
std::string Narrow(const platform::com::Bstr& text) {
  return platform::com::NarrowUtf8(text.get(), kTextLimit).value_or(std::string());
}

// Formats the HRESULT as eight hex digits, for example a code 0x80004005 on ADS_Execute2 gives
// "ADS_Execute2 failed (80004005)"; sixteen bytes hold the eight digits and the terminator.
std::string Failure(const char* member, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hr));
  return std::string(member) + " failed (" + code + ")";
}

// The value slot a getter of each result type fills.
template <class T>
struct Slot;
// Any VARIANT_BOOL other than VARIANT_FALSE reads as true.
template <>
struct Slot<bool> {
  VARIANT_BOOL raw = platform::com::VARIANT_FALSE;
  VARIANT_BOOL* out() { return &raw; }
  bool value() const { return raw != platform::com::VARIANT_FALSE; }
};
template <>
struct Slot<uint32_t> {
  uint32_t raw = 0;
  uint32_t* out() { return &raw; }
  uint32_t value() const { return raw; }
};
// The string slot owns its BSTR through Bstr, and value() narrows it to UTF-8.
template <>
struct Slot<std::string> {
  platform::com::Bstr raw;
  BSTR* out() { return raw.Out(); }
  std::string value() const { return Narrow(raw); }
};

// Object holds the interface pointer and a pointer to the owning wrapper's createError_. The
// constructors set that pointer before Create, so Do can report the creation error whenever p is
// null.
template <class I>
struct Object {
  platform::com::ComPtr<I> p;
  const std::string* createError = nullptr;

  template <class F>
  PelixDone Do(const char* member, F call) {
    // With no object, every call fails with the text Create left.
    if (!p) return {false, *createError};
    const HRESULT hr = call(*p.get());
    // Only S_OK counts as success, so other success codes such as S_FALSE are reported as
    // failures.
    if (hr != platform::com::S_OK) return {false, Failure(member, hr)};
    return {true, {}};
  }
  template <class T, class F>
  PelixResult<T> Get(const char* member, F call) {
    Slot<T> slot;
    const PelixDone done = Do(member, [&](I& o) { return call(o, slot.out()); });
    PelixResult<T> result;
    result.Ok = done.Ok;
    result.Error = done.Error;
    // Value stays default-constructed when the call failed, so callers check Ok, or the result's
    // bool, before using it.
    if (done.Ok) result.Value = slot.value();
    return result;
  }
  template <class F>
  PelixResult<PelixNode> Node(const char* member, F call) {
    platform::com::Bstr ip, mac, iface, comment;
    const PelixDone done =
        Do(member, [&](I& o) { return call(o, ip.Out(), mac.Out(), iface.Out(), comment.Out()); });
    PelixResult<PelixNode> result;
    result.Ok = done.Ok;
    result.Error = done.Error;
    if (done.Ok) result.Value = {Narrow(ip), Narrow(mac), Narrow(iface), Narrow(comment)};
    return result;
  }
};

// The ProgID is mapped to a readable name for error texts; any ProgID other than the DSE and Iface
// ones is named Pelix.Adap.
template <class I>
void Create(const char16_t* progId, platform::com::ComPtr<I>& object, std::string& error) {
  platform::com::CLSID clsid{};
  const std::string name = progId == std::u16string_view(u"Pelix.DSE")     ? "Pelix.DSE"
                           : progId == std::u16string_view(u"Pelix.Iface") ? "Pelix.Iface"
                                                                           : "Pelix.Adap";
  // An unregistered ProgID stops here with the object still null, which makes every later call
  // return this error.
  if (platform::com::CLSIDFromProgID(progId, &clsid) != platform::com::S_OK) {
    error = name + " is not registered";
    return;
  }
  // Creation is in-process only. The interface id comes from I::iid, so the returned pointer is
  // already of interface I.
  const HRESULT hr = platform::com::CoCreateInstance(
      clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER, I::iid, object.PutVoid());
  // A null object counts as a failure even when the HRESULT is S_OK.
  if (hr != platform::com::S_OK || !object) error = Failure((name + " creation").c_str(), hr);
}

}  // namespace

// SUCCEEDED also accepts S_FALSE, returned when COM is already initialised on the thread, and that
// case still needs the matching CoUninitialize the destructor makes.
PelixObjectBase::PelixObjectBase()
    : initialized_(platform::com::SUCCEEDED(platform::com::CoInitialize(nullptr))) {}
PelixObjectBase::~PelixObjectBase() {
  if (initialized_) platform::com::CoUninitialize();
}

// ---- DSE ----

struct PelixDse::Impl : Object<pelix::server::IDSE> {
  // sink receives the server's _IDSEEvents, and progress is the connection-point link. ~Impl
  // disconnects that link before the sink and the object pointer are released.
  platform::com::ComPtr<platform::com::DispatchSink> sink;
  platform::com::EventConnection progress;
  std::function<void()> onProgress;
  ~Impl() { progress.Disconnect(); }
};

PelixDse::PelixDse() : impl_(std::make_unique<Impl>()) {
  impl_->createError = &createError_;
  Create(u"Pelix.DSE", impl_->p, createError_);
  // When creation failed no sink is attached, so a handler set later is stored but never called.
  if (!impl_->p) return;
  impl_->sink = platform::com::ComPtr<platform::com::DispatchSink>::Adopt(
      platform::com::DispatchSink::Create(pelix::server::DIID__IDSEEvents));
  // The lambda keeps the raw Impl pointer and reads onProgress at each event, so SetOnProgress
  // works before or after the connection is made. The pointer stays valid because ~Impl cuts the
  // connection first.
  impl_->sink->On(pelix::server::DISPID_Progress, [impl = impl_.get()] {
    if (impl->onProgress) impl->onProgress();
  });
  impl_->progress.Connect(impl_->p.get(), pelix::server::DIID__IDSEEvents,
                          impl_->sink.Query<platform::com::IUnknown>().get());
}

// impl_ is reset in the destructor body, which disconnects events ahead of the rest of the
// object's teardown.
PelixDse::~PelixDse() { impl_.reset(); }

void PelixDse::SetOnProgress(std::function<void()> handler) {
  impl_->onProgress = std::move(handler);
}

// #member gives the error text its member name, and the expression after it is called on the
// interface.
#define DSE_DO(member, ...) \
  impl_->Do(#member, [&](pelix::server::IDSE& o) { return o.__VA_ARGS__; })
// A property put, the flag or number passed on as the server takes it.
#define DSE_PUT(member, T) \
  PelixDone PelixDse::member(T v) { return DSE_DO(member, put_##member(Put(v))); }
// DSE_GET hands the expression an `out` pointer into the Slot of type T, which the expression must
// pass as the COM out parameter.
#define DSE_GET(T, member, ...) \
  impl_->Get<T>(#member, [&](pelix::server::IDSE& o, auto out) { return o.__VA_ARGS__; })

PelixDone PelixDse::ADS_ClearAddressesList() {
  return DSE_DO(ADS_ClearAddressesList, ADS_ClearAddressesList());
}
PelixDone PelixDse::ADS_AddDefaultAddress(const std::string& ip, const std::string& mask) {
  // The temporary Bstr values from Wide live to the end of the lambda's full expression, so they
  // outlast the COM call.
  return DSE_DO(ADS_AddDefaultAddress, ADS_AddDefaultAddress(Wide(ip).get(), Wide(mask).get()));
}
// Each line expands to a complete method definition PelixDse::member(T) that returns the put's
// PelixDone.
DSE_PUT(ADS_DiscoverDHCP, bool)
DSE_PUT(ADS_DefaultOnly, bool)
DSE_PUT(ADS_AutoMode, bool)
DSE_PUT(ADS_AllAdaptersOn, bool)
DSE_PUT(ADS_FilterOrvek, bool)
DSE_PUT(ADS_WriteLog, bool)
DSE_PUT(ADS_PortFilter, bool)
DSE_PUT(ADS_TimeOutPortScan, uint32_t)
DSE_PUT(ADS_SleepInDeviceSearchAuto, uint32_t)
DSE_PUT(ADS_SleepAfterScanBeforeFilter, uint32_t)
DSE_PUT(ADS_TimeOutSnifferArp, uint32_t)
DSE_PUT(ADS_TimeOutSnifferDhcpDiscover, uint32_t)
PelixResult<uint32_t> PelixDse::ADS_Execute2() {
  return DSE_GET(uint32_t, ADS_Execute2, ADS_Execute2(out));
}
PelixResult<PelixNode> PelixDse::ADS_FirstNode() {
  return impl_->Node("ADS_FirstNode", [](pelix::server::IDSE& o, BSTR* ip, BSTR* mac, BSTR* iface,
                                         BSTR*) { return o.ADS_FirstNode(ip, mac, iface); });
}
PelixResult<PelixNode> PelixDse::ADS_NextNode() {
  return impl_->Node("ADS_NextNode", [](pelix::server::IDSE& o, BSTR* ip, BSTR* mac, BSTR* iface,
                                        BSTR*) { return o.ADS_NextNode(ip, mac, iface); });
}
PelixResult<bool> PelixDse::ADS_EOF_Node() {
  return DSE_GET(bool, ADS_EOF_Node, get_ADS_EOF_Node(out));
}
PelixResult<bool> PelixDse::ADS_CheckMacOrvek(const std::string& mac) {
  return DSE_GET(bool, ADS_CheckMacOrvek, ADS_CheckMacOrvek(Wide(mac).get(), out));
}
PelixResult<bool> PelixDse::ADS_CheckPort(const std::string& ip, uint32_t port,
                                          uint32_t timeOutMs) {
  return DSE_GET(bool, ADS_CheckPort, ADS_CheckPort(Wide(ip).get(), port, timeOutMs, out));
}
PelixDone PelixDse::ADS_Rollback(bool full) {
  return DSE_DO(ADS_Rollback, ADS_Rollback(Bool(full)));
}
PelixResult<bool> PelixDse::ADS_RollbackRes(bool full) {
  return DSE_GET(bool, ADS_RollbackRes, ADS_RollbackRes(Bool(full), out));
}
PelixDone PelixDse::ADS_ExecuteSearchNAS() {
  return DSE_DO(ADS_ExecuteSearchNAS, ADS_ExecuteSearchNAS());
}
PelixResult<PelixNode> PelixDse::ADS_NAS_FirstNode() {
  return impl_->Node("ADS_NAS_FirstNode",
                     [](pelix::server::IDSE& o, BSTR* ip, BSTR* mac, BSTR* iface, BSTR* comment) {
                       return o.ADS_NAS_FirstNode(ip, mac, iface, comment);
                     });
}
PelixResult<PelixNode> PelixDse::ADS_NAS_NextNode() {
  return impl_->Node("ADS_NAS_NextNode",
                     [](pelix::server::IDSE& o, BSTR* ip, BSTR* mac, BSTR* iface, BSTR* comment) {
                       return o.ADS_NAS_NextNode(ip, mac, iface, comment);
                     });
}
PelixResult<bool> PelixDse::ADS_NAS_EOF_Node() {
  return DSE_GET(bool, ADS_NAS_EOF_Node, get_ADS_NAS_EOF_Node(out));
}
PelixResult<uint32_t> PelixDse::LIB_CheckPPP() {
  return DSE_GET(uint32_t, LIB_CheckPPP, LIB_CheckPPP(out));
}
PelixResult<bool> PelixDse::LIB_Ping(const std::string& address, uint32_t timeOutMs) {
  return DSE_GET(bool, LIB_Ping, LIB_Ping(Wide(address).get(), timeOutMs, out));
}
PelixDone PelixDse::LIB_DisableEnableConnection(const std::string& pnpDeviceId, bool enable) {
  return DSE_DO(LIB_DisableEnableConnection,
                LIB_DisableEnableConnection(Wide(pnpDeviceId).get(), Bool(enable)));
}

// ---- Iface ----

struct PelixIface::Impl : Object<pelix::server::IIface> {};

// Iface attaches no event sink; a failed creation leaves p null and the error in createError_.
PelixIface::PelixIface() : impl_(std::make_unique<Impl>()) {
  impl_->createError = &createError_;
  Create(u"Pelix.Iface", impl_->p, createError_);
}
PelixIface::~PelixIface() { impl_.reset(); }

#define IFACE_DO(member, ...) \
  impl_->Do(#member, [&](pelix::server::IIface& o) { return o.__VA_ARGS__; })
#define IFACE_PUT(member, T) \
  PelixDone PelixIface::member(T v) { return IFACE_DO(member, put_##member(Put(v))); }
// The captureless lambda calls get_<member>, so every getter built with it is a property read with
// no inputs.
#define IFACE_GET(T, member) \
  impl_->Get<T>(#member, [](pelix::server::IIface& o, auto out) { return o.get_##member(out); })

PelixDone PelixIface::IFACE_First() { return IFACE_DO(IFACE_First, IFACE_First()); }
PelixDone PelixIface::IFACE_Next() { return IFACE_DO(IFACE_Next, IFACE_Next()); }
PelixResult<bool> PelixIface::IFACE_EOF() { return IFACE_GET(bool, IFACE_EOF); }
PelixResult<std::string> PelixIface::IFACE_Description() {
  return IFACE_GET(std::string, IFACE_Description);
}
PelixResult<std::string> PelixIface::IFACE_Name() { return IFACE_GET(std::string, IFACE_Name); }
PelixResult<std::string> PelixIface::IFACE_InterfaceID() {
  return IFACE_GET(std::string, IFACE_InterfaceID);
}
PelixResult<std::string> PelixIface::IFACE_PnPDeviceID() {
  return IFACE_GET(std::string, IFACE_PnPDeviceID);
}
PelixResult<std::string> PelixIface::IFACE_MAC() { return IFACE_GET(std::string, IFACE_MAC); }
PelixResult<bool> PelixIface::IFACE_DHCP_Enabled() { return IFACE_GET(bool, IFACE_DHCP_Enabled); }
PelixResult<std::string> PelixIface::IFACE_DHCP_Server() {
  return IFACE_GET(std::string, IFACE_DHCP_Server);
}
PelixResult<uint32_t> PelixIface::IFACE_OperStatus() {
  return IFACE_GET(uint32_t, IFACE_OperStatus);
}
PelixResult<uint32_t> PelixIface::IFACE_MediaSubType() {
  return IFACE_GET(uint32_t, IFACE_MediaSubType);
}
PelixResult<std::string> PelixIface::IFACE_GATE() { return IFACE_GET(std::string, IFACE_GATE); }
PelixResult<std::string> PelixIface::IFACE_MASK() { return IFACE_GET(std::string, IFACE_MASK); }
PelixResult<bool> PelixIface::IFACE_CheckServerDHCP() {
  return IFACE_GET(bool, IFACE_CheckServerDHCP);
}
PelixDone PelixIface::IFACE_DNS_First() { return IFACE_DO(IFACE_DNS_First, IFACE_DNS_First()); }
PelixDone PelixIface::IFACE_DNS_Next() { return IFACE_DO(IFACE_DNS_Next, IFACE_DNS_Next()); }
PelixResult<bool> PelixIface::IFACE_DNS_EOF() { return IFACE_GET(bool, IFACE_DNS_EOF); }
PelixResult<std::string> PelixIface::IFACE_DNS() { return IFACE_GET(std::string, IFACE_DNS); }
PelixDone PelixIface::ADDRESS_First() { return IFACE_DO(ADDRESS_First, ADDRESS_First()); }
PelixDone PelixIface::ADDRESS_Next() { return IFACE_DO(ADDRESS_Next, ADDRESS_Next()); }
PelixResult<bool> PelixIface::ADDRESS_EOF() { return IFACE_GET(bool, ADDRESS_EOF); }
PelixResult<std::string> PelixIface::ADDRESS_IP() { return IFACE_GET(std::string, ADDRESS_IP); }
PelixResult<std::string> PelixIface::ADDRESS_Mask() { return IFACE_GET(std::string, ADDRESS_Mask); }
PelixDone PelixIface::IFACE_AddIP(const std::string& ip, const std::string& mask) {
  return IFACE_DO(IFACE_AddIP, IFACE_AddIP(Wide(ip).get(), Wide(mask).get()));
}
// Written out in full because the COM method takes inputs before its out parameter, which
// IFACE_GET cannot express.
PelixResult<std::string> PelixIface::IFACE_GetUnusedIP(const std::string& subnet,
                                                       const std::string& mask,
                                                       uint32_t startLastOctet) {
  return impl_->Get<std::string>("IFACE_GetUnusedIP", [&](pelix::server::IIface& o, BSTR* out) {
    return o.IFACE_GetUnusedIP(Wide(subnet).get(), Wide(mask).get(), startLastOctet, out);
  });
}
PelixResult<std::string> PelixIface::IFACE_R5300TMV_SetDhcpOn_GetNewIP(const std::string& mac,
                                                                       const std::string& ip,
                                                                       const std::string& login,
                                                                       const std::string& password,
                                                                       uint32_t timeOutSec) {
  // The method has a second out flag. When that flag comes back false, the returned text is
  // cleared, so callers see Ok with an empty Value instead of whatever the server left.
  VARIANT_BOOL found = platform::com::VARIANT_FALSE;
  PelixResult<std::string> result = impl_->Get<std::string>(
      "IFACE_R5300TMV_SetDhcpOn_GetNewIP", [&](pelix::server::IIface& o, BSTR* out) {
        return o.IFACE_R5300TMV_SetDhcpOn_GetNewIP(Wide(mac).get(), Wide(ip).get(),
                                                   Wide(login).get(), Wide(password).get(),
                                                   timeOutSec, out, &found);
      });
  // found also stays VARIANT_FALSE when the call failed, and in that case Value is already empty.
  if (found == platform::com::VARIANT_FALSE) result.Value.clear();
  return result;
}
PelixDone PelixIface::NET_Init() { return IFACE_DO(NET_Init, NET_Init()); }
PelixDone PelixIface::NET_ClearAddresses() {
  return IFACE_DO(NET_ClearAddresses, NET_ClearAddresses());
}
PelixDone PelixIface::NET_AddAddressDefault(const std::string& ip, const std::string& mask) {
  return IFACE_DO(NET_AddAddressDefault, NET_AddAddressDefault(Wide(ip).get(), Wide(mask).get()));
}
PelixDone PelixIface::NET_AddAddressesDHCP() {
  return IFACE_DO(NET_AddAddressesDHCP, NET_AddAddressesDHCP());
}
PelixDone PelixIface::NET_AddAddressesHost() {
  return IFACE_DO(NET_AddAddressesHost, NET_AddAddressesHost());
}
// These setters for the NET_ scan are built the same way as the DSE ones.
IFACE_PUT(NET_FilterOrvek, bool)
IFACE_PUT(NET_CheckTelnetPort, bool)
IFACE_PUT(NET_TimeOutPortScan, uint32_t)
IFACE_PUT(NET_TimeOutSnifferArp, uint32_t)
IFACE_PUT(NET_TimeOutSnifferDhcpDiscover, uint32_t)
IFACE_PUT(NET_SleepAfterScanBeforeFilter, uint32_t)
IFACE_PUT(NET_SleepInDeviceSearchAuto, uint32_t)
PelixDone PelixIface::NET_Scan() { return IFACE_DO(NET_Scan, NET_Scan()); }
PelixDone PelixIface::NET_First() { return IFACE_DO(NET_First, NET_First()); }
PelixDone PelixIface::NET_Next() { return IFACE_DO(NET_Next, NET_Next()); }
PelixResult<bool> PelixIface::NET_EOF() { return IFACE_GET(bool, NET_EOF); }
PelixResult<std::string> PelixIface::NET_IP() { return IFACE_GET(std::string, NET_IP); }
PelixDone PelixIface::NET_NODE_First() { return IFACE_DO(NET_NODE_First, NET_NODE_First()); }
PelixDone PelixIface::NET_NODE_Next() { return IFACE_DO(NET_NODE_Next, NET_NODE_Next()); }
PelixResult<bool> PelixIface::NET_NODE_EOF() { return IFACE_GET(bool, NET_NODE_EOF); }
PelixResult<std::string> PelixIface::NET_NODE_IP() { return IFACE_GET(std::string, NET_NODE_IP); }
PelixResult<std::string> PelixIface::NET_NODE_MAC() { return IFACE_GET(std::string, NET_NODE_MAC); }

// ---- Adap ----

struct PelixAdap::Impl : Object<pelix::server::IAdap> {};

PelixAdap::PelixAdap() : impl_(std::make_unique<Impl>()) {
  impl_->createError = &createError_;
  Create(u"Pelix.Adap", impl_->p, createError_);
}
PelixAdap::~PelixAdap() { impl_.reset(); }

// The Adap methods are written without macros. Their lambdas name the exact out types,
// VARIANT_BOOL* and uint32_t*, that the matching Slot gives.
PelixDone PelixAdap::ADAP_First() {
  return impl_->Do("ADAP_First", [](pelix::server::IAdap& o) { return o.ADAP_First(); });
}
PelixDone PelixAdap::ADAP_Next() {
  return impl_->Do("ADAP_Next", [](pelix::server::IAdap& o) { return o.ADAP_Next(); });
}
PelixResult<bool> PelixAdap::ADAP_EOF() {
  return impl_->Get<bool>(
      "ADAP_EOF", [](pelix::server::IAdap& o, VARIANT_BOOL* out) { return o.get_ADAP_EOF(out); });
}
PelixResult<uint32_t> PelixAdap::ADAP_MediaSubType() {
  return impl_->Get<uint32_t>("ADAP_MediaSubType", [](pelix::server::IAdap& o, uint32_t* out) {
    return o.get_ADAP_MediaSubType(out);
  });
}
