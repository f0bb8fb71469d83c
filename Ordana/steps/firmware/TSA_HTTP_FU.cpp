#include "Ordana/steps/firmware/TSA_HTTP_FU.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/firmware/WebUpload.h"

namespace {

constexpr const char* kRejected = "valid subcommands are";
constexpr const char* kUploadError = "Firmware upload error!";
constexpr int kResetReplyMs = 3000;
constexpr int kRejectedWaitMs = 5000;
constexpr int kResetWaitMs = 30000;
constexpr int kRestartWaitMs = 70000;
constexpr int kUploadTries = 2;

}  // namespace

StepResult TSA_HTTP_FU::Work() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  TDev& device = Device();
  std::string reason;
  const std::optional<std::filesystem::path> image =
      webupload::UpdateImage(Devices(), state, device.Model, reason);
  if (!image) {
    ShowUploadError(reason + "; the device is left as it is");
    return StepResult::Outcome("Next");
  }

  if (Stopped()) return LoggedStop("before the firmware update: the device is left as it is");
  // The reset and the image are one whole: a stop asked meanwhile waits for the upload and the
  // device's restart, then says what the device holds.
  FirmwareTransferBegins();
  const bool reset = ResetToFactory(device);
  if (reset) {
    svc.waits->Wait(kResetWaitMs);
    DeviceResetToFactory();
  }

  const ConsoleDevice target(device);
  bool uploaded = false;
  for (int attempt = 0; attempt < kUploadTries && !uploaded; ++attempt) {
    if (state.EndRequested || svc.exitFlag) return StepResult::None();
    uploaded = webupload::Upload(
        target, *image, svc.addresses.web, [&] { return state.EndRequested || svc.exitFlag; },
        svc.writeLog);
  }
  if (!uploaded) ShowUploadError("the device did not take the image");
  svc.waits->Wait(kRestartWaitMs);
  if (uploaded) {
    device.Login = "admin";
    device.Password = state.FactoryPassword;
    device.Firmware = state.TargetFirmware;
    FirmwareTransferEnds(
        reset ? addedtexts::kStoppedResetFirmwareTaken : addedtexts::kStoppedFirmwareTaken,
        {state.TargetFirmware});
  } else if (reset) {
    FirmwareTransferEnds(addedtexts::kStoppedResetFirmwareRefused, {device.Firmware});
  } else {
    FirmwareTransferEnds(addedtexts::kStoppedUnchanged, {});
  }
  if (Stopped())
    return LoggedStop(uploaded
                          ? "after the firmware upload: the device took " + state.TargetFirmware
                          : "after the firmware upload: the device did not take the image");
  return StepResult::Outcome("Next");
}

bool TSA_HTTP_FU::ResetToFactory(TDev& device) {
  StepServices& svc = Services();
  const std::string command = ModelCommand("SYS_RESET", "SYS_RESET").value_or("");
  if (command.empty()) {
    svc.writeLog("No command SYS_RESET for " + device.Model + ": the device is not reset");
    return false;
  }
  std::string reply;
  {
    BlockingConsole console =
        OpenConsole({.attempts = 3, .webLogout = true, .exitCommand = "exit"});
    if (!console) {
      svc.writeLog("No console session: the image goes to " + device.IP + " as it is");
      return false;
    }
    console.Send(command, reply, kResetReplyMs);
  }
  if (reply.find(kRejected) != std::string::npos) {
    svc.writeLog("The device rejected " + command + ": it keeps its settings");
    svc.waits->Wait(kRejectedWaitMs);
    return false;
  }
  return true;
}

void TSA_HTTP_FU::ShowUploadError(const std::string& reason) {
  Services().writeLog(std::string(kUploadError) + " " + reason);
  ShowMessage(Services(), QString(kUploadError));
}
