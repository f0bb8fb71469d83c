/*
 * Update runs the transfer and fills reported_ and confirmed_. Work wraps it, ending the transfer
 * with the text that fits those two members, and turns an outcome reached after a stop into a
 * logged stop. FetchAndReload uses two separate console sessions: one sends the fetch line and is
 * closed, then after a pause a new one sends "reload". PcAddress prefers an adapter in the
 * gateway's network over the address the PC's routing picks. The same address is both where the
 * FTP server listens and what the fetch line names.
 */
#include "Ordana/steps/gateway/TSA_SIP_UPDATE_FW.h"

#include <exception>
#include <optional>

#include "Ordana/device/console/PcFtpServer.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayFirmware.h"

namespace {

constexpr const char* kExit = "logout";
constexpr const char* kLauncher = "pc-ftpd";
// The fetch session's timeout equals the step's TimeOutMs (90000); the reload session and the
// login after the restart use 40 s.
constexpr int kFetchTimeOutMs = 90000;
constexpr int kReloadTimeOutMs = 40000;
constexpr int kServerSettleMs = 1000;
constexpr int kBeforeReloadMs = 5000;
constexpr int kRebootMs = 10000;

}  // namespace

std::string TSA_SIP_UPDATE_FW::PcAddress() const {
  const std::string gateway = Device().IP;
  try {
    const std::string listed = gatewayfirmware::PcAddressInNetwork(ReadPcAdapters(), gateway);
    if (!listed.empty()) return listed;
  } catch (const std::exception& e) {
    // A failure to read the adapters is only logged; the address the routing picks is used instead
    // of failing the step.
    Log(std::string("The PC's adapters cannot be read: ") + e.what());
  }
  return Services().pc.addressToward(gateway);
}

bool TSA_SIP_UPDATE_FW::FetchAndReload(const std::string& updateLine) {
  const ConnectPolicy policy{.attempts = 1, .logConnection = true, .exitCommand = kExit};
  BlockingConsole console = Consoles().OpenPrivateBlocking(Device(), kFetchTimeOutMs, policy);
  // A cut open or a stop returns false, so Update logs a stop. A gateway that merely does not
  // answer returns true, so the step goes on, and the later login finds what the gateway runs.
  if (console.OpenCut() || Stopped()) return false;
  if (!console) {
    Log("The gateway does not answer: it is not told to fetch its firmware");
    return true;
  }
  // The gateway's answer to the fetch is not judged: the version it reports after the restart is.
  // From here a stop waits for the restart and the version the gateway then reports.
  FirmwareTransferBegins();
  const SentLines fetched = SendLines(console, {Line{updateLine}}, {});
  if (fetched.end == SentLines::End::Stopped) return false;
  console.Close();
  if (!Pause(kBeforeReloadMs)) return false;
  BlockingConsole again = Consoles().OpenPrivateBlocking(Device(), kReloadTimeOutMs, policy);
  if (again.OpenCut() || Stopped()) return false;
  if (again)
    SendLines(again, {Line{"reload"}}, {});
  else
    Log("The gateway does not answer: it is not told to restart");
  // The answer to "reload" is not checked; only a stop makes this false.
  return !Stopped();
}

StepResult TSA_SIP_UPDATE_FW::Work() {
  const StepResult result = Update();
  // What the gateway holds once the transfer is over, for a stop that waited for it.
  TSetup& state = *Services().setup;
  // Three cases. No version read gives "unconfirmed", naming the target. A confirmed version gives
  // "taken", naming the reported one. Any other version gives "refused", naming both.
  if (reported_.empty())
    FirmwareTransferEnds(addedtexts::kStoppedFirmwareUnconfirmed, {state.TargetFirmware});
  else if (confirmed_)
    FirmwareTransferEnds(addedtexts::kStoppedGatewayFirmwareTaken, {reported_});
  else
    FirmwareTransferEnds(addedtexts::kStoppedGatewayFirmwareRefused,
                         {state.TargetFirmware, reported_});
  // Only an Outcome is turned into a stop message; results of any other kind are returned as
  // Update gave them.
  if (Stopped() && result.ResultKind() == StepResult::Kind::Outcome)
    return LoggedStop(reported_.empty()
                          ? "after the gateway was told to fetch its firmware"
                          : "after the gateway's firmware update: it runs " + reported_);
  return result;
}

