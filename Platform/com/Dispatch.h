#pragma once
// Late binding for dual interfaces: a table of members by DISPID, generated argument unpacking,
// and an IDispatch implementation over the table.
//
//   static const com::DispatchEntry table[] = {
//       com::dispatchMethod<&IOvTelnetE::AddReplyLogin>(1, u"AddReplyLogin"),
//       com::dispatchGet<&IOvTelnetE::get_HostIP>(8, u"HostIP"),
//       com::dispatchPut<&IOvTelnetE::put_HostIP>(8, u"HostIP"),
//   };
//   class COvTelnetE : public com::ComObject<COvTelnetE, com::DispatchImpl<COvTelnetE, IOvTelnetE>>
//   {
//       static std::span<const com::DispatchEntry> DispatchTable() { return table; }
//   };
//
// Arguments arrive last first in DISPPARAMS. A parameter of pointer type (other than BSTR and the
// interface pointers) is an out-parameter: the caller passes a VT_BYREF variant of the matching
// type. When the caller passes one argument fewer than the member has and the last parameter is an
// out-parameter, that parameter is the return value and goes to the result variant.
// A property put takes its value as the named argument DISPID_PROPERTYPUT.

#include "Platform/com/ComInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::com {

constexpr HRESULT DISP_E_NONAMEDARGS = Hresult(0x80020007);

using DispatchInvoker = HRESULT (*)(void* self, DISPPARAMS* params, VARIANT* result,
                                    std::uint32_t* argumentError);

struct DispatchEntry {
  DISPID id;
  const char16_t* name;
  std::uint16_t kind;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
  DispatchInvoker invoke;
};

// Member lookup by name, case-insensitive (ASCII), as GetIDsOfNames answers it.
HRESULT DispatchIdsOfNames(std::span<const DispatchEntry> table, char16_t** names,
                           std::uint32_t count, DISPID* ids) noexcept;
// Finds the entry for `id` and `flags` and calls it on `self` (the interface pointer of the table).
HRESULT DispatchInvoke(std::span<const DispatchEntry> table, void* self, DISPID id, const IID& riid,
                       std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                       std::uint32_t* argumentError) noexcept;

