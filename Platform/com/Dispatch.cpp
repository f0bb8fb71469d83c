/*
 * Converts variants to plain integers, texts and interface pointers for generated argument
 * unpacking, and implements table-driven GetIDsOfNames and Invoke. Name lookup matches only the
 * first name, ignoring ASCII case. Invoke collects the table's method, getter and putter for a
 * DISPID, picks one by the call flags, and hands the arguments to that entry's invoker.
 */
#include "Platform/com/Dispatch.h"

namespace platform::com {

namespace detail {

HRESULT ReadInteger(const VARIANT& v, std::int64_t& out) noexcept {
  // By-reference variants are read through their pointer; a null pointer is rejected before any
  // read.
  const bool byRef = (v.vt & VT_BYREF) != 0;
  if (byRef && !v.byref) return E_POINTER;
  switch (v.vt & ~VT_BYREF) {
    case VT_I2:
    // VARIANT_BOOL is 16 bits, so it is read like VT_I2 and true arrives as -1.
    case VT_BOOL:
      out = byRef ? *v.piVal : v.iVal;
      return S_OK;
    case VT_UI2:
      out = byRef ? *v.puiVal : v.uiVal;
      return S_OK;
    case VT_I4:
      out = byRef ? *v.plVal : v.lVal;
      return S_OK;
    case VT_UI4:
      out = byRef ? *v.pulVal : v.ulVal;
      return S_OK;
    case VT_UI1:
      out = byRef ? *v.pbVal : v.bVal;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ReadBstr(const VARIANT& v, BSTR& out) noexcept {
  if (v.vt == VT_BSTR) {
    out = v.bstrVal;
    return S_OK;
  }
  if (v.vt == (VT_BSTR | VT_BYREF)) {
    if (!v.pbstrVal) return E_POINTER;
    out = *v.pbstrVal;
    return S_OK;
  }
  if (v.vt == VT_EMPTY) {
    out = nullptr;
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ReadInterface(const VARIANT& v, VARTYPE type, IUnknown*& out) noexcept {
  VARTYPE base = static_cast<VARTYPE>(v.vt & ~VT_BYREF);
  // VT_EMPTY passes as a null interface; a VT_UNKNOWN value is refused when IDispatch is wanted,
  // while VT_DISPATCH is accepted for IUnknown because IDispatch derives from it.
  if (base != VT_DISPATCH && base != VT_UNKNOWN && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
  if (type == VT_DISPATCH && base == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  if (v.vt == VT_EMPTY) {
    out = nullptr;
  } else if (v.vt & VT_BYREF) {
    if (!v.ppunkVal) return E_POINTER;
    out = *v.ppunkVal;
  } else {
    out = v.punkVal;
  }
  return S_OK;
}

}  // namespace detail

namespace {

bool SameNameIgnoringCase(const char16_t* a, const char16_t* b) noexcept {
  auto lower = [](char16_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c - 'A' + 'a') : c;
  };
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  // Both strings must end together: "Host" against "HostIP" stops with *b at 'I' and gives false.
  return *a == *b;
}

}  // namespace

HRESULT DispatchIdsOfNames(std::span<const DispatchEntry> table, char16_t** names,
                           std::uint32_t count, DISPID* ids) noexcept {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Only names[0], the member name, is looked up; with count above 1 the parameter names stay
  // DISPID_UNKNOWN.
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  for (const DispatchEntry& entry : table) {
    if (SameNameIgnoringCase(entry.name, names[0])) {
      ids[0] = entry.id;
      // Parameter names are not known: only positional arguments are supported.
      return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchInvoke(std::span<const DispatchEntry> table, void* self, DISPID id, const IID& riid,
                       std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                       std::uint32_t* argumentError) noexcept {
  if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  const DispatchEntry* method = nullptr;
  const DispatchEntry* getter = nullptr;
  const DispatchEntry* putter = nullptr;
  for (const DispatchEntry& entry : table) {
    if (entry.id != id) continue;
    if (entry.kind == DISPATCH_METHOD)
      method = &entry;
    else if (entry.kind == DISPATCH_PROPERTYGET)
      getter = &entry;
    else if (entry.kind == DISPATCH_PROPERTYPUT)
      putter = &entry;
  }
  const std::uint32_t named = params ? params->cNamedArgs : 0;
  // A put needs exactly one argument, named DISPID_PROPERTYPUT; a single named argument with
  // another id gives DISP_E_PARAMNOTFOUND, any other mismatch DISP_E_BADPARAMCOUNT.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (!putter) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 1 || named != 1 || !params->rgdispidNamedArgs ||
        params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return named == 1 ? DISP_E_PARAMNOTFOUND : DISP_E_BADPARAMCOUNT;
    return putter->invoke(self, params, nullptr, argumentError);
  }
  const DispatchEntry* chosen = nullptr;
  // When a caller sets both PROPERTYGET and METHOD, a getter wins over a method with the same
  // DISPID.
  if ((flags & DISPATCH_PROPERTYGET) && getter)
    chosen = getter;
  else if ((flags & DISPATCH_METHOD) && method)
    chosen = method;
  if (!chosen) return DISP_E_MEMBERNOTFOUND;
  if (named != 0) return DISP_E_NONAMEDARGS;
  // Guards the invoker, which indexes rgvarg for each argument.
  if (params && params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
  return chosen->invoke(self, params, result, argumentError);
}

}  // namespace platform::com
