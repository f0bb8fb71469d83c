#include "Ordana/steps/firmware/TSA_HTTP_FU.h"

#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/HttpClient.h"

#include <system_error>

namespace {

constexpr const char* kRejected = "valid subcommands are";
constexpr const char* kUploadError = "Firmware upload error!";
constexpr int kResetReplyMs = 3000;
constexpr int kRejectedWaitMs = 5000;
constexpr int kResetWaitMs = 30000;
constexpr int kRestartWaitMs = 70000;
constexpr int kUploadTries = 2;
// A large image over a slow device link still ends within this.
constexpr long kUploadTimeOutMs = 240000;

}  // namespace

StepResult TSA_HTTP_FU::Work() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  TDev& device = Device();
  std::string reason;
  const std::optional<std::filesystem::path> image = Image(reason);
  if (!image) {
    ShowUploadError(reason + "; the device is left as it is");
    return StepResult::Outcome("Next");
  }

  if (ResetToFactory(device)) {
    svc.waits->Wait(kResetWaitMs);
    // The reset device answers at its factory address with its factory password.
    DeviceMovedTo(svc.addresses.factory);
    device.Password = state.FactoryPassword;
  }

  const ConsoleDevice target(device);
  bool uploaded = false;
  for (int attempt = 0; attempt < kUploadTries && !uploaded; ++attempt) {
    if (state.EndRequested || svc.exitFlag) return StepResult::None();
    uploaded = Upload(target, *image);
  }
  if (!uploaded) ShowUploadError("the device did not take the image");
  svc.waits->Wait(kRestartWaitMs);
  if (uploaded) {
    device.Login = "admin";
    device.Password = state.FactoryPassword;
    device.Firmware = state.TargetFirmware;
  }
  return StepResult::Outcome("Next");
}

std::optional<std::filesystem::path> TSA_HTTP_FU::Image(std::string& reason) const {
  TSetup& state = *Services().setup;
  const TDev& device = Device();
  TXMLDevice& models = Devices().Models();
  models.FindModel(device.Model, state.ModelNode);
  models.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  TFTP& ftp = Devices().Ftp();
  if (state.UpdateFirmware.empty() || !ftp.LoadFileList(device.Model, state.UpdateFirmware)) {
    reason = "PROSHIVKA.INI lists no image for " + device.Model + " " + state.UpdateFirmware;
    return std::nullopt;
  }
  const std::string& first = ftp.FileList().front();
  std::optional<std::filesystem::path> path =
      TFTP::ResolveLocal(state.ProgramDir, first.substr(0, first.find("->")), reason);
  if (!path) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(*path, error)) {
    reason = "the image " + path->string() + " is missing";
    return std::nullopt;
  }
  if (std::filesystem::file_size(*path, error) == 0 || error) {
    reason = "the image " + path->string() + " is empty";
    return std::nullopt;
  }
  return path;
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

bool TSA_HTTP_FU::Upload(const ConsoleDevice& device, const std::filesystem::path& image) {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  const std::optional<std::string> host = DeviceWebHost(device.address);
  const std::optional<std::string> reached =
      host ? DeviceWebHost(svc.addresses.web(*host)) : std::nullopt;
  if (!reached) {
    svc.writeLog("Firmware upload: \"" + device.address + "\" is no device address");
    return false;
  }
  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://" + *reached + "/goform/formUpload";
  request.headers = {{"Accept", kDeviceFormAccept},
                     {"Referer", "http://" + *host + "/upload.asp"},
                     {"User-Agent", kDeviceFormUserAgent},
                     {"Connection", "Keep-Alive"}};
  request.auth = platform::inet::BasicAuth{device.login, device.password};
  request.form = {platform::inet::HttpFormPart{.name = "binary", .file = image.string()}};
  request.timeoutMs = kUploadTimeOutMs;
  request.stopped = [&state, &svc] { return state.EndRequested || svc.exitFlag; };
  const platform::inet::HttpResult result =
      platform::inet::CallPumping([&request] { return platform::inet::SendHttp(request); });
  // The form answers with its status page or a redirect to it.
  const bool accepted = result.completed && result.status >= 200 && result.status < 400;
  svc.writeLog("Firmware upload to " + device.address + ": " +
               (result.completed ? "status " + std::to_string(result.status) : result.error));
  return accepted;
}

void TSA_HTTP_FU::ShowUploadError(const std::string& reason) {
  Services().writeLog(std::string(kUploadError) + " " + reason);
  if (Services().messages) Services().messages->Show(QString(), QString(kUploadError));
}
