#include "Ordana/steps/firmware/TSA_HTTP_FU.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/firmware/WebUpload.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kRejected = "valid subcommands are";
constexpr const char* kUploadError = "Firmware upload error!";
constexpr int kResetReplyMs = 3000;
constexpr int kRejectedWaitMs = 5000;
constexpr int kResetWaitMs = 30000;
constexpr int kRestartWaitMs = 70000;
constexpr int kUploadTries = 2;
// The outcome of an image the device did not take, where the scenario has its page.
constexpr const char* kImageRefused = "ImageRefused";

// The device's console: a web session open on it refuses the console.
ConnectPolicy ConsolePolicy() { return {.attempts = 3, .webLogout = true, .exitCommand = "exit"}; }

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
  device.ResetForFirmware = reset;
  if (reset) {
    svc.waits->Wait(kResetWaitMs);
    DeviceResetToFactory();
  }

  const ConsoleDevice target(device);
  bool uploaded = false;
  for (int attempt = 0; attempt < kUploadTries && !uploaded; ++attempt) {
    if (state.EndRequested || svc.exitFlag) {
      // No image follows the reset: the record names the reset alone.
      FirmwareTransferEnds(addedtexts::kStoppedUnchanged, {});
      if (reset) Chain().Reset(ChainDevice::Router);
      return StepResult::None();
    }
    uploaded = webupload::Upload(
        target, *image, svc.addresses.web, [&] { return state.EndRequested || svc.exitFlag; },
        svc.writeLog);
  }
  if (!uploaded) ShowUploadError("the device did not take the image");
  svc.waits->Wait(kRestartWaitMs);
  // The form's answer does not say the device took the image: the version it reports does.
  const std::string reported = ReadFirmware(uploaded);
  bool taken = false;
  if (!uploaded && !reset && reported.empty())
    FirmwareTransferEnds(addedtexts::kStoppedUnchanged, {});
  else
    taken = FirmwareReadBack(state.TargetFirmware, reported, reset);
  if (Stopped())
    return LoggedStop(taken ? "after the firmware upload: the device runs " + reported
                            : "after the firmware upload: the device does not run " +
                                  state.TargetFirmware);
  // The stop's note says it where a stop came; otherwise the upload's error does.
  if (uploaded && !taken && !reported.empty()) ShowUploadError("the device still runs " + reported);
  // A device back on another firmware did not take the image: its page says so, not that the
  // upload finished.
  if (!taken && !reported.empty())
    return StepResult::Outcome(
        AddedOutcome(kImageRefused, "Next", "the device runs " + reported + ", not the image"));
  return StepResult::Outcome("Next");
}

std::string TSA_HTTP_FU::ReadFirmware(bool uploaded) {
  TDev& device = Device();
  const ConsoleDevice factory(device.IP, "admin", Services().setup->FactoryPassword);
  std::vector<ConsoleDevice> logins{ConsoleDevice(device)};
  if (uploaded && (factory.login != device.Login || factory.password != device.Password))
    logins.push_back(factory);
  for (const ConsoleDevice& login : logins) {
    BlockingConsole console = OpenConsole(login, ConsolePolicy());
    if (!console) continue;
    device.Login = login.login;
    device.Password = login.password;
    return AskFirmware(console, kResetReplyMs);
  }
  Services().writeLog("No console session after the firmware upload: its version is not read");
  // A device that took an image comes back with the factory credentials.
  if (uploaded) {
    device.Login = factory.login;
    device.Password = factory.password;
  }
  return {};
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
    BlockingConsole console = OpenConsole(ConsolePolicy());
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
