#include "Ordana/steps/router/TSAUpdateMP.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

const char* const kRestoreQuestion = "Do you want to restore";
const char* const kFactoryAddress = "192.168.1.1";

bool IsResetModel(const std::string& model) {
  return model == "R-5301VL-Q1" || model == "R-5301V-Q1";
}

}  // namespace

StepResult TSAUpdateMP::Work() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  TFTP& ftp = Devices().Ftp();
  const TDev& device = Device();
  if (svc.view)
    svc.view->SetGaugeMax(ftp.CountFiles(device.Model, state.UpdateFirmware) * state.FtpDelaySec +
                          130);
  Devices().Events().Disconnect();
  ftp.OnDone = [this, &ftp](bool success) {
    // The transfer is this step's until it reports: a later upload gets its own handler.
    ftp.OnDone = nullptr;
    HandleEvent([this, success] { FtpDone(success); });
  };
  ftp.StartUpload(21);
  return StepResult::Later();
}

void TSAUpdateMP::FtpDone(bool success) {
  if (!success) {
    NameOutcome("FtpUpdateError");
    return;
  }
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  svc.waits->Wait(20000);
  state.UpdateFirmwareChosen = false;
  TDev& device = *state.CurrentDevice;
  if (IsResetModel(device.Model)) {
    const bool reset = RomReset();
    RenewAdapter();
    if (reset) {
      device.IP = kFactoryAddress;
      device.Password = state.FactoryPassword;
    }
  }
  NameOutcome("AlgorithmGetParams");
}

void TSAUpdateMP::PumpProgress() {
  QCoreApplication::processEvents();
  Services().waits->Wait(50);
}

bool TSAUpdateMP::RomReset() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  TDev& device = Device();
  TXMLDevice& models = Devices().Models();
  device.GetExitCommand(state, models, exitCommand_);
  bool reset = false;
  {
    KestrumConsole console = OpenConsole({.attempts = 2,
                                          .retries = 1,
                                          .retryDelayMs = 15000,
                                          .exitCommand = exitCommand_,
                                          .progress = [this](TOvTel&) { PumpProgress(); }});
    if (console) {
      const std::string command = ModelCommand("SYS", "ROM_RESET").value_or("");
      std::string reply;
      if (!command.empty()) {
        console.SendUntil(command, 10000, reply, kRestoreQuestion);
        svc.writeLog(reply);
        // The answer goes only to the device's own question: typed elsewhere it is a command.
        if (reply.find(kRestoreQuestion) != std::string::npos) {
          console.Send("y", 10000);
          reset = true;
        } else {
          svc.writeLog("The device did not ask to restore its factory settings.");
        }
      } else {
        svc.writeLog("No command SYS/ROM_RESET for " + device.Model);
      }
    }
  }
  svc.waits->Wait(40000);
  return reset;
}

void TSAUpdateMP::RenewAdapter() {
  const std::string& adapter = Services().setup->CurrentDevice->AdapterId;
  if (!adapter.empty() && Services().pc.renewLease(adapter)) Services().writeLog("Release/Renew");
}
