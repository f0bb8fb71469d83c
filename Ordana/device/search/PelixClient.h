/*
 * Declares the wrappers the wizard uses to call the device search server. PelixDse runs the
 * address search and lists the nodes it found, PelixIface walks the PC's interfaces with their
 * addresses and DNS servers, and PelixAdap walks adapters. Each call returns PelixResult<T> or
 * PelixDone, which hold Ok, an error text and sometimes a value, and test as bool. Listings are
 * cursors: a First call, reads of the current entry, an EOF test and Next. All three classes share
 * PelixObjectBase for the creation error and keep their own state in a private Impl.
 */
#pragma once
// The wizard's client of the device search server: one object of Pelix.DSE, Pelix.Iface or
// Pelix.Adap per use, created by its programmatic identifier with the component runtime
// initialised for the object's life. A failed creation or call comes back as a result holding
// the member's name, never as an exception.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pelix::server {
// Declared only, so including this header does not pull in the server's interface definitions.
struct IDSE;
struct IIface;
struct IAdap;
}  // namespace pelix::server

// The outcome of one call: the value, or the reason the call failed.
template <class T>
struct PelixResult {
  // Starts false, so a result nobody filled in counts as a failure.
  bool Ok = false;
  // Value-initialised, so a failed read that leaves it alone gives zero, false or empty.
  // CurrentAdapter in TADS4.cpp relies on this: it reads Value without testing Ok.
  T Value{};
  std::string Error;
  explicit operator bool() const { return Ok; }
};
// The outcome of a call that returns nothing. Must in TADS4.cpp turns a successful one into true.
struct PelixDone {
  bool Ok = false;
  std::string Error;
  explicit operator bool() const { return Ok; }
};

// One node found by a search. TADS4.cpp compares Iface with IFACE_InterfaceID, ignoring case, to
// find the PC adapter that reaches the node.
struct PelixNode {
  std::string Ip, Mac, Iface, Comment;
};

class PelixObjectBase {
 public:
  // Empty when the object exists, else why it could not be created.
  const std::string& CreateError() const { return createError_; }

 protected:
  // The constructor and destructor are protected, so only the three wrappers create or destroy a
  // base. The destructor is not virtual, so no object may be deleted through a PelixObjectBase
  // pointer.
  PelixObjectBase();
  ~PelixObjectBase();
  // Copying is deleted, so each wrapper object keeps its own creation state and cannot be
  // duplicated.
  PelixObjectBase(const PelixObjectBase&) = delete;
  PelixObjectBase& operator=(const PelixObjectBase&) = delete;

  bool initialized_ = false;
  std::string createError_;
};

class PelixDse : public PelixObjectBase {
 public:
  // The destructor is defined out of line, where Impl is complete. std::unique_ptr of an
  // incomplete type needs this.
  PelixDse();
  ~PelixDse();

  // Runs nested inside long calls, whenever the server reports progress.
  void SetOnProgress(std::function<void()> handler);

