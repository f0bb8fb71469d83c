#include "Ordana/steps/gateway/TSA_SIP_UPDATE_FW_CHECK.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayFirmware.h"

std::string TSA_SIP_UPDATE_FW_CHECK::Decide(TSetup& state, const DecisionStores& stores) const {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  TDev& device = *state.CurrentDevice;
  device.SearchFirmware = device.Firmware;
  TXMLDevice& models = stores.Models();
  using gatewayfirmware::Check;
  Check check = Check::Current;
  if (models.FindModel(device.Model, state.ModelNode)) {
    state.Model = device.Model;
    if (models.FindFirmware(device.Firmware, state.FirmwareNode))
      check = models.NeedFirmwareUpdate(device.Model, device.Firmware) ? Check::Outdated
                                                                       : Check::Current;
    else
      check = Check::Unlisted;
    models.SelectNewestFirmware(state.FirmwareNode, state.TargetFirmware);
  }
  const bool folders = FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir));
  return gatewayfirmware::UpdateWanted(check, state.UpdateFirmwareChosen, folders) ? "Yes" : "No";
}
