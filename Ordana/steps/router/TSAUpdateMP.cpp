#include "Ordana/steps/router/TSAUpdateMP.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <QCoreApplication>

namespace {

const char* const kRestoreQuestion = "Do you want to restore";
// A device that does not answer the first logins after its restart is tried again this much
// later.
constexpr int kRetryDelayMs = 15000;
// The read of the firmware the restarted device runs.
constexpr int kReadBackTimeOutMs = 20000;

}  // namespace

StepResult TSAUpdateMP::Work() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  TFTP& ftp = Devices().Ftp();
  const TDev& device = Device();
  if (svc.view)
    svc.view->SetGaugeMax(ftp.CountFiles(device.Model, state.UpdateFirmware) * state.FtpDelaySec +
                          130);
  Consoles().LeaveEvents("");
  ftp.OnDone = [this, &ftp](bool success) {
    // The transfer is this step's until it reports: a later upload gets its own handler.
    ftp.OnDone = nullptr;
    HandleEvent([this, success] { FtpDone(success); });
  };
  // A cut upload can leave the device without a firmware: a stop waits for the transfer's end.
  FirmwareTransferBegins();
  ftp.StartUpload(21);
  return StepResult::Later();
}

void TSAUpdateMP::FtpDone(bool success) {
  std::string image;
  Device().GetNewestFirmware(Devices().Models(), image);
  if (!success && !Devices().Ftp().AnySent()) {
    // Nothing went out: the device keeps its firmware, and is asked which it runs.
    FirmwareNotSent(image, ReadFirmware());
    if (Stopped()) {
      Services().writeLog("Stopped after the firmware upload: nothing was sent to the device");
      return;
    }
    NameOutcome("FtpUpdateError");
    return;
  }
  if (!success) {
    FirmwareTransferEnds(addedtexts::kStoppedFirmwareUnconfirmed, {image});
    if (Stopped()) {
      Services().writeLog("Stopped after the firmware upload: the device did not confirm " + image);
      return;
    }
    NameOutcome("FtpUpdateError");
    return;
  }
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  svc.waits->Wait(20000);
  state.FirmwareUpdatedFrom = Device().SearchFirmware;
  bool reset = false;
  if (ModelDialectOf(Device().Model).asksRestoreAfterUpdate) {
    reset = RomReset();
    RenewAdapter();
    if (reset) DeviceResetToFactory();
  }
  // The transfer's end does not say the device runs the image: the version it reports does.
  const std::string reported = ReadFirmware();
  const bool taken = FirmwareReadBack(image, reported, reset);
  // The update chosen is done unless the device came back on another firmware.
  if (taken || reported.empty()) state.UpdateFirmwareChosen = false;
  if (Stopped()) {
    svc.writeLog("Stopped after the firmware update: the device " +
                 (reported.empty() ? "did not confirm " + image : "runs " + reported));
    return;
  }
  // A device back on another firmware did not take the image: the update failed.
  NameOutcome(taken || reported.empty() ? "AlgorithmGetParams" : "FtpUpdateError");
}

std::string TSAUpdateMP::ExitLine() {
  std::string exitCommand;
  Device().GetExitCommand(*Services().setup, Devices().Models(), exitCommand);
  return exitCommand;
}

std::string TSAUpdateMP::ReadFirmware() {
  // Over the blocking session, as the identification that follows reads the device.
  BlockingConsole console = OpenBlockingSession(
      Device(), kReadBackTimeOutMs,
      {.attempts = 2, .retries = 1, .retryDelayMs = kRetryDelayMs, .exitCommand = ExitLine()});
  if (!console) {
    Log("The device does not answer after its firmware update: its version is not read");
    return {};
  }
  return AskFirmware(console, kReadBackTimeOutMs);
}

bool TSAUpdateMP::RomReset() {
  StepServices& svc = Services();
  bool reset = false;
  if (KestrumConsole console = OpenConsole({.attempts = 2,
                                            .retries = 1,
                                            .retryDelayMs = kRetryDelayMs,
                                            .exitCommand = ExitLine(),
                                            .progress = [&svc](TOvTel&) {
                                              QCoreApplication::processEvents();
                                              svc.waits->Wait(50);
                                            }})) {
    const std::string command = ModelCommand("SYS", "ROM_RESET").value_or("");
    std::string reply;
    if (command.empty()) {
      svc.writeLog("No command SYS/ROM_RESET for " + Device().Model);
    } else {
      console.SendUntil(command, 10000, reply, kRestoreQuestion);
      svc.writeLog(reply);
      // The answer goes only to the device's own question: typed elsewhere it is a command.
      reset = reply.find(kRestoreQuestion) != std::string::npos;
      if (reset)
        console.Send("y", 10000);
      else
        svc.writeLog("The device did not ask to restore its factory settings.");
    }
  }
  svc.waits->Wait(40000);
  return reset;
}

void TSAUpdateMP::RenewAdapter() {
  const std::string& adapter = Device().AdapterId;
  if (!adapter.empty() && Services().pc.renewLease(adapter)) Services().writeLog("Release/Renew");
}
