/*
 * Implements a connection point that holds advised sinks as IDispatch references in numbered
 * slots, a dispatch sink that routes Invoke to per-DISPID handlers, and a client helper that ties
 * a sink to a source. Advise fills the first free slot and returns slot plus one as the cookie,
 * Unadvise empties that slot, and Fire calls each filled slot. EventConnection finds the point
 * through the source's container, advises, and keeps point and cookie until Disconnect.
 */
#include "Platform/com/ConnectionPoint.h"

namespace platform::com {

ConnectionPoint::~ConnectionPoint() {
  for (IDispatch* sink : sinks_)
    if (sink) sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!(iid == IID_IUnknown) && !(iid == IID_IConnectionPoint)) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) noexcept {
  if (!iid) return E_POINTER;
  *iid = eventIid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(
    IConnectionPointContainer** container) noexcept {
  if (!container) return E_POINTER;
  container_->AddRef();
  *container = container_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) noexcept {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  void* found = nullptr;
  // The event interface is tried first and IDispatch second; either success leaves one reference
  // in found, which the slot or the catch below takes over.
  if (FAILED(sink->QueryInterface(eventIid_, &found)) &&
      FAILED(sink->QueryInterface(IID_IDispatch, &found)))
    return CONNECT_E_CANNOTCONNECT;
  auto* dispatch = static_cast<IDispatch*>(found);
  std::size_t slot = 0;
  while (slot < sinks_.size() && sinks_[slot]) ++slot;
  try {
    // Growing the vector is the only step that can throw; on failure the reference from
    // QueryInterface is dropped so it does not leak.
    if (slot == sinks_.size()) sinks_.push_back(nullptr);
  } catch (...) {
    dispatch->Release();
    return E_OUTOFMEMORY;
  }
  sinks_[slot] = dispatch;
  *cookie = static_cast<std::uint32_t>(slot + 1);
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) noexcept {
  // Cookie 0, a cookie past the end, or one already unadvised all give CONNECT_E_NOCONNECTION, so
  // repeating an Unadvise fails with that code.
  if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = sinks_[cookie - 1];
  sinks_[cookie - 1] = nullptr;
  sink->Release();
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(void** enumerator) noexcept {
  if (enumerator) *enumerator = nullptr;
  return E_NOTIMPL;
}

std::size_t ConnectionPoint::ConnectionCount() const noexcept {
  std::size_t count = 0;
  for (IDispatch* sink : sinks_)
    if (sink) ++count;
  return count;
}

void ConnectionPoint::Fire(DISPID id) noexcept {
  // Each sink gets an extra reference in a copy first, so a sink that unadvises itself during its
  // call stays alive until its Release below, and changes to sinks_ do not disturb the loop.
  std::vector<IDispatch*> snapshot;
  try {
    snapshot.reserve(sinks_.size());
    for (IDispatch* sink : sinks_) {
      if (sink) {
        sink->AddRef();
        snapshot.push_back(sink);
      }
    }
  } catch (...) {
    // If reserving or copying throws, the references already taken are returned and no event is
    // sent.
    for (IDispatch* sink : snapshot) sink->Release();
    return;
  }
  for (IDispatch* sink : snapshot) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                 nullptr);
    sink->Release();
  }
}

HRESULT FindSingleConnectionPoint(ConnectionPoint& point, const IID& iid,
                                  IConnectionPoint** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(iid == point.EventIid())) return CONNECT_E_NOCONNECTION;
  point.AddRef();
  *out = &point;
  return S_OK;
}

IUnknown* DispatchSink::ExtraInterface(const IID& iid) noexcept {
  return iid == eventIid_ ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT DispatchSink::GetTypeInfoCount(std::uint32_t* count) noexcept {
  if (count) *count = 0;
  return S_OK;
}

HRESULT DispatchSink::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) noexcept {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT DispatchSink::GetIDsOfNames(const IID&, char16_t**, std::uint32_t count, LCID,
                                    DISPID* ids) noexcept {
  // The sink knows no names, so every requested id is set to DISPID_UNKNOWN; sources must call by
  // DISPID.
  for (std::uint32_t i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchSink::Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*,
                             EXCEPINFO*, std::uint32_t*) noexcept {
  auto it = handlers_.find(id);
  // A DISPID with no handler, or an empty std::function, still reports success to the source.
  if (it == handlers_.end() || !it->second) return S_OK;
  try {
    it->second();
  } catch (...) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT EventConnection::Connect(IUnknown* source, const IID& eventIid, IUnknown* sink) noexcept {
  // Any earlier connection is dropped first, so a failed Connect leaves the object disconnected.
  Disconnect();
  if (!source || !sink) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(eventIid, point.Put());
  if (FAILED(hr)) return hr;
  std::uint32_t cookie = 0;
  hr = point->Advise(sink, &cookie);
  if (FAILED(hr)) return hr;
  point_ = std::move(point);
  cookie_ = cookie;
  return S_OK;
}

void EventConnection::Disconnect() noexcept {
  if (point_ && cookie_) point_->Unadvise(cookie_);
  point_.reset();
  cookie_ = 0;
}

}  // namespace platform::com
