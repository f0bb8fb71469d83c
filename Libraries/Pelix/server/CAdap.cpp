/*
 * Exposes the PC's adapter list to automation clients as a cursor. ADAP_First loads the list and
 * moves to its start, ADAP_Next steps, ADAP_EOF reports the end, and the getters read the adapter
 * under the cursor. Enable and Disable switch that adapter's connection and journal the change.
 * Each call runs inside Guarded.
 */
#include "Libraries/Pelix/server/CAdap.h"

#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "Libraries/Pelix/server/ServerValues.h"

namespace pelix::server {

namespace {

// Each entry binds a dispatch id and name to an IAdap member for late-bound callers.
const platform::com::DispatchEntry kAdapTable[] = {
    platform::com::DispatchGet<&IAdap::get_ADAP_Name>(1, u"ADAP_Name"),
    platform::com::DispatchGet<&IAdap::get_ADAP_PnPDeviceID>(2, u"ADAP_PnPDeviceID"),
    platform::com::DispatchGet<&IAdap::get_ADAP_DeviceDesc>(3, u"ADAP_DeviceDesc"),
    platform::com::DispatchGet<&IAdap::get_ADAP_MediaSubType>(4, u"ADAP_MediaSubType"),
    platform::com::DispatchMethod<&IAdap::ADAP_Enable>(5, u"ADAP_Enable"),
    platform::com::DispatchMethod<&IAdap::ADAP_Disable>(6, u"ADAP_Disable"),
    platform::com::DispatchMethod<&IAdap::ADAP_First>(7, u"ADAP_First"),
    platform::com::DispatchMethod<&IAdap::ADAP_Next>(8, u"ADAP_Next"),
    platform::com::DispatchGet<&IAdap::get_ADAP_EOF>(9, u"ADAP_EOF"),
};

}  // namespace

std::span<const platform::com::DispatchEntry> CAdap::DispatchTable() { return kAdapTable; }

// Without an argument the object works on the system network.
CAdap::CAdap() : CAdap(core::SystemPcNetwork()) {}

CAdap::CAdap(core::PcNetwork& network) : network_(network) {}

// The getters read the adapter under the cursor, so ADAP_First must have loaded the list first.
HRESULT CAdap::get_ADAP_Name(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, adapters_.Current().name); });
}

HRESULT CAdap::get_ADAP_PnPDeviceID(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, adapters_.Current().pnpDeviceId); });
}

HRESULT CAdap::get_ADAP_DeviceDesc(BSTR* pVal) noexcept {
  return Guarded([&] { PutText(pVal, adapters_.Current().description); });
}

HRESULT CAdap::get_ADAP_MediaSubType(uint32_t* pVal) noexcept {
  return Guarded([&] { PutValue(pVal, adapters_.Current().mediaSubType); });
}

// Journalled like every change of the PC, so that a rollback switches the adapter back.
HRESULT CAdap::ADAP_Enable() noexcept {
  return Guarded([&] {
    core::CRollback journal(network_);
    // True switches the connection on; ADAP_Disable passes false over the same path.
    core::DisableEnableConnections(network_, adapters_.Current().pnpDeviceId, true, &journal);
  });
}

HRESULT CAdap::ADAP_Disable() noexcept {
  return Guarded([&] {
    core::CRollback journal(network_);
    core::DisableEnableConnections(network_, adapters_.Current().pnpDeviceId, false, &journal);
  });
}

// A list that cannot be read whole stays empty.
HRESULT CAdap::ADAP_First() noexcept {
  // Cleared outside Guarded, so the old list is gone even if loading fails.
  adapters_.Clear();
  return Guarded([&] {
    try {
      adapters_.Load(network_);
    } catch (...) {
      // Rethrown after clearing so that Guarded still sees the failure.
      adapters_.Clear();
      throw;
    }
    adapters_.First();
  });
}

HRESULT CAdap::ADAP_Next() noexcept {
  return Guarded([&] { adapters_.Next(); });
}

HRESULT CAdap::get_ADAP_EOF(VARIANT_BOOL* pVal) noexcept {
  return Guarded([&] { PutFlag(pVal, adapters_.Eof()); });
}

}  // namespace pelix::server
