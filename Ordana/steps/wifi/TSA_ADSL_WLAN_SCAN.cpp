#include "Ordana/steps/wifi/TSA_ADSL_WLAN_SCAN.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"

using devicewifi::WifiRead;

namespace {

constexpr int kCommandMs = 20000;
// The network name the device has from the factory: the kept name wins over it.
const char* const kFactoryName = "Orvek";

}  // namespace

StepResult TSA_ADSL_WLAN_SCAN::Work() {
  TSetup& state = *Services().setup;
  state.WlanNoScan = true;  // until the device recommends a channel
  state.WlanReadOff = false;
  state.WlanPageHeld = false;
  const TDev& device = Device();
  WifiRead read;  // nothing read: wireless off, radio on, mode off

  if (SalvantoModel()) {
    switch (ReadStatus(read)) {
      case Session::Stopped:
        return StepResult::None();
      case Session::NoAnswer:
        return StepResult::Outcome("DeviceNotResponse");
      case Session::Answered:
        break;
    }
    if (!read.radioOn) return StepResult::Outcome("RaidoOff");
    Apply(read);
    state.WlanReadOff = !read.wirelessOn;
    return StepResult::Outcome("Next");
  }

  if (ModelDialectOf(device.Model).vrxLine) {
    const Session session = ReadWcfg(read);
    if (session == Session::Stopped) return StepResult::None();
    if (session == Session::NoAnswer) {
      // Half a reading is no reading: the kept settings are offered instead.
      read = WifiRead();
      Services().writeLog("The device's Wi-Fi settings could not be read; the kept ones are used");
    }
    Apply(read);
    state.WlanReadOff = session == Session::Answered && !read.wirelessOn;
    if (ScanChannels() == Session::Stopped) return StepResult::None();
    return StepResult::Outcome("Next");
  }

  if (!Devices().Wlan().Load()) state.WlanChannelNo = 6;
  if (device.Device.WLAN_SCAN && ScanChannels() == Session::Stopped) return StepResult::None();
  return StepResult::Outcome("Next");
}

std::vector<std::string> TSA_ADSL_WLAN_SCAN::Lines(const std::string& section,
                                                   const std::string& key) {
  std::vector<std::string> lines = Devices().Commands().AddCommands(section, key);
  if (lines.empty()) Log("No command " + section + "/" + key + " for " + Device().Model);
  return lines;
}

TSA_ADSL_WLAN_SCAN::Session TSA_ADSL_WLAN_SCAN::ReadStatus(WifiRead& read) {
  const std::vector<std::string> status = Lines("WLAN", "STATUS");
  if (status.empty()) return Session::NoAnswer;
  KestrumConsole console = OpenConsole(UsualPolicy());
  if (!console) return Session::NoAnswer;
  std::string reply;
  if (const Session asked = Ask(console, status, reply); asked != Session::Answered) return asked;
  read = devicewifi::ReadStatusReply(reply);
  if (!read.key.empty()) Services().setup->WlanKey = read.key;
  return Session::Answered;
}

TSA_ADSL_WLAN_SCAN::Session TSA_ADSL_WLAN_SCAN::ReadWcfg(WifiRead& read) {
  KestrumConsole console = OpenConsole(UsualPolicy());
  if (!console) return Session::NoAnswer;
  std::string reply;
  if (const Session asked = Ask(console, {"wlan scan"}, reply); asked != Session::Answered)
    return asked;
  read.wirelessOn = devicewifi::WcfgWirelessOn(reply);
  if (!read.wirelessOn) return Session::Answered;
  if (const Session asked = Ask(console, {"wcfg ssid display"}, reply); asked != Session::Answered)
    return asked;
  read.name = devicewifi::WcfgSsid(reply);
  if (const Session asked = Ask(console, {"wcfg sec 1 show"}, reply); asked != Session::Answered)
    return asked;
  const WifiRead security = devicewifi::WcfgSecurity(reply);
  read.mode = security.mode;
  read.key = security.key;
  if (!read.key.empty()) Services().setup->WlanKey = read.key;
  return Session::Answered;
}

