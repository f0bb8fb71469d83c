#pragma once
// The telnet session object of Kestrum as its clients see it: identifiers, the dual interface
// IOvTelnetE in table order, and the event interface _IOvTelnetEEvents.
// ProgIDs: "Kestrum.OvTelnetE" and "Kestrum.OvTelnetE.1".

#include "Platform/com/ComInterfaces.h"

#include <cstdint>

namespace kestrum {

using platform::com::BSTR;
using platform::com::HRESULT;

inline constexpr platform::com::CLSID CLSID_OvTelnetE = {
    0x52F373E1, 0xC308, 0x4E24, {0xA1, 0xE8, 0xB5, 0xEC, 0xDD, 0x60, 0x74, 0xE9}};
inline constexpr platform::com::IID IID_IOvTelnetE = {
    0x6A2A5CF5, 0x2CA8, 0x41EC, {0x95, 0x55, 0xB5, 0xB3, 0x48, 0xB5, 0xB2, 0x31}};
inline constexpr platform::com::IID DIID__IOvTelnetEEvents = {
    0xF8385EAA, 0xE280, 0x4C6C, {0x9C, 0xC7, 0x78, 0xC2, 0x09, 0x69, 0x93, 0x15}};
inline constexpr platform::com::GUID LIBID_KestrumLib = {
    0x1870E7F6, 0xA768, 0x4E79, {0xBC, 0x42, 0x16, 0xEA, 0xB0, 0xF5, 0x79, 0xC2}};
inline constexpr platform::com::GUID APPID_Kestrum = {
    0x76440FD8, 0x924E, 0x46F9, {0x92, 0xF4, 0xA7, 0xF9, 0xCF, 0xCB, 0x59, 0x42}};

inline constexpr char16_t kProgIdOvTelnetE[] = u"Kestrum.OvTelnetE";
inline constexpr char16_t kProgIdOvTelnetE1[] = u"Kestrum.OvTelnetE.1";

// DISPIDs of IOvTelnetE.
enum OvTelnetEDispId : platform::com::DISPID {
  DISPID_AddReplyLogin = 1,
  DISPID_AddReplyPassword = 2,
  DISPID_AddReplyPrompt = 3,
  DISPID_ClearReplyAll = 4,
  DISPID_ConnectX = 5,
  DISPID_DisconnectX = 6,
  DISPID_FilterTelnetBuffer = 7,
  DISPID_HostIP = 8,
  DISPID_HostPort = 9,
  DISPID_login = 10,
  DISPID_password = 11,
  DISPID_SendCommand1 = 12,
  DISPID_SendCommand2 = 13,
  DISPID_SendCommand3 = 14,
  DISPID_TimeOutGlobal = 15,
  DISPID_WaitString1 = 16,
  DISPID_WaitString2 = 17,
  DISPID_ClearReplyLogin = 18,
  DISPID_ClearReplyPassword = 19,
  DISPID_ClearReplyPrompt = 20,
  DISPID_SendCommand4 = 21,
  DISPID_SendCommand5 = 22,
};

// _IOvTelnetEEvents: the client implements it as a dispatch interface.
inline constexpr platform::com::DISPID DISPID_Progress = 1;

// Result codes reported through the `result` out-parameters.
enum TelnetResult : std::uint32_t {
  kTelnetOk = 0,
  kTelnetReceiveFailed = 3,  // also: no connection, or a text argument over its length limit
  kTelnetTimeout = 6,        // time-out, silence, or the device closed the connection
  kTelnetNoLoginPrompt = 7,
  kTelnetLoginRefused = 8,
  kTelnetNoConnection = 9,
};

// Every member returns S_OK and reports its outcome in `result`, except that a text argument over
// its length limit is refused: members without a result return E_INVALIDARG and change nothing.
struct IOvTelnetE : platform::com::IDispatch {
  using Base = platform::com::IDispatch;
  static constexpr const platform::com::IID& iid = IID_IOvTelnetE;

  virtual HRESULT AddReplyLogin(BSTR login) noexcept = 0;
  virtual HRESULT AddReplyPassword(BSTR password) noexcept = 0;
  virtual HRESULT AddReplyPrompt(BSTR prompt) noexcept = 0;
  virtual HRESULT ClearReplyAll() noexcept = 0;
  virtual HRESULT ConnectX(std::uint32_t* result) noexcept = 0;
  virtual HRESULT DisconnectX(BSTR command, std::uint32_t* result) noexcept = 0;
  virtual HRESULT FilterTelnetBuffer(BSTR* buffer) noexcept = 0;
  virtual HRESULT get_HostIP(BSTR* value) noexcept = 0;
  virtual HRESULT put_HostIP(BSTR value) noexcept = 0;
  virtual HRESULT get_HostPort(std::uint16_t* value) noexcept = 0;
  virtual HRESULT put_HostPort(std::uint16_t value) noexcept = 0;
  virtual HRESULT get_login(BSTR* value) noexcept = 0;
  virtual HRESULT put_login(BSTR value) noexcept = 0;
  virtual HRESULT get_password(BSTR* value) noexcept = 0;
  virtual HRESULT put_password(BSTR value) noexcept = 0;
  virtual HRESULT SendCommand1(BSTR command, std::uint32_t time_out,
                               std::uint32_t* result) noexcept = 0;
  virtual HRESULT SendCommand2(BSTR command, std::uint32_t time_out, BSTR* reply,
                               std::uint32_t* result) noexcept = 0;
  virtual HRESULT SendCommand3(BSTR command, std::uint32_t time_out, BSTR wait_string, BSTR* reply,
                               std::uint32_t* result) noexcept = 0;
  virtual HRESULT get_TimeOutGlobal(std::uint32_t* value) noexcept = 0;
  virtual HRESULT put_TimeOutGlobal(std::uint32_t value) noexcept = 0;
  virtual HRESULT WaitString1(BSTR wait_string, std::uint32_t time_out,
                              std::uint32_t* result) noexcept = 0;
  virtual HRESULT WaitString2(BSTR wait_string, std::uint32_t time_out, BSTR* reply,
                              std::uint32_t* result) noexcept = 0;
  virtual HRESULT ClearReplyLogin() noexcept = 0;
  virtual HRESULT ClearReplyPassword() noexcept = 0;
  virtual HRESULT ClearReplyPrompt() noexcept = 0;
  virtual HRESULT SendCommand4(BSTR command, std::uint32_t time_out, std::uint32_t isleep,
                               BSTR* reply, std::uint32_t* result) noexcept = 0;
  virtual HRESULT SendCommand5(BSTR command, std::uint32_t time_out, BSTR file_name,
                               std::uint32_t* result) noexcept = 0;

 protected:
  ~IOvTelnetE() = default;
};

}  // namespace kestrum
