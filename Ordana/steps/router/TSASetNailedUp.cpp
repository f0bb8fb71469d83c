#include "Ordana/steps/router/TSASetNailedUp.h"

#include <stdexcept>

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASetNailedUp::Work() {
  if (Services().view) Services().view->SetGaugeMax(60);
  if (!Telnet3R || !ComList) throw std::runtime_error("the blocking console session is not set up");
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  TTelnet3R& session = *Telnet3R;
  exitCommand_ = diag::ExitCommand();
  const int channel = diag::DialChannelIndex();
  if (channel < 0) {
    waits.Wait(5000);
    session.Disconnect(exitCommand_);
    return StepResult::Outcome("ACheckInternetConnection");
  }
  const TPVC& dial = *diag::DialChannel();
  const bool pppoa = diag::Lower(dial.ENCAPSULATION) == "pppoa";
  pppoaReboot_ = state.CurrentDevice && state.CurrentDevice->Device.FLAG_SYS_REBOOT && pppoa;
  state.PvcName = diag::DialChannelName(channel);
  ComList->CurrentChannel = channel;

  const auto add = [this](const char* section, const std::string& key) {
    const auto added = ComList->AddCommands(section, key);
    lines_.insert(lines_.end(), added.begin(), added.end());
  };
  lines_ = {"\n\r"};
  add("DIAG2", "SYS_LOG_OFF");
  if (!pppoa) add("DIAG2", "POE_DROP");
  if (pppoa && !pppoaReboot_) add("DIAG2", "MPOA_DROP");
  if (!pppoaReboot_) {
    add("NODE_INDEX", "NODE_INDEX");
    add("NAILED_UP", state.NailedUp ? "TRUE" : "FALSE");
    add("NODE_SAVE", "NODE_SAVE");
    lines_.push_back("\r\n");
  }

  params_ = diag::DeviceParams(state, 30000);
  if (!diag::BlockingConnect(session, params_, exitCommand_)) {
    session.Disconnect(exitCommand_);
    return StepResult::Outcome("DeviceNotResponse");
  }
  for (const std::string& line : lines_) {
    std::string reply;
    session.SendCommandR(line, reply, 10000);
    waits.Wait(200);
  }
  waits.Wait(5000);
  session.Disconnect(exitCommand_);
  return StepResult::Outcome(pppoaReboot_ ? "ACheckInternetConnection" : "PPPOE");
}
