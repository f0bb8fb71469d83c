/*
 * Automation object for device search. Its properties hold the search settings and a list of fixed
 * addresses. ADS_Execute2 and ADS_ExecuteSearchNAS each build a fresh system host and DeviceSearch
 * engine, copy the settings in, run the search and keep the found nodes as text in two cursors
 * walked with First, Next and EOF. It also offers rollback of journalled PC changes, port, ping
 * and PPP checks, a maker-MAC test and switching an adapter's connection. Progress events reach
 * clients through this object's connection point while a search runs.
 */
#include "Libraries/Pelix/server/CDSE.h"

#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/CPortCheck.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/CheckPpp.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "Libraries/Pelix/core/PingHost.h"
#include "Libraries/Pelix/server/ServerValues.h"

#include "Libraries/Pelix/search/DeviceSearch.h"
#include "Libraries/Pelix/core/HostDirectory.h"
#include "Libraries/Pelix/search/MakerSettings.h"
#include "Libraries/Pelix/search/SystemSearchHost.h"

namespace pelix::server {

namespace {

// A property's get and put share one dispatch id. PortFilter and AllAdaptersOn have only a put, so
// clients can set them but not read them.
const platform::com::DispatchEntry kDseTable[] = {
    platform::com::DispatchMethod<&IDSE::TriggerProgress>(1, u"TriggerProgress"),
    platform::com::DispatchMethod<&IDSE::ADS_Execute>(2, u"ADS_Execute"),
    platform::com::DispatchGet<&IDSE::get_ADS_AutoMode>(3, u"ADS_AutoMode"),
    platform::com::DispatchPut<&IDSE::put_ADS_AutoMode>(3, u"ADS_AutoMode"),
    platform::com::DispatchMethod<&IDSE::ADS_FirstNode>(4, u"ADS_FirstNode"),
    platform::com::DispatchMethod<&IDSE::ADS_NextNode>(5, u"ADS_NextNode"),
    platform::com::DispatchGet<&IDSE::get_ADS_EOF_Node>(6, u"ADS_EOF_Node"),
    platform::com::DispatchMethod<&IDSE::ADS_Rollback>(7, u"ADS_Rollback"),
    platform::com::DispatchGet<&IDSE::get_ADS_DefaultOnly>(8, u"ADS_DefaultOnly"),
    platform::com::DispatchPut<&IDSE::put_ADS_DefaultOnly>(8, u"ADS_DefaultOnly"),
    platform::com::DispatchGet<&IDSE::get_ADS_DiscoverDHCP>(9, u"ADS_DiscoverDHCP"),
    platform::com::DispatchPut<&IDSE::put_ADS_DiscoverDHCP>(9, u"ADS_DiscoverDHCP"),
    platform::com::DispatchMethod<&IDSE::ADS_ClearAddressesList>(0xa, u"ADS_ClearAddressesList"),
    platform::com::DispatchMethod<&IDSE::ADS_AddDefaultAddress>(0xb, u"ADS_AddDefaultAddress"),
    platform::com::DispatchMethod<&IDSE::ADS_Execute2>(0xc, u"ADS_Execute2"),
    platform::com::DispatchGet<&IDSE::get_ADS_TimeOutPortScan>(0xd, u"ADS_TimeOutPortScan"),
    platform::com::DispatchPut<&IDSE::put_ADS_TimeOutPortScan>(0xd, u"ADS_TimeOutPortScan"),
    platform::com::DispatchGet<&IDSE::get_ADS_SleepInDeviceSearchAuto>(
        0xe, u"ADS_SleepInDeviceSearchAuto"),
    platform::com::DispatchPut<&IDSE::put_ADS_SleepInDeviceSearchAuto>(
        0xe, u"ADS_SleepInDeviceSearchAuto"),
    platform::com::DispatchGet<&IDSE::get_ADS_SleepAfterScanBeforeFilter>(
        0xf, u"ADS_SleepAfterScanBeforeFilter"),
    platform::com::DispatchPut<&IDSE::put_ADS_SleepAfterScanBeforeFilter>(
        0xf, u"ADS_SleepAfterScanBeforeFilter"),
    platform::com::DispatchGet<&IDSE::get_ADS_TimeOutSnifferArp>(0x10, u"ADS_TimeOutSnifferArp"),
    platform::com::DispatchPut<&IDSE::put_ADS_TimeOutSnifferArp>(0x10, u"ADS_TimeOutSnifferArp"),
    platform::com::DispatchGet<&IDSE::get_ADS_TimeOutSnifferDhcpDiscover>(
        0x11, u"ADS_TimeOutSnifferDhcpDiscover"),
    platform::com::DispatchPut<&IDSE::put_ADS_TimeOutSnifferDhcpDiscover>(
        0x11, u"ADS_TimeOutSnifferDhcpDiscover"),
    platform::com::DispatchGet<&IDSE::get_ADS_WriteLog>(0x12, u"ADS_WriteLog"),
    platform::com::DispatchPut<&IDSE::put_ADS_WriteLog>(0x12, u"ADS_WriteLog"),
    platform::com::DispatchGet<&IDSE::get_ADS_FilterOrvek>(0x13, u"ADS_FilterOrvek"),
    platform::com::DispatchPut<&IDSE::put_ADS_FilterOrvek>(0x13, u"ADS_FilterOrvek"),
    platform::com::DispatchPut<&IDSE::put_ADS_PortFilter>(0x14, u"ADS_PortFilter"),
    platform::com::DispatchMethod<&IDSE::ADS_CheckPort>(0x15, u"ADS_CheckPort"),
    platform::com::DispatchMethod<&IDSE::ADS_CheckMacOrvek>(0x16, u"ADS_CheckMacOrvek"),
    platform::com::DispatchPut<&IDSE::put_ADS_AllAdaptersOn>(0x17, u"ADS_AllAdaptersOn"),
    platform::com::DispatchMethod<&IDSE::LIB_CheckPPP>(0x18, u"LIB_CheckPPP"),
    platform::com::DispatchMethod<&IDSE::ADS_ExecuteSearchNAS>(0x19, u"ADS_ExecuteSearchNAS"),
    platform::com::DispatchMethod<&IDSE::ADS_NAS_FirstNode>(0x1a, u"ADS_NAS_FirstNode"),
    platform::com::DispatchMethod<&IDSE::ADS_NAS_NextNode>(0x1b, u"ADS_NAS_NextNode"),
    platform::com::DispatchGet<&IDSE::get_ADS_NAS_EOF_Node>(0x1c, u"ADS_NAS_EOF_Node"),
    platform::com::DispatchMethod<&IDSE::ADS_RollbackRes>(0x1d, u"ADS_RollbackRes"),
    platform::com::DispatchMethod<&IDSE::LIB_Ping>(0x1e, u"LIB_Ping"),
    platform::com::DispatchMethod<&IDSE::LIB_DisableEnableConnection>(
        0x1f, u"LIB_DisableEnableConnection"),
};

}  // namespace

// Works on the system network unless a network layer is given.
CDSE::CDSE() : CDSE(core::SystemPcNetwork()) {}

CDSE::CDSE(core::PcNetwork& network) : network_(network) {}

std::span<const platform::com::DispatchEntry> CDSE::DispatchTable() { return kDseTable; }

// Past the end it writes nothing and returns false. First and Next ignore that result; clients
// learn of the end from the EOF properties.
bool CDSE::NodeCursor::CopyCurrent(BSTR* ip, BSTR* mac, BSTR* iface, BSTR* comment) const {
  if (position >= nodes.size()) return false;
  const CNetNode& node = nodes[position];
  PutText(ip, node.ip);
  PutText(mac, node.mac);
  PutText(iface, node.ifaceGuid);
  PutText(comment, node.comment);
  return true;
}

// Fires DISPID_Progress on the connection point; ConfigureSearch also wires it as the engine's
// progress callback.
HRESULT CDSE::TriggerProgress() noexcept {
  ConnectionPoint().Fire(DISPID_Progress);
  return platform::com::S_OK;
}

// Runs the same search as ADS_Execute2 and drops the result code.
HRESULT CDSE::ADS_Execute() noexcept {
  uint32_t ignored = 0;
  return ADS_Execute2(&ignored);
}

// The search engine with this object's settings; it fires Progress through this object.
void CDSE::ConfigureSearch(search::DeviceSearch& engine) {
  engine.autoMode = autoMode_;
  engine.allAdaptersOn = allAdaptersOn_;
  engine.filterOrvek = filterOrvek_;
  engine.portFilter = portFilter_;
  engine.writeLog = writeLog_;
  engine.timeOutPortScan = timeOutPortScan_;
  engine.sleepInDeviceSearchAuto = sleepInDeviceSearchAuto_;
  engine.timeOutSnifferArp = timeOutSnifferArp_;
  engine.timeOutSnifferDhcpDiscover = timeOutSnifferDhcpDiscover_;
  engine.sleepAfterScanBeforeFilter = sleepAfterScanBeforeFilter_;
  // Fixed addresses reach the engine as text, in the order they were added.
  for (const auto& [ip, mask] : fixedAddresses_)
    engine.AddDefaultAddress(ip.ToString(), mask.ToString());
  // The callback captures this, so the engine must not outlive the object; both callers keep it as
  // a local.
  engine.progress = [this] { TriggerProgress(); };
}

// Keeps the IP text, the formatted MAC, the interface GUID and the comment; the node's mask and
// the rest of its interface record are dropped.
static std::vector<CNetNode> CursorNodes(const std::vector<search::CNetNode>& found) {
  std::vector<CNetNode> nodes;
  for (const auto& n : found)
    nodes.push_back({n.ip.ToString(), search::FormatMac(n.mac), n.iface.guid, n.comment});
  return nodes;
}

// Host and engine are made per call, so Pelix.ini is read anew for each search.
HRESULT CDSE::ADS_Execute2(uint32_t* pRes) noexcept {
  try {
    search::SystemSearchHost host;
    search::DeviceSearch engine(host);
    ConfigureSearch(engine);
    // The cursor is emptied before the run, so a search that throws leaves no stale nodes and EOF
    // reads true.
    nodes_.nodes.clear();
    nodes_.position = 0;
    const uint32_t code = engine.Execute2();
    nodes_.nodes = CursorNodes(engine.Nodes());
    PutValue(pRes, code);
  } catch (...) {
    // Any exception becomes kAdsError in pRes, and the method returns S_OK in every case.
    PutValue<uint32_t>(pRes, search::kAdsError);
  }
  return platform::com::S_OK;
}

// Like ADS_Execute2 but for storage devices. It gives no result code, and a failure is swallowed,
// leaving the storage cursor empty.
HRESULT CDSE::ADS_ExecuteSearchNAS() noexcept {
  try {
    search::SystemSearchHost host;
    search::DeviceSearch engine(host);
    ConfigureSearch(engine);
    storageNodes_.nodes.clear();
    storageNodes_.position = 0;
    engine.ExecuteSearchNAS();
    storageNodes_.nodes = CursorNodes(engine.NasNodes());
  } catch (...) {
  }
  return platform::com::S_OK;
}

// Maker settings are reloaded from Pelix.ini on each call; a MAC text that is over the limit or
// does not parse gives false.
HRESULT CDSE::ADS_CheckMacOrvek(BSTR mac, VARIANT_BOOL* check_res) noexcept {
  try {
    auto text = InputText(mac, kAddressTextLimit);
    auto parsed = text ? search::ParseMac(*text) : std::nullopt;
    PutFlag(check_res,
            parsed && search::MakerSettings::Load(search::SettingsFileIn(core::GetHostDirectory()))
                          .IsMakerMac(*parsed));
  } catch (...) {
    PutFlag(check_res, false);
  }
  return platform::com::S_OK;
}

// Resets the cursor to the start; with no nodes the outputs are left unwritten.
HRESULT CDSE::ADS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept {
  nodes_.position = 0;
  return Guarded([&] { nodes_.CopyCurrent(ip, mac, Iface, nullptr); });
}

// The position stops at the list size. With two nodes, First is at 0, Next moves to 1, the next
// Next moves to 2 where EOF turns true, and further Next calls stay at 2.
HRESULT CDSE::ADS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface) noexcept {
  if (nodes_.position < nodes_.nodes.size()) ++nodes_.position;
  return Guarded([&] { nodes_.CopyCurrent(ip, mac, Iface, nullptr); });
}

