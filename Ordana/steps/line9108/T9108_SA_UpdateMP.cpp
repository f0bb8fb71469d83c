#include "Ordana/steps/line9108/T9108_SA_UpdateMP.h"

#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/StepServices.h"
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
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryMs));
  if (Stopped()) return LoggedStop("before the router's firmware update");
  if (!console)
    return LoggedOutcome("FtpUpdateError",
                         "The router does not answer: its firmware is not updated");
  const SentLines opened =
      SendLines(console, {Line{kUpdateCommand, LineFailure::Stop, kUpdateCommandMs}}, {});
  if (opened.end == SentLines::End::Stopped) return LoggedStop("before the firmware upload");
  if (!opened)
    return LoggedOutcome("FtpUpdateError", "The router did not answer \"" +
                                               std::string(kUpdateCommand) +
                                               "\": its firmware is not updated");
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
  starting_ = true;
  ftp.StartUpload(kFtpPort);
  starting_ = false;
  if (startFailed_) return LoggedOutcome("FtpUpdateError", "The firmware upload did not start");
  return StepResult::Later();
}

void T9108_SA_UpdateMP::UploadDone(bool success) {
  // The router restarts with the files it took; the session to it has gone with the restart.
  if (!Pause(kAfterUploadMs)) {
    Log("Stopped: while the router restarted after its firmware upload");
    return;
  }
  if (!success) {
    NameOutcome("Error");
    return;
  }
  if (!Pause(kRestartMs)) {
    Log("Stopped: while the router restarted after its firmware upload");
    return;
  }
  Services().setup->UpdateFirmwareChosen = false;
  NameOutcome("OK");
}
