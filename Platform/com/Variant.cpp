/*
 * Implements the ownership rules of VARIANT for late-bound calls. Clearing releases an owned BSTR
 * or interface reference unless the variant is by-reference. Copying duplicates text and adds
 * references before it releases what the destination held. The builders all start from an empty
 * variant and fill one union member with its type tag.
 */
#include "Platform/com/Variant.h"

#include "Platform/com/ComInterfaces.h"

namespace platform::com {

void VariantInit(VARIANT* v) noexcept {
  if (!v) return;
  *v = VARIANT{};
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) noexcept {
  if (!v) return E_INVALIDARG;
  if (!(v->vt & VT_BYREF)) {
    switch (v->vt) {
      case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
      case VT_DISPATCH:
        if (v->pdispVal) v->pdispVal->Release();
        break;
      case VT_UNKNOWN:
        if (v->punkVal) v->punkVal->Release();
        break;
      default:
        break;
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) noexcept {
  if (!dest || !source) return E_INVALIDARG;
  // Self-copy returns at once with the value untouched.
  if (dest == source) return S_OK;
  VARIANT copy = *source;
  if (!(copy.vt & VT_BYREF)) {
    switch (copy.vt) {
      case VT_BSTR:
        if (source->bstrVal) {
          copy.bstrVal = AllocBstr(BstrView(source->bstrVal));
          // On allocation failure dest is still unchanged, because it is cleared only after the
          // copy holds everything it needs.
          if (!copy.bstrVal) return E_OUTOFMEMORY;
        }
        break;
      case VT_DISPATCH:
        if (copy.pdispVal) copy.pdispVal->AddRef();
        break;
      case VT_UNKNOWN:
        if (copy.punkVal) copy.punkVal->AddRef();
        break;
      default:
        break;
    }
  }
  // dest's old contents are released first, so dest must already hold an initialised variant, not
  // arbitrary memory.
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

VARIANT VariantEmpty() noexcept {
  VARIANT v;
  VariantInit(&v);
  return v;
}

VARIANT VariantI4(std::int32_t value) noexcept {
  VARIANT v = VariantEmpty();
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT VariantUI4(std::uint32_t value) noexcept {
  VARIANT v = VariantEmpty();
  v.vt = VT_UI4;
  v.ulVal = value;
  return v;
}

VARIANT VariantUI2(std::uint16_t value) noexcept {
  VARIANT v = VariantEmpty();
  v.vt = VT_UI2;
  v.uiVal = value;
  return v;
}

VARIANT VariantBool(bool value) noexcept {
  VARIANT v = VariantEmpty();
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT VariantBstr(BSTR owned) noexcept {
  VARIANT v = VariantEmpty();
  v.vt = VT_BSTR;
  v.bstrVal = owned;
  return v;
}

VARIANT VariantByRef(VARTYPE type, void* target) noexcept {
  VARIANT v = VariantEmpty();
  // The by-reference flag is ORed onto the base type, e.g. VT_I4 gives 0x4003, and VariantClear
  // then frees nothing through target.
  v.vt = static_cast<VARTYPE>(type | VT_BYREF);
  v.byref = target;
  return v;
}

}  // namespace platform::com