HRESULT CDSE::get_ADS_EOF_Node(VARIANT_BOOL* pVal) noexcept {
  PutFlag(pVal, nodes_.position >= nodes_.nodes.size());
  return platform::com::S_OK;
}

// Follows the same cursor rules as the device list, with the model comment as a fourth output.
HRESULT CDSE::ADS_NAS_FirstNode(BSTR* ip, BSTR* mac, BSTR* Iface, BSTR* comment) noexcept {
  storageNodes_.position = 0;
  return Guarded([&] { storageNodes_.CopyCurrent(ip, mac, Iface, comment); });
}

HRESULT CDSE::ADS_NAS_NextNode(BSTR* ip, BSTR* mac, BSTR* Iface, BSTR* comment) noexcept {
  if (storageNodes_.position < storageNodes_.nodes.size()) ++storageNodes_.position;
  return Guarded([&] { storageNodes_.CopyCurrent(ip, mac, Iface, comment); });
}

HRESULT CDSE::get_ADS_NAS_EOF_Node(VARIANT_BOOL* pVal) noexcept {
  PutFlag(pVal, storageNodes_.position >= storageNodes_.nodes.size());
  return platform::com::S_OK;
}

// Any nonzero fullRollback asks for the full run. Unlike ADS_RollbackRes, this does not delete the
// journal.
HRESULT CDSE::ADS_Rollback(VARIANT_BOOL fullRollback) noexcept {
  return Guarded([&] { core::CRollback(network_).Run(fullRollback != 0); });
}