namespace detail {

template <class P>
constexpr bool isOutParameter = std::is_pointer_v<P> && !std::is_same_v<P, BSTR> &&
                                !std::is_same_v<P, IDispatch*> && !std::is_same_v<P, IUnknown*>;

// Reads an integer of any integer variant type (also by reference) into `out`.
HRESULT ReadInteger(const VARIANT& v, std::int64_t& out) noexcept;
HRESULT ReadBstr(const VARIANT& v, BSTR& out) noexcept;
HRESULT ReadInterface(const VARIANT& v, VARTYPE type, IUnknown*& out) noexcept;

template <class T>
HRESULT ReadValue(const VARIANT& v, T& out) noexcept {
  if constexpr (std::is_same_v<T, BSTR>) {
    return ReadBstr(v, out);
  } else if constexpr (std::is_same_v<T, IDispatch*> || std::is_same_v<T, IUnknown*>) {
    IUnknown* p = nullptr;
    HRESULT hr = readInterface(v, std::is_same_v<T, IDispatch*> ? VT_DISPATCH : VT_UNKNOWN, p);
    out = reinterpret_cast<T>(p);
    return hr;
  } else {
    static_assert(std::is_integral_v<T>, "unsupported in-parameter type");
    std::int64_t value = 0;
    HRESULT hr = ReadInteger(v, value);
    if (FAILED(hr)) return hr;
    if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return DISP_E_OVERFLOW;
    out = static_cast<T>(value);
    return S_OK;
  }
}

// The variant types a by-reference argument may carry for an out-parameter of type V*.
template <class V>
bool AcceptsByRef(VARTYPE type) noexcept {
  if (!(type & VT_BYREF)) return false;
  VARTYPE base = static_cast<VARTYPE>(type & ~VT_BYREF);
  if constexpr (std::is_same_v<V, BSTR>)
    return base == VT_BSTR;
  else if constexpr (std::is_same_v<V, IDispatch*>)
    return base == VT_DISPATCH;
  else if constexpr (std::is_same_v<V, IUnknown*>)
    return base == VT_UNKNOWN;
  else if constexpr (std::is_same_v<V, std::int16_t>)  // also VARIANT_BOOL
    return base == VT_BOOL || base == VT_I2 || base == VT_UI2;
  else if constexpr (sizeof(V) == 4 && std::is_integral_v<V>)
    return base == VT_I4 || base == VT_UI4;
  else if constexpr (sizeof(V) == 2 && std::is_integral_v<V>)
    return base == VT_I2 || base == VT_UI2;
  else if constexpr (sizeof(V) == 1 && std::is_integral_v<V>)
    return base == VT_UI1;
  else
    return false;
}

// Stores a return value in the result variant, which takes ownership of texts and references.
template <class V>
void StoreResult(V value, VARIANT* result) noexcept {
  if (!result) {
    if constexpr (std::is_same_v<V, BSTR>)
      SysFreeString(value);
    else if constexpr (std::is_same_v<V, IDispatch*> || std::is_same_v<V, IUnknown*>) {
      if (value) value->Release();
    }
    return;
  }
  VariantClear(result);
  if constexpr (std::is_same_v<V, BSTR>) {
    result->vt = VT_BSTR;
    result->bstrVal = value;
  } else if constexpr (std::is_same_v<V, IDispatch*>) {
    result->vt = VT_DISPATCH;
    result->pdispVal = value;
  } else if constexpr (std::is_same_v<V, IUnknown*>) {
    result->vt = VT_UNKNOWN;
    result->punkVal = value;
  } else if constexpr (std::is_same_v<V, std::int16_t>) {
    result->vt = VT_BOOL;
    result->boolVal = value;
  } else if constexpr (std::is_same_v<V, std::uint16_t>) {
    result->vt = VT_UI2;
    result->uiVal = value;
  } else if constexpr (std::is_same_v<V, std::uint32_t>) {
    result->vt = VT_UI4;
    result->ulVal = value;
  } else if constexpr (std::is_same_v<V, std::int32_t>) {
    result->vt = VT_I4;
    result->lVal = value;
  } else if constexpr (std::is_same_v<V, std::uint8_t>) {
    result->vt = VT_UI1;
    result->bVal = value;
  } else {
    static_assert(sizeof(V) == 0, "unsupported return type");
  }
}

// Holds one argument between unpacking and the call.
template <class P>
struct ArgumentSlot {
  P value{};
  HRESULT Read(const VARIANT& v) noexcept { return ReadValue(v, value); }
  void BindReturn() noexcept {}
  void StoreReturn(VARIANT*) noexcept {}
  P Pass() noexcept { return value; }
};

template <class V>
struct OutSlot {
  V local{};
  V* target = nullptr;
  HRESULT Read(const VARIANT& v) noexcept {
    if (!AcceptsByRef<V>(v.vt)) return DISP_E_TYPEMISMATCH;
    target = static_cast<V*>(v.byref);
    return S_OK;
  }
  void BindReturn() noexcept { target = &local; }
  void StoreReturn(VARIANT* result) noexcept { StoreResult<V>(local, result); }
  V* Pass() noexcept { return target; }
};

template <class P>
using Slot =
    std::conditional_t<isOutParameter<P>, OutSlot<std::remove_pointer_t<P>>, ArgumentSlot<P>>;

template <class Signature>
struct MemberTraits;
template <class C, class... P>
struct MemberTraits<HRESULT (C::*)(P...) noexcept> {
  using Class = C;
  using Parameters = std::tuple<P...>;
};
template <class C, class... P>
struct MemberTraits<HRESULT (C::*)(P...)> {
  using Class = C;
  using Parameters = std::tuple<P...>;
};

template <auto Member, class C, class... P, std::size_t... I>
HRESULT InvokeUnpacked(C* object, DISPPARAMS* params, VARIANT* result, std::uint32_t* argumentError,
                       std::tuple<P...>*, std::index_sequence<I...>) noexcept {
  constexpr std::size_t count = sizeof...(P);
  const std::uint32_t given = params ? params->cArgs : 0;
  bool returnsLast = false;
  if constexpr (count > 0) {
    using Last = std::tuple_element_t<count - 1, std::tuple<P...>>;
    if (given + 1 == count && isOutParameter<Last>) returnsLast = true;
  }
  if (given != count && !returnsLast) return DISP_E_BADPARAMCOUNT;
  std::tuple<Slot<P>...> slots;
  HRESULT hr = S_OK;
  auto fill = [&](auto& slot, std::size_t index) {
    if (FAILED(hr)) return;
    if (index < given) {
      std::size_t position = given - 1 - index;
      hr = slot.Read(params->rgvarg[position]);
      if (FAILED(hr) && argumentError) *argumentError = static_cast<std::uint32_t>(position);
    } else {
      slot.BindReturn();
    }
  };
  (fill(std::get<I>(slots), I), ...);
  (void)fill;
  if (FAILED(hr)) return hr;
  HRESULT called = (object->*Member)(std::get<I>(slots).Pass()...);
  if constexpr (count > 0) {
    if (returnsLast) std::get<count - 1>(slots).StoreReturn(result);
  }
  return called;
}

template <auto Member>
HRESULT InvokeMember(void* self, DISPPARAMS* params, VARIANT* result,
                     std::uint32_t* argumentError) noexcept {
  using Traits = MemberTraits<decltype(Member)>;
  using Parameters = typename Traits::Parameters;
  return InvokeUnpacked<Member>(static_cast<typename Traits::Class*>(self), params, result,
                                argumentError, static_cast<Parameters*>(nullptr),
                                std::make_index_sequence<std::tuple_size_v<Parameters>>());
}

}  // namespace detail

template <auto Member>
constexpr DispatchEntry DispatchMethod(DISPID id, const char16_t* name) {
  return {id, name, DISPATCH_METHOD, &detail::InvokeMember<Member>};
}
template <auto Member>
constexpr DispatchEntry DispatchGet(DISPID id, const char16_t* name) {
  return {id, name, DISPATCH_PROPERTYGET, &detail::InvokeMember<Member>};
}
template <auto Member>
constexpr DispatchEntry DispatchPut(DISPID id, const char16_t* name) {
  return {id, name, DISPATCH_PROPERTYPUT, &detail::InvokeMember<Member>};
}

// IDispatch of a dual interface `Interface` over `Derived::DispatchTable()`. Use it in place of the
// interface in ComObject's list; QueryInterface then answers the interface and IDispatch.
template <class Derived, class Interface>
class DispatchImpl : public Interface {
 public:
  using Base = Interface;
  static constexpr const IID& iid = Interface::iid;

  HRESULT GetTypeInfoCount(std::uint32_t* count) noexcept override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) noexcept override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(const IID&, char16_t** names, std::uint32_t count, LCID,
                        DISPID* ids) noexcept override {
    return DispatchIdsOfNames(Derived::DispatchTable(), names, count, ids);
  }
  HRESULT Invoke(DISPID id, const IID& riid, LCID, std::uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO*, std::uint32_t* argumentError) noexcept override {
    return DispatchInvoke(Derived::DispatchTable(), static_cast<Interface*>(this), id, riid, flags,
                          params, result, argumentError);
  }
};

}  // namespace platform::com
