#include "Ordana/steps/firmware/TNEW_A_CHECK_FW.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"

std::string TNEW_A_CHECK_FW::Decide(TSetup& state, const DecisionStores& stores) const {
  TDev* device = state.CurrentDevice;
  // Only an identified device has a model and firmware to check.
  if (!device || device->Status != 0) return "DeviceNotSupported";
  TXMLDevice& models = stores.Models();
  models.FindModel(device->Model, state.ModelNode);
  models.NewestFirmware(state.ModelNode, state.TargetFirmware);
  models.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  const bool images = FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir));
  // Each answer leaves its own lines in the log.
  if (device->CheckFirmware(state, models) == 2 && images) return "NotSupportedFW";
  if (device->CheckFirmware(state, models) == 0 && images) return "NeedUpdateFW";
  state.UpdateFirmwareChosen = false;
  return "OK";
}
