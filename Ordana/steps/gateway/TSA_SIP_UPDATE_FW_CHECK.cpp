/*
 * ReadVersion opens one console session and reads "show version". Work lets that answer override
 * the device record, then looks the model and firmware up in the model database to judge whether
 * the firmware is current. It also points the target at the model's newest firmware before
 * deciding "Yes" or "No".
 */
#include "Ordana/steps/gateway/TSA_SIP_UPDATE_FW_CHECK.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayFirmware.h"

namespace {

constexpr const char* kVersionExit = "logout";

}  // namespace

std::string TSA_SIP_UPDATE_FW_CHECK::ReadVersion() {
  BlockingConsole console = Consoles().OpenPrivateBlocking(
      Device(), TimeOutMs(), {.attempts = 1, .logConnection = true, .exitCommand = kVersionExit});
  if (!console) return {};
  const SentLines shown = SendLines(console, {Line{"show version"}}, {});
  std::string model, firmware;
  // A failed send and an unparsable reply both give empty, so Work falls back to the record's
  // firmware.
  if (!shown || !TDev::ParseShowVersion(shown.lastReply, model, firmware)) return {};
  return firmware;
}

StepResult TSA_SIP_UPDATE_FW_CHECK::Work() {
  TSetup& state = *Services().setup;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  TDev& device = *state.CurrentDevice;
  const std::string reported = ReadVersion();
  if (Stopped()) return LoggedStop("while the gateway's firmware was read");
  if (reported.empty()) {
    Log("The gateway did not report its firmware: the check goes by " + device.Firmware);
  } else {
    // Only a version the gateway named clears FirmwareUnconfirmed; an empty answer leaves it as it
    // was.
    device.FirmwareUnconfirmed.clear();  // the gateway named its version
    if (!TXMLDevice::SameFirmware(reported, device.Firmware)) {
      Log("The gateway runs " + reported + ", not " + device.Firmware);
      device.Firmware = reported;
    }
  }
  // SearchFirmware keeps the firmware the gateway ran before any update.
  device.SearchFirmware = device.Firmware;
  TXMLDevice& models = Devices().Models();
  using gatewayfirmware::Check;
  // A model missing from the database stays Current and leaves Model and TargetFirmware untouched.
  // A known model whose firmware is listed is Outdated or Current as NeedFirmwareUpdate says; an
  // unlisted firmware is Unlisted.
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
  return StepResult::Outcome(
      gatewayfirmware::UpdateWanted(check, state.UpdateFirmwareChosen, folders) ? "Yes" : "No");
}
