#include "Ordana/steps/adsl/TSA_SYS_REBOOT.h"

#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Platform/inet/TelnetComponent.h"

namespace {

constexpr int kSliceMs = 100;

}  // namespace

StepResult TSA_SYS_REBOOT::Work() {
  dropped_ = false;
  ended_ = false;
  if (!Device().Device.FLAG_SYS_REBOOT) {
    // Named on: a chain that stopped here would leave the user before a progress panel.
    Services().writeLog("The model needs no reboot for its channels");
    return StepResult::Outcome("Next");
  }
  const auto& channels = Devices().Providers().ChannelList;
  int pppoa = -1;
  for (std::size_t i = 0; i < channels.size() && pppoa < 0; ++i)
    if (manualchannel::Is(channels[i]->ENCAPSULATION, "PPPOA")) pppoa = static_cast<int>(i);
  if (pppoa < 0) return StepResult::Outcome("Next");

  TComList& commands = Devices().Commands();
  commands.CurrentChannel = pppoa;
  std::vector<std::string> lines = {"\n\r"};
  for (const std::string& line : commands.AddCommands("DIAG2", "MPOA_DROP")) lines.push_back(line);
  const std::vector<std::string> reboot = commands.AddCommands("SYS_REBOOT", "SYS_REBOOT");
  if (reboot.empty()) {
    Services().writeLog("No command SYS_REBOOT/SYS_REBOOT for the model: no reboot");
    return StepResult::Outcome("Next");
  }
  lines.insert(lines.end(), reboot.begin(), reboot.end());

  TTelnet2& session = Session();
  DetachStepEvents(session);
  session.OnDisconnected = [this] {
    if (ended_ || dropped_) return;
    dropped_ = true;
    // Not inside the session's own event: the restart wait pumps events.
    After(0, [this] { AfterReboot(); });
  };
  session.OnError = [this](int code) {
    // A drop while busy is the reboot itself; the disconnection follows.
    if (code == platform::inet::kTelnetDroppedWhileBusy) return;
    After(0, [this, code] {
      GiveUp("the connection failed (" + std::to_string(code) + ") before the reboot");
    });
  };
  session.OnLoginFailed = [this] { After(0, [this] { GiveUp("the device refused the login"); }); };
  session.OnTimeout = [this] {
    After(0, [this] { GiveUp("no answer to the reboot lines in time"); });
  };
  session.OnFinish = [this] { After(0, [this] { WatchForDrop(); }); };
  if (!session.SendCommands(lines)) {
    ended_ = true;
    DetachStepEvents(session);
    session.OnDisconnected = nullptr;
    Services().writeLog("Reboot for the PPPoA channel: the session would not take the lines");
    return StepResult::Outcome("Next");
  }
  // The drop and the reboot are the restart's: a stop from here waits for the device to come
  // back, and the record names the restart.
  WritingUntilDone(DeviceWrite::Kind::Restart);
  Chain().Holds(addedtexts::kChainDeviceRestarted);
  return StepResult::Later();
}

void TSA_SYS_REBOOT::WatchForDrop() {
  IStepWaits& waits = *Services().waits;
  for (int waited = 0; !dropped_ && !ended_ && waited < kDropBoundMs; waited += kSliceMs)
    if (!waits.Wait(kSliceMs)) break;
  if (dropped_ || ended_) return;
  GiveUp(Stopped() ? "stopped while waiting for the reboot"
                   : "the device kept the session open after the reboot line");
}

void TSA_SYS_REBOOT::GiveUp(const std::string& why) {
  if (ended_) return;
  ended_ = true;
  Services().writeLog("Reboot for the PPPoA channel: " + why + "; the set-up goes on");
  Consoles().LeaveEvents("");
  End("Next");
}

void TSA_SYS_REBOOT::AfterReboot() {
  if (ended_) return;
  Services().writeLog("The device dropped the session: it reboots");
  TTelnet2& session = Session();
  session.OnDisconnected = nullptr;
  Services().waits->Wait(kRestartMs);
  DetachStepEvents(session);
  if (!Stopped()) {
    // The first line logs in to the restarted device again.
    session.SendCommand("");
    Services().waits->Wait(kAfterLoginMs);
  }
  ended_ = true;
  End("Next");
}
