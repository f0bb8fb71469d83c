/*
 * Runs the wizard's device search and builds the list of devices to offer. DeviceSearch2
 * configures a PelixDse and runs ADS_Execute2 once, then again over all adapters. When the outcome
 * is 1 or 2 it rolls the PC changes back. It then turns the found nodes into TNetNode entries,
 * probes each twice for an open telnet port and an identity, and turns answering ones into TDev
 * entries with the PC adapter that reaches them. ProbeFixedAddresses adds the fixed and remembered
 * addresses the search missed and repeats the probing. nodes_ and devices_ hold raw pointers whose
 * objects live in ownedNodes_ and ownedDevices_, so those pointers stay valid across Clear(). The
 * rbacktmp.ini exit mark is written false before a search and true only after a rollback that
 * reports success.
 */
#include "Ordana/device/search/TADS4.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/search/PcRoutes.h"
#include "Ordana/device/search/PelixClient.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/net/Ipv4Address.h"
#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/win/AtomicFile.h"
#include "Platform/win/IniFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>
#include <strings.h>

namespace {

// A failed call of the search object: the search ends with its error result.
struct SearchFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Unwraps a result. On failure it throws SearchFailed with the call's error text, otherwise it
// returns true for PelixDone and Value for the rest. The first failed setup call therefore ends
// the search in DeviceSearch2's catch.
template <class R>
auto Must(R result) {
  if (!result) throw SearchFailed(result.Error);
  if constexpr (std::is_same_v<R, PelixDone>)
    return true;
  else
    return result.Value;
}

// Keeps Qt events flowing during long server calls. Without an application object it does nothing.
void PumpEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

std::string FirstNumber(const std::string& ip) { return ip.substr(0, ip.find('.')); }

bool SameText(const std::string& a, const std::string& b) {
  // Compares ignoring case, so "AA:BB" equals "aa:bb". The size test stops strncasecmp from
  // accepting a prefix.
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The MAC the PC's neighbour table learnt for an address it reached on its own link; empty when
// it holds none.
std::string NeighbourMac(const std::string& ip) {
  const auto address = platform::net::Ipv4Address::Parse(ip);
  // Text that is not an IPv4 address gives empty without consulting the neighbour table.
  if (!address) return {};
  return platform::netcfg::NetlinkRoute().NeighbourMac(*address).ValueOr({});
}

// A listing that cannot be read is at its end, as a cursor past its last entry.
bool AtEnd(const PelixResult<bool>& eof) { return !eof || eof.Value; }

PcAdapterData CurrentAdapter(PelixIface& iface) {
  // Reads the interface the cursor is on, in the field order of PcAdapterData. A read that fails
  // leaves its field empty.
  return {iface.IFACE_InterfaceID().Value, iface.IFACE_MASK().Value, iface.IFACE_GATE().Value,
          iface.IFACE_MAC().Value};
}

}  // namespace

// Null until set, so every user must test it first.
TADS4* ADS4 = nullptr;

std::string TADS4::StoredAddress(const std::string& value, const char* name) {
  // Empty text stays empty without a log line. Text that parses comes back unchanged.
  if (value.empty() || platform::net::Ipv4Address::Parse(value)) return value;
  WriteLog(QString::fromLatin1(name) +
           ": the remembered address is not a dotted IPv4 address; ignored");
  return {};
}

// ---- node list ----

void TNetNodesList::Clear() {
  nodes_.clear();
  // After Clear, the first node given a row gets row 1. Row 1 because rows_ stays 2 for that node
  // and grows by one for each later node, giving rows 2, 3 and so on.
  rows_ = 2;
  firstRowTaken_ = false;
  if (OnCleared) OnCleared();
}

void TNetNodesList::Add(TNetNode* node) {
  // A node with Row -1 is listed without a grid row. Every other value, such as the -2 set in
  // DeviceSearch2, is replaced by the next row.
  if (node->Row != -1) {
    if (rows_ > 1 && firstRowTaken_) ++rows_;
    firstRowTaken_ = true;
    node->Row = rows_ - 1;
  }
  nodes_.push_back(node);
}

void TNetNodesList::SortByRank() {
  for (TNetNode* node : nodes_) {
    // A lower rank sorts first. A node with a maker MAC, no model and an open port scores 100+20 =
    // 120. An identified node without a maker MAC scores 1000. A node whose identify returned 50
    // gets 50 more.
    node->Rank = node->MakerMac ? 100 : 1000;
    if (node->Model.empty()) {
      if (node->State == 1) node->Rank += 10;
      if (node->TelnetOpen) node->Rank += 20;
    }
    if (node->IdentifyResult == 50) node->Rank += 50;
  }
  // An exchange sort. A later node comes forward only when it has a grid row (Row >= 0) and a
  // strictly lower rank. The node it displaces moves back to its place.
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    for (std::size_t j = i + 1; j < nodes_.size(); ++j)
      if (nodes_[j]->Row >= 0 && nodes_[j]->Rank < nodes_[i]->Rank) std::swap(nodes_[i], nodes_[j]);
}

// ---- search ----

TADS4::TADS4(TSetup& state, TXMLDevice& database) : state_(state), database_(database) {}
TADS4::~TADS4() = default;

// A shared flag in TSetup. Each phase tests it and stops early.
bool TADS4::Cancelled() const { return state_.CancelRequested; }

void TADS4::Phase(int percent) const {
  if (OnPhase) OnPhase(percent);
}

namespace {
// Marks the binding busy for the length of one call.
class BusyScope {
 public:
  // A counter, not a flag, so overlapping runs keep Busy true until the last one ends. The
  // destructor takes its count back even when the run throws.
  explicit BusyScope(int& count) : count_(count) { ++count_; }
  ~BusyScope() { --count_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& count_;
};
}  // namespace

namespace {
std::string MarkFile(const std::string& programDir) {
  // Adds a slash only when one is missing: "/opt/x" and "/opt/x/" both give "/opt/x/rbacktmp.ini".
  return programDir + (programDir.empty() || programDir.back() != '/' ? "/" : "") + "rbacktmp.ini";
}
}  // namespace

void TADS4::WriteExitMark(const std::string& programDir, bool clean) {
  platform::win::IniFile(MarkFile(programDir), platform::win::kPrivateFileMode)
      .WriteBool("Exit", "IsOK", clean);
}

bool TADS4::ReadExitMark(const std::string& programDir) {
  const std::string text =
      platform::win::IniFile(MarkFile(programDir)).ReadString("Exit", "IsOK", "1");
  int value = 1;
  // Reads "1" when the file or key is missing. "0" gives false, "2" gives true, and text that is
  // not a number gives true.
  return !platform::win::IniFile::ParseInteger(text, value) || value != 0;
}

bool TADS4::Rollback() {
  const BusyScope busy(busy_);
  PelixDse dse;
  dse.SetOnProgress(PumpEvents);
  const PelixResult<bool> done = dse.ADS_RollbackRes(false);
  if (!done) WriteLog("Rollback: " + QString::fromStdString(done.Error));
  // Counts as rolled back only when the call succeeded and also reported true.
  const bool rolledBack = done.Ok && done.Value;
  // The routes the wizard added and keeps stay: taking its addresses back or restarting an
  // adapter drops the kernel's routes through it.
  for (const std::string& line : PutBackKeptPcRoutes()) WriteLog(QString::fromStdString(line));
  // Changes not rolled back stay listed: the next start must still recover them.
  if (rolledBack) WriteExitMark(state_.ProgramDir, true);
  return rolledBack;
}

PcAdapterData TADS4::FindAdapterForAddress(const std::string& ip) {
  using platform::net::Ipv4Address;
  PelixIface iface;
  const std::optional<Ipv4Address> target = Ipv4Address::Parse(ip);
  std::optional<PcAdapterData> byNetwork, byFirstNumber;
  for (iface.IFACE_First(); !AtEnd(iface.IFACE_EOF()) && !byNetwork; iface.IFACE_Next()) {
    for (iface.ADDRESS_First(); !AtEnd(iface.ADDRESS_EOF()); iface.ADDRESS_Next()) {
      const std::string address = iface.ADDRESS_IP().Value;
      const auto own = Ipv4Address::Parse(address);
      const auto mask = Ipv4Address::Parse(iface.ADDRESS_Mask().Value);
      // A zero mask would put every address in one network, so it never decides a match.
      if (target && own && mask && !mask->IsZero() &&
          platform::net::SameNetwork(*own, *target, *mask)) {
        byNetwork = CurrentAdapter(iface);
        break;
      }
      // A PC on 192.168.0.x and 192.168.1.x must not get the wrong card: the first number alone
      // decides only when no network holds the address.
      if (!byFirstNumber && FirstNumber(address) == FirstNumber(ip))
        byFirstNumber = CurrentAdapter(iface);
    }
  }
  return byNetwork ? *byNetwork : byFirstNumber.value_or(PcAdapterData{});
}

PcAdapterData TADS4::FindAdapterById(const std::string& interfaceId) {
  PelixIface iface;
  // Returns the first interface whose identifier matches, ignoring case, and empty when none does.
  for (iface.IFACE_First(); !AtEnd(iface.IFACE_EOF()); iface.IFACE_Next())
    if (SameText(iface.IFACE_InterfaceID().Value, interfaceId)) return CurrentAdapter(iface);
  return {};
}

bool TADS4::Probe(TOvTel& session, TNetNode& node) {
  const auto check = [&node] {
    // Each port check uses a new PelixDse. A failed check throws through ProbeNodes to the
    // caller's catch.
    PelixDse dse;
    node.TelnetOpen = Must(dse.ADS_CheckPort(node.IP, 23, 4000));
  };
  // A closed port is tried again once, after 500 ms, on each pass. Once found open, it is not
  // checked again.
  if (!node.TelnetOpen) {
    check();
    if (!node.TelnetOpen) {
      CancellableSleep(500);
      check();
    }
  }
  // Only nodes with an open port, no model and State 0 are identified. A second pass therefore
  // retries only the ones that failed before.
  if (!node.TelnetOpen || !node.Model.empty() || node.State != 0) return false;
  TDev device;
  device.IP = node.IP;
  device.MAC = node.MAC;
  device.Password = state_.FactoryPassword;
  CancellableSleep(100);
  std::string reply;
  device.Identify(session, state_, database_, reply);
  CancellableSleep(100);
  node.IdentifyResult = device.Status;
  // Status 0 stores model, firmware and wireless mode with State 2. Status 8 stores only the model
  // with State 1. Any other status leaves State 0, so a later pass tries again.
  if (device.Status == 0) {
    node.Model = device.Model;
    node.Firmware = device.Firmware;
    node.WirelessMode = device.WirelessMode;
    node.State = 2;
  } else if (device.Status == 8) {
    node.Model = device.Model;
    node.State = 1;
  }
  return true;
}

void TADS4::ProbeNodes(TOvTel& session) {
  for (int i = 0; i < nodes_.Count(); ++i) Probe(session, *nodes_.GetNode(i));
}

uint8_t TADS4::DeviceSearch2(TOvTel& session) {
  const BusyScope busy(busy_);
  Phase(5);
  nodes_.Clear();
  // Written before anything changes, so a crash or failure from here on makes the next start
  // recover.
  WriteExitMark(state_.ProgramDir, false);
  uint8_t result = 1;
  try {
    PelixDse dse;
    if (!dse.CreateError().empty()) throw SearchFailed(dse.CreateError());
    dse.SetOnProgress(PumpEvents);
    Must(dse.ADS_ClearAddressesList());
    Must(dse.ADS_AddDefaultAddress("192.168.1.0", "255.255.255.0"));
    const std::string routerNetwork = StoredAddress(state_.R5301VlIp, "R5301VL");
    if (!routerNetwork.empty()) Must(dse.ADS_AddDefaultAddress(routerNetwork, "255.255.255.0"));
    Must(dse.ADS_DiscoverDHCP(true));
    Must(dse.ADS_DefaultOnly(false));
    Must(dse.ADS_TimeOutPortScan(10000));
    Must(dse.ADS_SleepInDeviceSearchAuto(1000));
    Must(dse.ADS_SleepAfterScanBeforeFilter(1000));
    Must(dse.ADS_TimeOutSnifferArp(1000));
    Must(dse.ADS_TimeOutSnifferDhcpDiscover(3000));
    Must(dse.ADS_FilterOrvek(true));
    Must(dse.ADS_WriteLog(false));
    Must(dse.ADS_PortFilter(false));
    Must(dse.ADS_AutoMode(true));
    Must(dse.ADS_AllAdaptersOn(false));
    const uint32_t first = Must(dse.ADS_Execute2());
    Phase(35);
    // A cancel here returns 1 and skips the rollback below, so the exit mark stays false.
    if (Cancelled()) return result;
    if (first == 0) {
      result = 0;
    } else {
      Must(dse.ADS_AutoMode(true));
      Must(dse.ADS_AllAdaptersOn(true));
      if (!CancellableSleep(50) || Cancelled()) return result;
      const uint32_t second = Must(dse.ADS_Execute2());
      Phase(55);
      if (Cancelled()) return result;
      CancellableSleep(50);
      // 3 and 4 return at once, skipping the rollback and the node listing. Values other than 0,
      // 2, 3 and 4 become 1.
      switch (second) {
        case 0:
          result = 0;
          break;
        case 2:
          result = 2;
          break;
        case 3:
          return 3;
        case 4:
          return 4;
        default:
          result = 1;
      }
    }
    if (Cancelled()) return result;
    // Only a failed or erroring search is rolled back. The kept routes are then put back, because
    // the rollback drops them.
    if (result == 1 || result == 2) {
      Must(dse.ADS_Rollback(true));
      for (const std::string& line : PutBackKeptPcRoutes()) WriteLog(QString::fromStdString(line));
    }
    if (Cancelled()) return result;

    nodes_.Clear();
    bool routerSeen = false;
    // Each Must can throw, which ends the listing and the search.
    for (PelixNode found = Must(dse.ADS_FirstNode()); !Must(dse.ADS_EOF_Node());
         found = Must(dse.ADS_NextNode())) {
      auto node = std::make_unique<TNetNode>();
      node->IP = found.Ip;
      node->MAC = found.Mac;
      node->InterfaceId = found.Iface;
      node->MakerMac = Must(dse.ADS_CheckMacOrvek(found.Mac));
      // Any value but -1 makes Add give the node a grid row.
      node->Row = -2;
      routerSeen =
          routerSeen || (!state_.R5300TmvMac.empty() && SameText(found.Mac, state_.R5300TmvMac));
      nodes_.Add(node.get());
      ownedNodes_.push_back(std::move(node));
    }
    const std::string routerIp = StoredAddress(state_.R5300TmvIp, "R5300TMV");
    // The remembered router address is added only when its remembered MAC was not among the found
    // nodes and its port 23 answers within 4000 ms.
    if (!routerSeen && !routerIp.empty() && Must(dse.ADS_CheckPort(routerIp, 23, 4000))) {
      auto node = std::make_unique<TNetNode>();
      node->IP = routerIp;
      node->MAC = state_.R5300TmvMac;
      node->Row = -2;
      nodes_.Add(node.get());
      ownedNodes_.push_back(std::move(node));
    }

    nodes_.SortByRank();
    Phase(60);
    if (Cancelled()) return result;
    // There are two probe passes with a re-rank after each. A node whose port opened late or whose
    // identify failed gets a second try.
    ProbeNodes(session);
    nodes_.SortByRank();
    Phase(75);
    if (Cancelled()) return result;
    CancellableSleep(300);
    ProbeNodes(session);
    Phase(85);
    if (Cancelled()) return result;
    nodes_.SortByRank();
    CancellableSleep(300);
    if (Cancelled()) return result;

    devices_.Clear();
    bool unknownAnswered = false;
    for (int i = 0; i < nodes_.Count(); ++i) {
      const TNetNode& node = *nodes_.GetNode(i);
      unknownAnswered = unknownAnswered || node.IdentifyResult == 50;
      // Only identified nodes (State 2) and nodes that refused the login (State 1) with an open
      // port become devices.
      if (!node.TelnetOpen || node.State == 0) continue;
      auto device = std::make_unique<TDev>();
      device->IP = node.IP;
      device->MAC = node.MAC;
      device->Password = state_.FactoryPassword;
      device->LabelText = "???";
      device->Model = node.Model;
      device->Firmware = device->SearchFirmware = node.Firmware;
      device->WirelessMode = node.WirelessMode;
      device->Status = node.IdentifyResult;
      device->GridRow = node.Row;
      // A node found through an interface uses that adapter. Otherwise the adapter is chosen by
      // the network that holds the node's address.
      const PcAdapterData adapter = node.InterfaceId.empty() ? FindAdapterForAddress(node.IP)
                                                             : FindAdapterById(node.InterfaceId);
      device->AdapterMac = adapter.Mac;
      device->AdapterGate = adapter.Gate;
      device->AdapterMask = adapter.Mask;
      device->AdapterId = adapter.InterfaceId;
      if (!node.Model.empty()) database_.GetDevice(node.Model, device->Device);
      devices_.Add(device.get());
      WriteLog(QString::fromStdString("DeviceSearch2  ip:" + node.IP + " mac:" + node.MAC +
                                      " adp_mac:" + adapter.Mac));
      ownedDevices_.push_back(std::move(device));
    }
    Phase(90);
    // Any device makes the outcome 0. Otherwise the outcome is 1 when no node was found, 5 when
    // some node's identify returned 50, or else the code left by the search passes (0, 1 or 2).
    if (devices_.Count() > 0) {
      CancellableSleep(500);
      return 0;
    }
    if (nodes_.Count() == 0) return 1;
    if (unknownAnswered) return 5;
    return result;
  } catch (const SearchFailed& e) {
    // The PC may be half changed: the exit mark stays false so that the next start recovers.
    throw std::runtime_error(std::string("DeviceSearch2: ") + e.what());
  }
}

uint8_t TADS4::ProbeFixedAddresses(TOvTel& session) {
  const BusyScope busy(busy_);
  // Linear search by exact address text over the nodes left by the previous search.
  const auto has = [this](const std::string& ip) {
    for (int i = 0; i < nodes_.Count(); ++i)
      if (nodes_.GetNode(i)->IP == ip) return true;
    return false;
  };
  std::vector<std::pair<std::string, std::string>> missing;
  for (const char* ip : {"192.168.1.1", "192.168.1.10"})
    if (!has(ip)) missing.emplace_back(ip, "");
  const std::string routerIp = StoredAddress(state_.R5300TmvIp, "R5300TMV");
  if (!routerIp.empty() && !has(routerIp)) missing.emplace_back(routerIp, state_.R5300TmvMac);
  for (const auto& [ip, mac] : missing) {
    auto node = std::make_unique<TNetNode>();
    node->IP = ip;
    node->MAC = mac;
    // Added with Row -1: these nodes get no grid row and never move forward in the sort.
    nodes_.Add(node.get());
    ownedNodes_.push_back(std::move(node));
  }
  try {
    // A cancel skips the remaining probe phases, but the device list below is still rebuilt from
    // what was already probed.
    if (!Cancelled()) {
      ProbeNodes(session);
      nodes_.SortByRank();
      Phase(94);
    }
    if (!Cancelled()) {
      CancellableSleep(300);
      ProbeNodes(session);
      Phase(98);
    }
    if (!Cancelled()) {
      nodes_.SortByRank();
      CancellableSleep(300);
    }
  } catch (const SearchFailed& e) {
    throw std::runtime_error(std::string("SecondDeviceSearch: ") + e.what());
  }
  devices_.Clear();
  for (int i = 0; i < nodes_.Count(); ++i) {
    TNetNode& node = *nodes_.GetNode(i);
    if (!node.TelnetOpen || node.State == 0) continue;
    // The fixed addresses were probed without a search: the device's MAC is the one the PC
    // learnt while talking to it, and its adapter the one whose network holds the address.
    if (node.MAC.empty()) node.MAC = NeighbourMac(node.IP);
    const PcAdapterData adapter = node.InterfaceId.empty() ? FindAdapterForAddress(node.IP)
                                                           : FindAdapterById(node.InterfaceId);
    auto device = std::make_unique<TDev>();
    device->IP = node.IP;
    device->MAC = node.MAC;
    device->Password = state_.FactoryPassword;
    device->Model = node.Model;
    device->Firmware = device->SearchFirmware = node.Firmware;
    device->AdapterMac = adapter.Mac;
    // The gate and mask are fixed rather than taken from the adapter. AdapterId stays empty for
    // the added addresses.
    device->AdapterGate = "192.168.1.1";
    device->AdapterMask = "255.255.255.0";
    device->AdapterId = node.InterfaceId;
    device->Status = node.IdentifyResult;
    device->GridRow = node.Row;
    if (!node.Model.empty()) database_.GetDevice(node.Model, device->Device);
    devices_.Add(device.get());
    WriteLog(QString::fromStdString("SecondDeviceSearch  ip:" + node.IP + " mac:" + node.MAC +
                                    " adp_mac:" + adapter.Mac));
    ownedDevices_.push_back(std::move(device));
  }
  if (devices_.Count() > 0) {
    CancellableSleep(500);
    return 0;
  }
  // Only the first node whose identify returned 50 is noted in UnsupportedDeviceIp.
  for (int i = 0; i < nodes_.Count(); ++i)
    if (nodes_.GetNode(i)->IdentifyResult == 50) {
      state_.UnsupportedDeviceIp = nodes_.GetNode(i)->IP;
      return 5;
    }
  return 1;
}
