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

HRESULT CAdap::get_ADAP_Name(BSTR* pVal) noexcept {
  PutText(pVal, adapters_.Current().name);
  return com::S_OK;
}

HRESULT CAdap::get_ADAP_PnPDeviceID(BSTR* pVal) noexcept {
  PutText(pVal, adapters_.Current().pnpDeviceId);
  return com::S_OK;
}

HRESULT CAdap::get_ADAP_DeviceDesc(BSTR* pVal) noexcept {
  PutText(pVal, adapters_.Current().description);
  return com::S_OK;
}

HRESULT CAdap::get_ADAP_MediaSubType(uint32_t* pVal) noexcept {
  PutValue(pVal, adapters_.Current().mediaSubType);
  return com::S_OK;
}

// Journalled like every change of the PC, so that a rollback switches the adapter back.
HRESULT CAdap::ADAP_Enable() noexcept {
  CRollback journal(SystemPcNetwork());
  DisableEnableConnections(SystemPcNetwork(), adapters_.Current().pnpDeviceId, true, &journal);
  return com::S_OK;
}

HRESULT CAdap::ADAP_Disable() noexcept {
  CRollback journal(SystemPcNetwork());
  DisableEnableConnections(SystemPcNetwork(), adapters_.Current().pnpDeviceId, false, &journal);
  return com::S_OK;
}

HRESULT CAdap::ADAP_First() noexcept {
  adapters_.Clear();
  adapters_.Load(SystemPcNetwork());
  adapters_.First();
  return com::S_OK;
}

HRESULT CAdap::ADAP_Next() noexcept {
  adapters_.Next();
  return com::S_OK;
}

HRESULT CAdap::get_ADAP_EOF(VARIANT_BOOL* pVal) noexcept {
  PutFlag(pVal, adapters_.Eof());
  return com::S_OK;
}

}  // namespace pelix
