#pragma once
// Basic types of the component layer: result codes, GUIDs and the standard interface ids.
// Everything here is plain data so it can cross a shared-library boundary.

#include <cstdint>

namespace platform::com {

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using LCID = std::uint32_t;
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr HRESULT Hresult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = Hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = Hresult(0x80004002);
constexpr HRESULT E_POINTER = Hresult(0x80004003);
constexpr HRESULT E_FAIL = Hresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = Hresult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = Hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = Hresult(0x80070057);
constexpr HRESULT E_ACCESSDENIED = Hresult(0x80070005);
constexpr HRESULT E_FILE_NOT_FOUND = Hresult(0x80070002);
constexpr HRESULT E_CANCELLED = Hresult(0x800704C7);
constexpr HRESULT E_NOT_CONNECTED = Hresult(0x800704D5);
constexpr HRESULT CLASS_E_NOAGGREGATION = Hresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = Hresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = Hresult(0x80040154);
constexpr HRESULT REGDB_E_WRITEREGDB = Hresult(0x80040151);
constexpr HRESULT CO_E_NOTINITIALIZED = Hresult(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = Hresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = Hresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = Hresult(0x800401F9);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = Hresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = Hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = Hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = Hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = Hresult(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = Hresult(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = Hresult(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = Hresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = Hresult(0x8002000F);
constexpr HRESULT CONNECT_E_NOCONNECTION = Hresult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = Hresult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = Hresult(0x80040202);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The 16 bytes of a GUID in the usual layout: Data1 to Data3 are numbers (host order), Data4 is
// bytes.
struct GUID {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces required, hex digits of either case).
// Returns false and leaves `out` alone on any other text. `text` is UTF-16, zero-terminated.
bool ParseGuid(const char16_t* text, GUID& out);
bool ParseGuid(const char* text, GUID& out);
// Writes the braced upper-case form (38 characters and a terminating zero) into `out`.
void FormatGuid(const GUID& guid, char out[39]);
void FormatGuid(const GUID& guid, char16_t out[39]);

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// Proxy/stub class written beside every automation interface at registration.
inline constexpr CLSID CLSID_PSOAInterface = {
    0x00020424, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Class context flags accepted by the creation functions (only in-process servers exist).
constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr std::uint32_t CLSCTX_ALL = 0x17;

// Thread initialisation flags.
constexpr std::uint32_t COINIT_MULTITHREADED = 0x0;
constexpr std::uint32_t COINIT_APARTMENTTHREADED = 0x2;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

}  // namespace platform::com
