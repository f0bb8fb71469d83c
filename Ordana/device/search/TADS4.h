#pragma once
// The device search over Pelix: search, rank, probe the telnet port, identify, and the list of
// devices worth offering, each with the PC adapter it is reached through. Also the rollback of
// the PC changes and the clean-exit mark of rbacktmp.ini.

#include "Ordana/device/search/TDev.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PelixDse;
class TOvTel;
class TSetup;
class TXMLDevice;

struct TNetNode {
  std::string IP, MAC;
  bool MakerMac = false;
  std::string InterfaceId;
  int32_t IdentifyResult = 0;
  bool TelnetOpen = false;
  std::string Model, Firmware;
  int32_t State = 0;  // 0 not tried or failed, 1 login refused, 2 identified
  uint8_t WirelessMode = 0;
  int32_t Rank = 0;
  int32_t Row = -1;  // -1: no row of its own, never moves forward in the sort
};

// Holds nodes it does not own.
class TNetNodesList {
 public:
  void Clear();
  void Add(TNetNode* node);
  void SortByRank();
  int Count() const { return static_cast<int>(nodes_.size()); }
  TNetNode* GetNode(int index) const { return nodes_.at(static_cast<std::size_t>(index)); }

  // Empties the node grid as the list is cleared; unset where no grid is shown.
  std::function<void()> OnCleared;

 private:
  std::vector<TNetNode*> nodes_;
  int rows_ = 1;
  bool firstRowTaken_ = false;
};

struct PcAdapterData {
  std::string InterfaceId, Mask, Gate, Mac;
};

class TADS4 {
 public:
  TADS4(TSetup& state, TXMLDevice& database);
  ~TADS4();

  // 0 devices found, 1 nothing, 2 the search reported an error, 3 no adapter, 4 no cable, 5
  // answered but none identified. A failed call of the search object throws std::runtime_error
  // with the reason; the exit mark then stays false, so that the next start recovers.
  uint8_t DeviceSearch2(TOvTel& session);
  // The second probe of 192.168.1.1, 192.168.1.10 and the remembered router address on the nodes
  // the search left: 0 devices, 5 an unknown model answered (its address noted), else 1.
  uint8_t ProbeFixedAddresses(TOvTel& session);
  bool Rollback();
  TDevList& Devices() { return devices_; }

  // Told how far a search or probe has come (0 to 100) as it passes each of its phases.
  std::function<void(int percent)> OnPhase;
  // True while a search, probe or rollback runs: the PC may be half changed, so the shutdown's
  // own rollback waits for it.
  bool Busy() const { return busy_ > 0; }
  TNetNodesList& Nodes() { return nodes_; }

  static void WriteExitMark(const std::string& programDir, bool clean);
  // True when the file or the key is missing or holds no number.
  static bool ReadExitMark(const std::string& programDir);

  // The adapter whose network holds the address; only when none does, the first address with the
  // same first number. Empty when neither matches.
  static PcAdapterData FindAdapterForAddress(const std::string& ip);
  static PcAdapterData FindAdapterById(const std::string& interfaceId);

  // A remembered router address (the registry's, name its subkey) as the search may use it: a
  // dotted IPv4 address, or empty. Any other text is logged and ignored: it is probed with the
  // factory password and searched, so it must name one address and nothing else.
  static std::string StoredAddress(const std::string& value, const char* name);

 private:
  bool Cancelled() const;
  void Phase(int percent) const;
  bool Probe(TOvTel& session, TNetNode& node);
  void ProbeNodes(TOvTel& session);

  TSetup& state_;
  TXMLDevice& database_;
  TDevList devices_;
  TNetNodesList nodes_;
  std::vector<std::unique_ptr<TNetNode>> ownedNodes_;
  std::vector<std::unique_ptr<TDev>> ownedDevices_;
  int busy_ = 0;
};

// The program's one search binding, made by the main window on its first activation.
extern TADS4* ADS4;