StepResult TSA_SIP_UPDATE_FW::Update() {
  TSetup& state = *Services().setup;
  TDev& device = Device();

  TFTP files(state, *Services().waits, Services().messages);
  // A list that fails to load or is empty ends in "No"; of a longer list only its first file is
  // served.
  if (!files.LoadFileList(device.Model, state.UpdateFirmware) || files.FileList().empty())
    return LoggedOutcome(
        "No", "No firmware file is listed for " + device.Model + " " + state.UpdateFirmware);
  const std::string fileName = gatewayfirmware::LocalFileName(files.FileList().front());
  std::string reason;
  const std::optional<std::filesystem::path> local =
      TFTP::ResolveLocal(state.ProgramDir, fileName, reason);
  if (!local) return LoggedOutcome("No", "The firmware file cannot be served: " + reason);

  const std::string pcAddress = PcAddress();
  if (pcAddress.empty())
    return LoggedOutcome("No", "The PC has no address toward the gateway " + device.IP);
  const std::string served = gatewayfirmware::ServedPath(state.ProgramDir, fileName);
  const std::optional<std::string> updateLine = BuiltLines(
      [&] {
        return gatewayfirmware::UpdateFtpLine(state.GatewayFtpUser, state.GatewayFtpPassword,
                                              pcAddress, served);
      },
      "The firmware fetch");
  // A fetch line that cannot be built ends in "No" before any server starts.
  if (!updateLine) return StepResult::Outcome("No");

  PcFtpServer server(state.ProgramDir + kLauncher);
  // The stop callback lets Start give up while the user stops the wizard.
  if (!server.Start({.address = pcAddress,
                     .user = state.GatewayFtpUser,
                     .password = state.GatewayFtpPassword,
                     .localFile = local->string(),
                     .servedPath = served},
                    [this] { return Stopped(); })) {
    if (Stopped()) return LoggedStop("while the PC's FTP server started");
    return LoggedOutcome("No", "The PC's FTP server did not start: " + server.Error());
  }
  Log("The PC serves the firmware on " + pcAddress + ":" + std::to_string(server.Port()));
  if (!Pause(kServerSettleMs)) return LoggedStop("before the gateway was told to fetch");
  if (!FetchAndReload(*updateLine)) return LoggedStop("while the gateway fetched its firmware");
  if (!Pause(kRebootMs)) return LoggedStop("while the gateway restarted");
  server.Stop();

  // After the restart the login uses the factory password, with two attempts. Once the password is
  // taken, the device record's password becomes the factory one.
  const ConsoleDevice factory(device.IP, device.Login, state.FactoryPassword);
  BlockingConsole console = Consoles().OpenPrivateBlocking(
      factory, kReloadTimeOutMs, {.attempts = 2, .logConnection = true, .exitCommand = kExit});
  if (console.OpenCut() || Stopped()) return LoggedStop("while the gateway came back");
  if (!console)
    return LoggedOutcome("No", "The gateway does not take the factory password after its restart");
  device.Password = state.FactoryPassword;
  const SentLines version = SendLines(console, {Line{"show version"}}, {});
  std::string model, firmware;
  // ParseShowVersion's result is not checked here: an empty firmware text alone decides the
  // failure below.
  TDev::ParseShowVersion(version.lastReply, model, firmware);
  if (firmware.empty())
    return LoggedOutcome("No", "The gateway did not report its firmware after its restart");
  // The record and the pages name the version as the gateway reports it, taken or not.
  reported_ = firmware;
  device.Firmware = firmware;
  // An empty target counts as a mismatch, so confirmed_ stays false and Work reports the version
  // as refused.
  if (state.TargetFirmware.empty() || !TXMLDevice::SameFirmware(firmware, state.TargetFirmware))
    return LoggedOutcome("No", "The gateway reports firmware \"" + firmware + "\", not \"" +
                                   state.TargetFirmware + "\"");
  confirmed_ = true;
  // Only a matching version reaches "Next", leaving over the open session.
  return Leave(console, "Next");
}