  // The calls up to ADS_TimeOutSnifferDhcpDiscover configure the next ADS_Execute2. TADS4.cpp
  // first clears the address list, then adds networks, then sets the options and timeouts.
  PelixDone ADS_ClearAddressesList();
  PelixDone ADS_AddDefaultAddress(const std::string& ip, const std::string& mask);
  PelixDone ADS_DiscoverDHCP(bool on);
  PelixDone ADS_DefaultOnly(bool on);
  PelixDone ADS_AutoMode(bool on);
  PelixDone ADS_AllAdaptersOn(bool on);
  PelixDone ADS_FilterOrvek(bool on);
  PelixDone ADS_WriteLog(bool on);
  PelixDone ADS_PortFilter(bool on);
  PelixDone ADS_TimeOutPortScan(uint32_t ms);
  PelixDone ADS_SleepInDeviceSearchAuto(uint32_t ms);
  PelixDone ADS_SleepAfterScanBeforeFilter(uint32_t ms);
  PelixDone ADS_TimeOutSnifferArp(uint32_t ms);
  PelixDone ADS_TimeOutSnifferDhcpDiscover(uint32_t ms);
  // Runs the search. TADS4.cpp reads 0 as devices reached and gives 2, 3 and 4 their own outcomes.
  PelixResult<uint32_t> ADS_Execute2();
  // The first node is returned before ADS_EOF_Node is asked, so a caller must test EOF before
  // using the node it got.
  PelixResult<PelixNode> ADS_FirstNode();
  PelixResult<PelixNode> ADS_NextNode();
  PelixResult<bool> ADS_EOF_Node();
  PelixResult<bool> ADS_CheckMacOrvek(const std::string& mac);
  PelixResult<bool> ADS_CheckPort(const std::string& ip, uint32_t port, uint32_t timeOutMs);
  // ADS_Rollback reports only whether the call went through. ADS_RollbackRes adds a flag, which
  // TADS4::Rollback takes as whether the changes were undone.
  PelixDone ADS_Rollback(bool full);
  PelixResult<bool> ADS_RollbackRes(bool full);
  PelixDone ADS_ExecuteSearchNAS();
  // A separate cursor over the results of ADS_ExecuteSearchNAS, read in the same First, EOF, Next
  // order.
  PelixResult<PelixNode> ADS_NAS_FirstNode();
  PelixResult<PelixNode> ADS_NAS_NextNode();
  PelixResult<bool> ADS_NAS_EOF_Node();
  PelixResult<uint32_t> LIB_CheckPPP();
  PelixResult<bool> LIB_Ping(const std::string& address, uint32_t timeOutMs);
  PelixDone LIB_DisableEnableConnection(const std::string& pnpDeviceId, bool enable);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class PelixIface : public PelixObjectBase {
 public:
  PelixIface();
  ~PelixIface();

  // The cursor over the PC's interfaces. The IFACE_ reads and the nested DNS_ and ADDRESS_ cursors
  // refer to the interface it is on.
  PelixDone IFACE_First();
  PelixDone IFACE_Next();
  PelixResult<bool> IFACE_EOF();
  PelixResult<std::string> IFACE_Description();
  PelixResult<std::string> IFACE_Name();
  PelixResult<std::string> IFACE_InterfaceID();
  PelixResult<std::string> IFACE_PnPDeviceID();
  PelixResult<std::string> IFACE_MAC();
  PelixResult<bool> IFACE_DHCP_Enabled();
  PelixResult<std::string> IFACE_DHCP_Server();
  PelixResult<uint32_t> IFACE_OperStatus();
  PelixResult<uint32_t> IFACE_MediaSubType();
  PelixResult<std::string> IFACE_GATE();
  PelixResult<std::string> IFACE_MASK();
  PelixResult<bool> IFACE_CheckServerDHCP();
  PelixDone IFACE_DNS_First();
  PelixDone IFACE_DNS_Next();
  PelixResult<bool> IFACE_DNS_EOF();
  PelixResult<std::string> IFACE_DNS();
  // The addresses of the current interface. FindAdapterForAddress restarts this cursor with
  // ADDRESS_First for each interface.
  PelixDone ADDRESS_First();
  PelixDone ADDRESS_Next();
  PelixResult<bool> ADDRESS_EOF();
  PelixResult<std::string> ADDRESS_IP();
  PelixResult<std::string> ADDRESS_Mask();
  PelixDone IFACE_AddIP(const std::string& ip, const std::string& mask);
  PelixResult<std::string> IFACE_GetUnusedIP(const std::string& subnet, const std::string& mask,
                                             uint32_t startLastOctet);
  // The new address, or an empty one when the device did not show up with one in time.
  PelixResult<std::string> IFACE_R5300TMV_SetDhcpOn_GetNewIP(const std::string& mac,
                                                             const std::string& ip,
                                                             const std::string& login,
                                                             const std::string& password,
                                                             uint32_t timeOutSec);
  // A second search path with its own address list, options, scan and node cursors. It is not
  // called in TADS4.cpp.
  PelixDone NET_Init();
  PelixDone NET_ClearAddresses();
  PelixDone NET_AddAddressDefault(const std::string& ip, const std::string& mask);
  PelixDone NET_AddAddressesDHCP();
  PelixDone NET_AddAddressesHost();
  PelixDone NET_FilterOrvek(bool on);
  PelixDone NET_CheckTelnetPort(bool on);
  PelixDone NET_TimeOutPortScan(uint32_t ms);
  PelixDone NET_TimeOutSnifferArp(uint32_t ms);
  PelixDone NET_TimeOutSnifferDhcpDiscover(uint32_t ms);
  PelixDone NET_SleepAfterScanBeforeFilter(uint32_t ms);
  PelixDone NET_SleepInDeviceSearchAuto(uint32_t ms);
  PelixDone NET_Scan();
  PelixDone NET_First();
  PelixDone NET_Next();
  PelixResult<bool> NET_EOF();
  PelixResult<std::string> NET_IP();
  PelixDone NET_NODE_First();
  PelixDone NET_NODE_Next();
  PelixResult<bool> NET_NODE_EOF();
  PelixResult<std::string> NET_NODE_IP();
  PelixResult<std::string> NET_NODE_MAC();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class PelixAdap : public PelixObjectBase {
 public:
  PelixAdap();
  ~PelixAdap();

  // The same cursor pattern over adapters, with one read per entry.
  PelixDone ADAP_First();
  PelixDone ADAP_Next();
  PelixResult<bool> ADAP_EOF();
  PelixResult<uint32_t> ADAP_MediaSubType();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
