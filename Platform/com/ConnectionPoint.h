#pragma once
// Outgoing event interfaces. Server side: a connection point held inside the object and the
// container interface that finds it. Client side: a dispatch sink that maps event DISPIDs to
// handlers, and a connection that advises it and unadvises on destruction.

#include "Platform/com/ComObject.h"
#include "Platform/com/ComPtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace platform::com {

// A connection point for one event (dispatch) interface. It lives inside its container object and
// shares that object's reference count.
class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer* container, const IID& eventIid) noexcept
      : container_(container), eventIid_(eventIid) {}
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) noexcept override;
  std::uint32_t AddRef() noexcept override { return container_->AddRef(); }
  std::uint32_t Release() noexcept override { return container_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) noexcept override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) noexcept override;
  // The sink must answer the event interface or IDispatch. The cookie is never 0.
  HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) noexcept override;
  HRESULT Unadvise(std::uint32_t cookie) noexcept override;
  HRESULT EnumConnections(void** enumerator) noexcept override;

  const IID& EventIid() const noexcept { return eventIid_; }
  std::size_t ConnectionCount() const noexcept;

  // Calls the event method `id` without arguments on every sink, in the order they were
  // advised, each held by a reference for the call. A sink's failure does not stop the others,
  // and a sink may unadvise itself from inside the call.
  void Fire(DISPID id) noexcept;

 private:
  IConnectionPointContainer* container_;
  IID eventIid_;
  std::vector<IDispatch*> sinks_;  // a free slot is null; cookie = slot + 1
};

// FindConnectionPoint over one point: a new reference to it when `iid` is its event interface.
HRESULT FindSingleConnectionPoint(ConnectionPoint& point, const IID& iid,
                                  IConnectionPoint** out) noexcept;

// IConnectionPointContainer for an object with one event interface `EventIid`; list it in
// ComObject's interfaces.
template <const IID& EventIid>
class SingleConnectionPointContainer : public IConnectionPointContainer {
 public:
  using Base = IUnknown;
  static constexpr const IID& iid = IID_IConnectionPointContainer;

  SingleConnectionPointContainer() noexcept : point_(this, EventIid) {}

  HRESULT EnumConnectionPoints(void** enumerator) noexcept override {
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) noexcept override {
    return FindSingleConnectionPoint(point_, iid, point);
  }

  com::ConnectionPoint& ConnectionPoint() noexcept { return point_; }

 private:
  com::ConnectionPoint point_;
};

// A client's event sink: an IDispatch that answers the event interface's id too, and calls the
// handler registered for each DISPID. Unknown DISPIDs are accepted and ignored.
class DispatchSink final : public ComObject<DispatchSink, IDispatch> {
 public:
  explicit DispatchSink(const IID& eventIid) noexcept : eventIid_(eventIid) {}

  void On(DISPID id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

  IUnknown* ExtraInterface(const IID& iid) noexcept;
  HRESULT GetTypeInfoCount(std::uint32_t* count) noexcept override;
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) noexcept override;
  HRESULT GetIDsOfNames(const IID&, char16_t** names, std::uint32_t count, LCID,
                        DISPID* ids) noexcept override;
  HRESULT Invoke(DISPID id, const IID& riid, LCID, std::uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO*, std::uint32_t* argumentError) noexcept override;

 private:
  IID eventIid_;
  std::map<DISPID, std::function<void()>> handlers_;
};

// Advises a sink on a source's connection point for `eventIid` and unadvises on destruction.
class EventConnection {
 public:
  EventConnection() = default;
  ~EventConnection() { Disconnect(); }
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;

  HRESULT Connect(IUnknown* source, const IID& eventIid, IUnknown* sink) noexcept;
  void Disconnect() noexcept;
  bool Connected() const noexcept { return cookie_ != 0; }

 private:
  ComPtr<IConnectionPoint> point_;
  std::uint32_t cookie_ = 0;
};

}  // namespace platform::com
