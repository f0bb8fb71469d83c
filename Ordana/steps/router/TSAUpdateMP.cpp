#include "Ordana/steps/router/TSAUpdateMP.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TFTP.h"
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

std::function<bool(const std::string&)> TSAUpdateMP::RenewPcAdapter = RenewPcAdapterLease;

StepResult TSAUpdateMP::Work() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  if (!state.CurrentDevice || !FTP) throw std::runtime_error("no device or no file transfer");
  if (svc.view)
    svc.view->SetGaugeMax(FTP->CountFiles(state.CurrentDevice->Model, state.UpdateFirmware) *
                              state.FtpDelaySec +
                          130);
  if (Telnet2) Telnet2->Disconnect();
  FTP->OnDone = [this](bool success) {
    // The transfer is this step's until it reports: a later upload gets its own handler.
    FTP->OnDone = nullptr;
    HandleEvent([this, success] { FtpDone(success); });
  };
  FTP->StartUpload(21);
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
  if (!OvTel) throw std::runtime_error("the console session is not set up");
  TOvTel& session = *OvTel;
  TDev& device = *state.CurrentDevice;
  session.SetOnProgress([this](TOvTel&) { PumpProgress(); });
  struct ProgressOff {
    TOvTel& session;
    ~ProgressOff() { session.SetOnProgress(nullptr); }
  } progressOff{session};
  session.SetHost(device.IP);
  session.SetPassword(device.Password);
  if (!XMLDevice) throw std::runtime_error("no model database");
  device.GetExitCommand(state, *XMLDevice, exitCommand_);
  int result = session.Connect(2, exitCommand_);
  if (result != 0) {
    session.Disconnect();
    svc.waits->Wait(15000);
    result = session.Connect(2, exitCommand_);
  }
  bool reset = false;
  if (result == 0) {
    svc.writeLog("Connected");
    std::string command, reply;
    XMLDevice->GetCommand("SYS", "ROM_RESET", command);
    if (!command.empty()) {
      session.SendCommandWait(command, 10000, reply, kRestoreQuestion);
      svc.writeLog(reply);
      // The answer goes only to the device's own question: typed elsewhere it is a command.
      if (reply.find(kRestoreQuestion) != std::string::npos) {
        session.SendCommand("y", 10000);
        reset = true;
      } else {
        svc.writeLog("The device did not ask to restore its factory settings.");
      }
    } else {
      svc.writeLog("No command SYS/ROM_RESET for " + device.Model);
    }
  }
  session.Disconnect();
  svc.writeLog("Disconnected");
  svc.waits->Wait(40000);
  return reset;
}

void TSAUpdateMP::RenewAdapter() {
  const std::string& adapter = Services().setup->CurrentDevice->AdapterId;
  if (!adapter.empty() && RenewPcAdapter && RenewPcAdapter(adapter))
    Services().writeLog("Release/Renew");
}
