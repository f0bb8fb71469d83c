/*
 * Decide resets the firmware search fields and looks up the device's model, its previous firmware
 * and its current firmware node in the model database. It then chooses among "DeviceNotSupported",
 * "FirmwareUpdateAttention" (which also sets NeedFirmwareUpdate) and "AlgorithmGetParams".
 */
#include "Ordana/steps/router/TSACheckUpdateMP.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <stdexcept>

std::string TSACheckUpdateMP::Decide(TSetup& state, const DecisionStores& stores) const {
  StepServices& svc = Services();
  // An identified device is a precondition; without one the step throws instead of choosing an
  // outcome.
  if (!state.CurrentDevice) throw std::runtime_error("no identified device");
  TDev& device = *state.CurrentDevice;
  TXMLDevice& database = stores.Models();
  device.SearchFirmware = device.Firmware;
  state.FirmwareUpdatedFrom.clear();
  if (!database.FindModel(device.Model, state.ModelNode)) {
    svc.writeLog("[013] " + svc.languageText("DeviceNotSupported").toStdString() + ": " +
                 device.Model);
    return "DeviceNotSupported";
  }
  // The version before the newest of this model: looked up once the model is the current one.
  database.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  // An unknown firmware version is only logged as [014]; the update decision below still runs.
  if (!database.FindFirmware(device.Firmware, state.FirmwareNode))
    svc.writeLog("[014] " + svc.languageText("FirmwareNotSupported").toStdString() + ": " +
                 device.Firmware);
  // Because of short-circuiting, CheckFirmware runs only when the folders exist and the user has
  // not already chosen an update; its result 0 counts as out of date.
  if (FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir)) &&
      (state.UpdateFirmwareChosen || device.CheckFirmware(state, database) == 0)) {
    state.NeedFirmwareUpdate = true;
    return "FirmwareUpdateAttention";
  }
  svc.writeLog("[015] Firmware update cancelled.");
  return "AlgorithmGetParams";
}