// A rollback stopped by a failure keeps its journal, so that the next one finishes the work.
HRESULT CDSE::ADS_RollbackRes(VARIANT_BOOL fullRollback, VARIANT_BOOL* bResult) noexcept {
  // Preset so that a throw from Run still reports false.
  PutFlag(bResult, false);
  return Guarded([&] {
    bool ok = core::CRollback(network_).Run(fullRollback != 0);
    // Reached only when Run returned, whichever result it gave.
    core::CRollback::DeleteRollbackJournal();
    PutFlag(bResult, ok);
  });
}

// Empties the fixed address list that the next search hands to the engine.
HRESULT CDSE::ADS_ClearAddressesList() noexcept {
  fixedAddresses_.clear();
  return platform::com::S_OK;
}

// Over-long text is logged and skipped. Otherwise both parts are parsed leniently and appended in
// call order, with repeats kept.
HRESULT CDSE::ADS_AddDefaultAddress(BSTR ip, BSTR mask) noexcept {
  return Guarded([&] {
    auto ipText = InputText(ip, kAddressTextLimit);
    auto maskText = InputText(mask, kAddressTextLimit);
    if (!ipText || !maskText) {
      core::CLogFile().Write("ADS_AddDefaultAddress: address text too long, refused");
      return;
    }
    fixedAddresses_.emplace_back(Ipv4Address::ParseLenient(*ipText),
                                 Ipv4Address::ParseLenient(*maskText));
  });
}

