#pragma once
// VARIANT as far as late-bound calls need it, and the argument block of IDispatch::Invoke.

#include "Platform/com/Bstr.h"
#include "Platform/com/ComTypes.h"

#include <cstdint>

namespace platform::com {

struct IUnknown;
struct IDispatch;

using VARTYPE = std::uint16_t;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_BYREF = 0x4000;
constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

struct VARIANT {
  VARTYPE vt;
  std::uint16_t reserved1;
  std::uint16_t reserved2;
  std::uint16_t reserved3;
  union {
    std::int32_t lVal;
    std::uint32_t ulVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    std::uint8_t bVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    std::int32_t* plVal;
    std::uint32_t* pulVal;
    std::int16_t* piVal;
    std::uint16_t* puiVal;
    std::uint8_t* pbVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    void* byref;
    std::int64_t padding[2];
  };
};

// Arguments of a late-bound call, the last argument first.
struct DISPPARAMS {
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  std::uint32_t cArgs;
  std::uint32_t cNamedArgs;
};

// Exception details of a late-bound call; no member of our servers raises one, so it stays opaque.
struct EXCEPINFO;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

void VariantInit(VARIANT* v) noexcept;
// Frees what the variant owns (a BSTR, an interface reference) and makes it empty.
// A by-reference variant owns nothing.
HRESULT VariantClear(VARIANT* v) noexcept;
// Copies, taking a reference or a text copy as needed.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) noexcept;

// Builders for callers of Invoke; the variant takes ownership of a BSTR given to it.
VARIANT VariantEmpty() noexcept;
VARIANT VariantI4(std::int32_t value) noexcept;
VARIANT VariantUI4(std::uint32_t value) noexcept;
VARIANT VariantUI2(std::uint16_t value) noexcept;
VARIANT VariantBool(bool value) noexcept;
VARIANT VariantBstr(BSTR owned) noexcept;
VARIANT VariantByRef(VARTYPE type, void* target) noexcept;

// Owns one VARIANT and clears it on destruction.
class Variant {
 public:
  Variant() noexcept { VariantInit(&value_); }
  explicit Variant(const VARIANT& owned) noexcept : value_(owned) {}
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* get() noexcept { return &value_; }
  const VARIANT& operator*() const noexcept { return value_; }
  const VARIANT* operator->() const noexcept { return &value_; }

 private:
  VARIANT value_;
};

}  // namespace platform::com
