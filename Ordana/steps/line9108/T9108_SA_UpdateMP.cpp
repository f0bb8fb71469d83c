#include "Ordana/steps/line9108/T9108_SA_UpdateMP.h"

#include <string>

#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kRetryMs = 500;
constexpr int kUpdateCommandMs = 20000;
constexpr int kBeforeUploadMs = 3000;
constexpr int kAfterUploadMs = 10000;
constexpr int kRestartMs = 20000;
constexpr std::uint16_t kFtpPort = 1221;
// Opens the router's FTP side for the firmware.
constexpr const char* kUpdateCommand = "sys update 1";
// The gauge's time beyond the files' own.
constexpr int kGaugeExtraSec = 100;

}  // namespace

StepResult T9108_SA_UpdateMP::Work() {
  TSetup& state = *Services().setup;
  TFTP& ftp = Devices().Ftp();
  SetGaugeMax(ftp.CountFiles(Device().Model, state.UpdateFirmware) * state.FtpDelaySec +
              kGaugeExtraSec);
  std::string image;
  Device().GetNewestFirmware(Devices().Models(), image);
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryMs));
  if (Stopped()) return LoggedStop("before the router's firmware update");
  if (!console) {
    FirmwareNotSent(image, {});
    return LoggedOutcome("FtpUpdateError",
                         "The router does not answer: its firmware is not updated");
  }
  const SentLines opened =
      SendLines(console, {Line{kUpdateCommand, LineFailure::Stop, kUpdateCommandMs}}, {});
  if (opened.end == SentLines::End::Stopped) return LoggedStop("before the firmware upload");
  if (!opened) {
    FirmwareNotSent(image, {});
    return LoggedOutcome("FtpUpdateError", "The router did not answer \"" +
                                               std::string(kUpdateCommand) +
                                               "\": its firmware is not updated");
  }
  if (!Pause(kBeforeUploadMs)) return LoggedStop("before the firmware upload");

  ftp.OnDone = [this, &ftp](bool success) {
    // The transfer is this step's until it reports: a later upload gets its own handler.
    ftp.OnDone = nullptr;
    if (starting_) {
      startFailed_ = !success;
      return;
    }
    HandleEvent([this, success] { UploadDone(success); });
  };
  // A cut upload can leave the router without a firmware: a stop waits for the transfer, the
  // restart and the version the router then reports.
  FirmwareTransferBegins();
  starting_ = true;
  ftp.StartUpload(kFtpPort);
  starting_ = false;
  if (startFailed_) {
    // Nothing went out: the router, still on the console, says which firmware it keeps.
    FirmwareNotSent(image, AskFirmware(console, kUpdateCommandMs));
    if (Stopped()) return LoggedStop("the firmware upload did not start");
    return LoggedOutcome("FtpUpdateError", "The firmware upload did not start");
  }
  return StepResult::Later();
}

void T9108_SA_UpdateMP::UploadDone(bool success) {
  std::string image;
  Device().GetNewestFirmware(Devices().Models(), image);
  if (!success && !Devices().Ftp().AnySent()) {
    // Nothing went out, so nothing restarts: the router says which firmware it keeps.
    FirmwareNotSent(image, ReadVersionBack());
    if (Stopped())
      Log("Stopped after the firmware upload: nothing was sent to the router");
    else
      NameOutcome("Error");
    return;
  }
  // The router restarts with the files it took; the session to it has gone with the restart.
  if (!Pause(kAfterUploadMs)) {
    Log("Stopped: while the router restarted after its firmware upload");
    return;
  }
  if (!success) {
    FirmwareTransferEnds(addedtexts::kStoppedFirmwareUnconfirmed, {image});
    if (Stopped())
      Log("Stopped after the firmware upload: the router did not confirm " + image);
    else
      NameOutcome("Error");
    return;
  }
  if (!Pause(kRestartMs)) {
    Log("Stopped: while the router restarted after its firmware upload");
    return;
  }
  const std::string reported = ReadVersionBack();
  const bool taken = FirmwareReadBack(image, reported, false);
  // The update chosen is done unless the router came back on another firmware.
  if (taken || reported.empty()) Services().setup->UpdateFirmwareChosen = false;
  if (Stopped()) {
    Log("Stopped after the firmware update: the router " +
        (reported.empty() ? "did not confirm " + image : "runs " + reported));
    return;
  }
  // A router back on another firmware did not take the image.
  NameOutcome(taken || reported.empty() ? "OK" : "Error");
}

std::string T9108_SA_UpdateMP::ReadVersionBack() {
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryMs));
  if (!console) {
    Log("The router does not answer after its firmware update: its version is not read");
    return {};
  }
  return AskFirmware(console, kUpdateCommandMs);
}
