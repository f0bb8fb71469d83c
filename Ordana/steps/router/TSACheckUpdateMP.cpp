#include "Ordana/steps/router/TSACheckUpdateMP.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <stdexcept>

StepResult TSACheckUpdateMP::Work() {
  StepServices& svc = Services();
  if (svc.serviceMode()) return StepResult::None();
  if (svc.view) svc.view->SetGaugeMax(10);
  TSetup& state = *svc.setup;
  if (!state.CurrentDevice || !XMLDevice) throw std::runtime_error("no identified device");
  TDev& device = *state.CurrentDevice;
  TXMLDevice& database = *XMLDevice;
  device.SearchFirmware = device.Firmware;
  if (!database.FindModel(device.Model, state.ModelNode)) {
    svc.writeLog("[013] " + svc.languageText("DeviceNotSupported").toStdString() + ": " +
                 device.Model);
    return StepResult::Outcome("DeviceNotSupported");
  }
  // The version before the newest of this model: looked up once the model is the current one.
  database.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  state.PreviousFirmware = state.UpdateFirmware;
  if (!database.FindFirmware(device.Firmware, state.FirmwareNode))
    svc.writeLog("[014] " + svc.languageText("FirmwareNotSupported").toStdString() + ": " +
                 device.Firmware);
  if (FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir)) &&
      (state.UpdateFirmwareChosen || device.CheckFirmware(state, database) == 0)) {
    state.NeedFirmwareUpdate = true;
    return StepResult::Outcome("FirmwareUpdateAttention");
  }
  svc.writeLog("[015] Firmware update cancelled.");
  return StepResult::Outcome("AlgorithmGetParams");
}