TSA_ADSL_WLAN_SCAN::Session TSA_ADSL_WLAN_SCAN::ScanChannels() {
  TSetup& state = *Services().setup;
  const std::vector<std::string> scan = Lines("WLAN_SCAN", "WLAN_SCAN");
  if (scan.empty()) return Session::NoAnswer;
  KestrumConsole console = OpenConsole(UsualPolicy());
  if (!console) return Session::NoAnswer;
  std::string reply;
  if (const Session asked = Ask(console, scan, reply); asked != Session::Answered) return asked;
  // A survey without its channel column: the radio is off and is switched on for the scan only.
  if (reply.find("Channel") == std::string::npos) {
    const std::vector<std::string> on = Lines("WLAN", "ON");
    const std::vector<std::string> off = Lines("WLAN", "OFF");
    if (on.empty()) return Session::NoAnswer;
    Session asked = Ask(console, on, reply);
    if (asked == Session::Answered) asked = Ask(console, scan, reply);
    // The radio goes off again whatever became of the scan, a cancel included.
    std::string offReply;
    if (!off.empty()) Ask(console, off, offReply, true);
    if (asked != Session::Answered) return asked;
  }
  const int recommended = devicewifi::RecommendedChannel(reply);
  if (devicewifi::IsUsableRecommendation(recommended)) {
    state.WlanNoScan = false;
    state.WlanChannelNo = recommended;
    return Session::Answered;
  }
  if (std::optional<std::vector<TWLAN>> networks = devicewifi::ParseSurvey(reply)) {
    state.WlanScanResult = std::move(*networks);
    state.WlanChannelNo = state.BestWlanChannel();
  } else {
    state.WlanScanResult = std::vector<TWLAN>();
    Services().writeLog("The device's survey holds no table; the channel stays " +
                        std::to_string(state.WlanChannelNo));
  }
  return Session::Answered;
}

void TSA_ADSL_WLAN_SCAN::Apply(const WifiRead& read) {
  TSetup& state = *Services().setup;
  state.WlanSecurity = static_cast<uint8_t>(read.mode);
  state.WlanSsid = read.name;
  state.WlanKey = read.key;
  const bool noSecurityRead = read.mode == devicewifi::kOpen || read.mode == devicewifi::kOff;
  if (!read.wirelessOn || noSecurityRead) {
    if (!Devices().Wlan().Load()) state.WlanChannelNo = 6;
    // The device's own name wins over the kept one, unless it is the factory's.
    if (read.wirelessOn && !read.name.empty() && read.name != kFactoryName)
      state.WlanSsid = read.name;
  }
}

TSA_ADSL_WLAN_SCAN::Session TSA_ADSL_WLAN_SCAN::Ask(KestrumConsole& console,
                                                    const std::vector<std::string>& lines,
                                                    std::string& reply, bool evenWhenStopped) {
  // The replies go to the log once the keys they show are on its secret list (LogReply).
  const SentLines sent = SendLines(console, lines,
                                   {.onFailure = LineFailure::Stop,
                                    .timeOutMs = kCommandMs,
                                    .onCancel = evenWhenStopped ? OnCancel::Finish : OnCancel::Stop,
                                    .logReplies = false});
  reply = sent.replies;
  switch (sent.end) {
    case SentLines::End::Complete:
      LogReply(reply);
      return Session::Answered;
    case SentLines::End::Stopped:
      return Session::Stopped;
    default:
      LogReply(sent.failedReply);
      Services().writeLog("No answer to \"" + sent.failedLine + "\"");
      return Session::NoAnswer;
  }
}

void TSA_ADSL_WLAN_SCAN::LogReply(const std::string& reply) {
  for (std::string& key : devicewifi::KeysShown(reply)) shownKeys_.push_back(std::move(key));
  shown_.Set(shownKeys_);
  Services().writeLog(ReplyLogText(reply));
}