HRESULT CDSE::ADS_CheckPort(BSTR ip, uint32_t port, uint32_t timeout,
                            VARIANT_BOOL* status) noexcept {
  // Preset to false so that a throw or an over-long address reports the port as closed.
  PutFlag(status, false);
  return Guarded([&] {
    auto address = InputText(ip, kAddressTextLimit);
    // The timeout goes to the worker unchanged; no time scale applies here.
    PutFlag(status, address && core::CheckPortWithWorker(*address, port, timeout));
  });
}

// Preset to 0, the value left when the check throws.
HRESULT CDSE::LIB_CheckPPP(uint32_t* res) noexcept {
  PutValue<uint32_t>(res, 0);
  return Guarded([&] { PutValue(res, core::CheckPpp(network_)); });
}

HRESULT CDSE::LIB_Ping(BSTR address, uint32_t timeout, VARIANT_BOOL* ping_result) noexcept {
  PutFlag(ping_result, false);
  return Guarded([&] {
    auto host = InputText(address, kAddressTextLimit);
    Ipv4Address from;
    uint32_t roundTrip = 0;
    int error = 0;
    // Only success is reported; the answering address, round-trip time and error code are
    // discarded.
    PutFlag(ping_result, host && core::PingHost(*host, from, roundTrip, timeout, 32, error));
  });
}

