#include "CAdap.h"

#include "CRollback.h"
#include "DisableEnableConnections.h"
#include "PcNetwork.h"
#include "ServerValues.h"

namespace pelix {

namespace {

const com::DispatchEntry kAdapTable[] = {
    com::dispatchGet<&IAdap::get_ADAP_Name>(1, u"ADAP_Name"),
    com::dispatchGet<&IAdap::get_ADAP_PnPDeviceID>(2, u"ADAP_PnPDeviceID"),
    com::dispatchGet<&IAdap::get_ADAP_DeviceDesc>(3, u"ADAP_DeviceDesc"),
    com::dispatchGet<&IAdap::get_ADAP_MediaSubType>(4, u"ADAP_MediaSubType"),
    com::dispatchMethod<&IAdap::ADAP_Enable>(5, u"ADAP_Enable"),
    com::dispatchMethod<&IAdap::ADAP_Disable>(6, u"ADAP_Disable"),
    com::dispatchMethod<&IAdap::ADAP_First>(7, u"ADAP_First"),
    com::dispatchMethod<&IAdap::ADAP_Next>(8, u"ADAP_Next"),
    com::dispatchGet<&IAdap::get_ADAP_EOF>(9, u"ADAP_EOF"),
};

}  // namespace

std::span<const com::DispatchEntry> CAdap::dispatchTable() { return kAdapTable; }

CAdap::CAdap() : CAdap(SystemPcNetwork()) {}

CAdap::CAdap(PcNetwork& network) : network_(network) {}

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
    CRollback journal(network_);
    DisableEnableConnections(network_, adapters_.Current().pnpDeviceId, true, &journal);
  });
}

HRESULT CAdap::ADAP_Disable() noexcept {
  return Guarded([&] {
    CRollback journal(network_);
    DisableEnableConnections(network_, adapters_.Current().pnpDeviceId, false, &journal);
  });
}

// A list that cannot be read whole stays empty.
HRESULT CAdap::ADAP_First() noexcept {
  adapters_.Clear();
  return Guarded([&] {
    try {
      adapters_.Load(network_);
    } catch (...) {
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

}  // namespace pelix
