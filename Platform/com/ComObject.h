#pragma once
// Building blocks for objects that implement interfaces: reference counting, generated
// QueryInterface, the library's lock count and class factories.
//
//   class Session final : public com::ComObject<Session, IOvTelnetE,
//   com::IConnectionPointContainer> { ... }; auto* s =
//   com::ComObject<...>::create<Session>(args...);   // count 1, caller owns the reference
//
// QueryInterface answers IUnknown, every listed interface and every interface each of them derives
// from (found through the interface's `Base`), plus any ids the class lists in `ExtraInterface()`.

#include "Platform/com/ComInterfaces.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>

namespace platform::com {

// Lock count of the library this code is linked into: every live object and every LockServer(true)
// holds it above zero. The count is per shared library because each library links its own copy.
long ModuleLockCount() noexcept;
void ModuleLock() noexcept;
void ModuleUnlock() noexcept;

namespace detail {

template <class I, class = void>
struct HasBase : std::false_type {};
template <class I>
struct HasBase<I, std::void_t<typename I::Base>> : std::true_type {};

// True when `iid` names I or one of the interfaces it derives from (IUnknown excluded).
template <class I>
bool MatchesChain(const IID& iid) {
  if constexpr (std::is_same_v<I, IUnknown>) {
    return false;
  } else {
    if (iid == I::iid) return true;
    if constexpr (HasBase<I>::value) return MatchesChain<typename I::Base>(iid);
    return false;
  }
}

}  // namespace detail

template <class Derived, class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  template <class T = Derived, class... Args>
  static T* Create(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object) object->AddRef();
    return object;
  }

  HRESULT QueryInterface(const IID& iid, void** object) noexcept override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else if (!FindInterface<First, Rest...>(iid, object)) {
      IUnknown* extra = static_cast<Derived*>(this)->ExtraInterface(iid);
      if (!extra) return E_NOINTERFACE;
      *object = extra;
    }
    AddRef();
    return S_OK;
  }

  std::uint32_t AddRef() noexcept override { return ++references_; }

  std::uint32_t Release() noexcept override {
    std::uint32_t left = --references_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  // The IUnknown of the object (the identity that QueryInterface(IID_IUnknown) gives).
  IUnknown* Identity() noexcept { return static_cast<First*>(this); }

  // Further interfaces (a class answers ids beyond its bases here, e.g. an event interface).
  IUnknown* ExtraInterface(const IID&) noexcept { return nullptr; }

 protected:
  ComObject() noexcept { ModuleLock(); }
  virtual ~ComObject() { ModuleUnlock(); }

 private:
  template <class I, class... More>
  bool FindInterface(const IID& iid, void** object) noexcept {
    if (detail::MatchesChain<I>(iid)) {
      *object = static_cast<I*>(this);
      return true;
    }
    if constexpr (sizeof...(More) > 0) return FindInterface<More...>(iid, object);
    return false;
  }

  std::atomic<std::uint32_t> references_{0};
};

// Creates one class. `Create` is `HRESULT(const IID&, void**)`: makes a new object and queries it.
using ObjectCreator = HRESULT (*)(const IID& iid, void** object);

// Creates a T with its default constructor and hands out the interface asked for.
template <class T>
HRESULT CreateObject(const IID& iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  T* instance = T::template Create<T>();
  if (!instance) return E_OUTOFMEMORY;
  HRESULT hr = instance->QueryInterface(iid, object);
  instance->Release();
  return hr;
}

// A class factory for one creator. Aggregation is not supported.
class ClassFactory final : public ComObject<ClassFactory, IClassFactory> {
 public:
  explicit ClassFactory(ObjectCreator creator) noexcept : creator_(creator) {}
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) noexcept override;
  HRESULT LockServer(std::int32_t lock) noexcept override;

 private:
  ObjectCreator creator_;
};

}  // namespace platform::com