// An over-long device id is ignored without a log line; otherwise the switch is journalled.
HRESULT CDSE::LIB_DisableEnableConnection(BSTR pnpDeviceId, VARIANT_BOOL isEnable) noexcept {
  return Guarded([&] {
    if (auto id = InputText(pnpDeviceId, kPnpIdTextLimit)) {
      core::CRollback journal(network_);  // a rollback switches the adapters back
      core::DisableEnableConnections(network_, *id, isEnable != 0, &journal);
    }
  });
}

// Generates a get/put pair over a bool field; any nonzero VARIANT_BOOL stores true.
#define PELIX_FLAG_PROPERTY(Name, field)                   \
  HRESULT CDSE::get_##Name(VARIANT_BOOL* pVal) noexcept {  \
    PutFlag(pVal, field);                                  \
    return platform::com::S_OK;                            \
  }                                                        \
  HRESULT CDSE::put_##Name(VARIANT_BOOL newVal) noexcept { \
    field = newVal != 0;                                   \
    return platform::com::S_OK;                            \
  }
// Generates a get/put pair over a number field, stored as given with no range check.
#define PELIX_NUMBER_PROPERTY(Name, field)             \
  HRESULT CDSE::get_##Name(uint32_t* pVal) noexcept {  \
    PutValue(pVal, field);                             \
    return platform::com::S_OK;                        \
  }                                                    \
  HRESULT CDSE::put_##Name(uint32_t newVal) noexcept { \
    field = newVal;                                    \
    return platform::com::S_OK;                        \
  }

PELIX_FLAG_PROPERTY(ADS_AutoMode, autoMode_)
PELIX_FLAG_PROPERTY(ADS_DefaultOnly, defaultOnly_)
PELIX_FLAG_PROPERTY(ADS_DiscoverDHCP, discoverDhcp_)
PELIX_FLAG_PROPERTY(ADS_WriteLog, writeLog_)
PELIX_FLAG_PROPERTY(ADS_FilterOrvek, filterOrvek_)
PELIX_NUMBER_PROPERTY(ADS_TimeOutPortScan, timeOutPortScan_)
PELIX_NUMBER_PROPERTY(ADS_SleepInDeviceSearchAuto, sleepInDeviceSearchAuto_)
PELIX_NUMBER_PROPERTY(ADS_SleepAfterScanBeforeFilter, sleepAfterScanBeforeFilter_)
PELIX_NUMBER_PROPERTY(ADS_TimeOutSnifferArp, timeOutSnifferArp_)
PELIX_NUMBER_PROPERTY(ADS_TimeOutSnifferDhcpDiscover, timeOutSnifferDhcpDiscover_)

#undef PELIX_FLAG_PROPERTY
#undef PELIX_NUMBER_PROPERTY

HRESULT CDSE::put_ADS_PortFilter(VARIANT_BOOL newVal) noexcept {
  // Copied into the engine's portFilter by ConfigureSearch on the next search.
  portFilter_ = newVal != 0;
  return platform::com::S_OK;
}

// Takes effect on the next search, when ConfigureSearch copies it into the engine.
HRESULT CDSE::put_ADS_AllAdaptersOn(VARIANT_BOOL newVal) noexcept {
  allAdaptersOn_ = newVal != 0;
  return platform::com::S_OK;
}

}  // namespace pelix::server
