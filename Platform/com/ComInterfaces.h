#pragma once
// The infrastructure interfaces. Every interface is a struct of pure virtual functions in a fixed
// order; only raw pointers, integers, BSTR, VARIANT and HRESULT cross it, and no member throws.
// Each interface names its id (`iid`) and its base interface (`Base`) so that QueryInterface tables
// can be generated (see ComObject.h).

#include "Platform/com/ComTypes.h"
#include "Platform/com/Variant.h"

#include <cstdint>

namespace platform::com {

struct IUnknown {
  static constexpr const IID& iid = IID_IUnknown;
  virtual HRESULT QueryInterface(const IID& iid, void** object) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

struct ITypeInfo;

struct IDispatch : IUnknown {
  using Base = IUnknown;
  static constexpr const IID& iid = IID_IDispatch;
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) noexcept = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, LCID locale, ITypeInfo** info) noexcept = 0;
  virtual HRESULT GetIDsOfNames(const IID& riid, char16_t** names, std::uint32_t count, LCID locale,
                                DISPID* ids) noexcept = 0;
  virtual HRESULT Invoke(DISPID id, const IID& riid, LCID locale, std::uint16_t flags,
                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                         std::uint32_t* argumentError) noexcept = 0;

 protected:
  ~IDispatch() = default;
};

struct IClassFactory : IUnknown {
  using Base = IUnknown;
  static constexpr const IID& iid = IID_IClassFactory;
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** object) noexcept = 0;
  virtual HRESULT LockServer(std::int32_t lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

struct IConnectionPoint;

struct IConnectionPointContainer : IUnknown {
  using Base = IUnknown;
  static constexpr const IID& iid = IID_IConnectionPointContainer;
  // Enumeration is not supported: E_NOTIMPL.
  virtual HRESULT EnumConnectionPoints(void** enumerator) noexcept = 0;
  virtual HRESULT FindConnectionPoint(const IID& riid, IConnectionPoint** point) noexcept = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

struct IConnectionPoint : IUnknown {
  using Base = IUnknown;
  static constexpr const IID& iid = IID_IConnectionPoint;
  virtual HRESULT GetConnectionInterface(IID* riid) noexcept = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) noexcept = 0;
  virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) noexcept = 0;
  virtual HRESULT Unadvise(std::uint32_t cookie) noexcept = 0;
  // Enumeration is not supported: E_NOTIMPL.
  virtual HRESULT EnumConnections(void** enumerator) noexcept = 0;

 protected:
  ~IConnectionPoint() = default;
};

}  // namespace platform::com
