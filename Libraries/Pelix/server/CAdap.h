#pragma once
#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/server/PelixInterfaces.h"

#include "Platform/com/ComObject.h"
#include "Platform/com/Dispatch.h"

#include <span>

namespace pelix::core {
class PcNetwork;
}  // namespace pelix::core

namespace pelix::server {

// The adapter list object: the PC's network adapters with a cursor, and switching the connection
// of the adapter under the cursor (not journalled: the caller owns what it switches).
class CAdap final
    : public platform::com::ComObject<CAdap, platform::com::DispatchImpl<CAdap, IAdap>> {
 public:
  CAdap();
  // Over another network layer than the PC's own (tests).
  explicit CAdap(core::PcNetwork& network);

  static std::span<const platform::com::DispatchEntry> DispatchTable();

  HRESULT get_ADAP_Name(BSTR* pVal) noexcept override;
  HRESULT get_ADAP_PnPDeviceID(BSTR* pVal) noexcept override;
  HRESULT get_ADAP_DeviceDesc(BSTR* pVal) noexcept override;
  HRESULT get_ADAP_MediaSubType(uint32_t* pVal) noexcept override;
  HRESULT ADAP_Enable() noexcept override;
  HRESULT ADAP_Disable() noexcept override;
  HRESULT ADAP_First() noexcept override;
  HRESULT ADAP_Next() noexcept override;
  HRESULT get_ADAP_EOF(VARIANT_BOOL* pVal) noexcept override;

 private:
  core::PcNetwork& network_;
  core::CEthAdapterList adapters_;
};

}  // namespace pelix::server
