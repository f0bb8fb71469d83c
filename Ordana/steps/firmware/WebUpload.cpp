/*
 * Finds a model's firmware image and posts it to the device's upload form. UpdateImage sets the
 * wizard's model node and update firmware, then reads that firmware's file list. It accepts the
 * first listed file only when it is a regular, non-empty file; otherwise it returns nothing and
 * says why in reason. Upload sends the image as a multipart POST with basic authentication and
 * reports whether the device answered with a success or redirect status.
 */
#include "Ordana/steps/firmware/WebUpload.h"

#include <system_error>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/HttpClient.h"

namespace webupload {

namespace {

// A large image over a slow device link still ends within this.
constexpr long kUploadTimeOutMs = 240000;

}  // namespace

std::optional<std::filesystem::path> UpdateImage(DeviceContext& devices, TSetup& state,
                                                 const std::string& model, std::string& reason) {
  TXMLDevice& models = devices.Models();
  models.FindModel(model, state.ModelNode);
  models.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  TFTP& ftp = devices.Ftp();
  if (state.UpdateFirmware.empty() || !ftp.LoadFileList(model, state.UpdateFirmware)) {
    reason = "PROSHIVKA.INI lists no image for " + model + " " + state.UpdateFirmware;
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
  // file_size returns static_cast<uintmax_t>(-1) on an error, so the error code is tested too.
  if (std::filesystem::file_size(*path, error) == 0 || error) {
    reason = "the image " + path->string() + " is empty";
    return std::nullopt;
  }
  return path;
}

bool Upload(const ConsoleDevice& device, const std::filesystem::path& image,
            const std::function<std::string(const std::string&)>& webAddress,
            const std::function<bool()>& stopped, const LogLine& log) {
  const std::optional<std::string> host = DeviceWebHost(device.address);
  // The URL goes to the address that webAddress maps the host to, while the Referer below keeps
  // the device's own host.
  const std::optional<std::string> reached = host ? DeviceWebHost(webAddress(*host)) : std::nullopt;
  if (!reached) {
    log("Firmware upload: \"" + device.address + "\" is no device address");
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
  request.stopped = stopped;
  const platform::inet::HttpResult result =
      platform::inet::CallPumping([&request] { return platform::inet::SendHttp(request); });
  // The form answers with its status page or a redirect to it.
  const bool accepted = result.completed && result.status >= 200 && result.status < 400;
  // The result is logged whether or not the form accepted the image.
  log("Firmware upload to " + device.address + ": " +
      (result.completed ? "status " + std::to_string(result.status) : result.error));
  return accepted;
}

}  // namespace webupload
