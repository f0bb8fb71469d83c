/*
 * Fills the wizard state's Wi-Fi values from the device and settles its channel, with Work
 * choosing the path by model. Each device reading goes through OverConsole, which opens its own
 * session and gives the reader one Asking bundle: send, command lookup, log, shown keys and a
 * radio callback that keeps the chain record in step. Apply copies a reading into the state.
 * ScanChannels runs the survey, and TakeChannel turns the reply into the state's channel.
 */
#include "Ordana/steps/wifi/TSA_ADSL_WLAN_SCAN.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"

using devicewifi::WifiRead;

namespace {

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
    const std::vector<std::string> status = Lines("WLAN", "STATUS");
    const Answer answer =
        status.empty() ? Answer::NoAnswer : OverConsole([&](const devicewifi::Asking& ask) {
          return devicewifi::ReadStatus(ask, status, read);
        });
    // Stopped is checked before NoAnswer: a stop ends the step with no outcome, while only a
    // silent device is reported.
    if (answer == Answer::Stopped) return StepResult::None();
    if (answer == Answer::NoAnswer) return StepResult::Outcome("DeviceNotResponse");
    // The key is kept even when the radio turns out to be off, because it is taken before that
    // outcome returns.
    if (!read.key.empty()) state.WlanKey = read.key;
    if (!read.radioOn) return StepResult::Outcome("RaidoOff");
    Apply(read);
    state.WlanReadOff = !read.wirelessOn;
    return StepResult::Outcome("Next");
  }

  if (ModelDialectOf(device.Model).vrxLine) {
    const Answer answer = OverConsole(
        [&read](const devicewifi::Asking& ask) { return devicewifi::ReadWcfg(ask, read); });
    if (answer == Answer::Stopped) return StepResult::None();
    if (answer == Answer::NoAnswer) {
      // Half a reading is no reading: the kept settings are offered instead.
      read = WifiRead();
      Services().writeLog("The device's Wi-Fi settings could not be read; the kept ones are used");
    }
    Apply(read);
    // Without the Answered check, the wireless-off default of the reset reading would mark the
    // network off though nothing was read.
    state.WlanReadOff = answer == Answer::Answered && !read.wirelessOn;
    // The survey runs even after a silent reading. Only a stop ends the step here; a survey
    // without an answer still goes on to Next.
    if (ScanChannels() == Answer::Stopped) return StepResult::None();
    return StepResult::Outcome("Next");
  }

  // Other models start from the kept settings. When those cannot be loaded the channel falls back
  // to 6, and a survey follows only when the model record allows it.
  if (!Devices().Wlan().Load()) state.WlanChannelNo = 6;
  if (device.Device.WLAN_SCAN && ScanChannels() == Answer::Stopped) return StepResult::None();
  return StepResult::Outcome("Next");
}

std::vector<std::string> TSA_ADSL_WLAN_SCAN::Lines(const std::string& section,
                                                   const std::string& key) {
  std::vector<std::string> lines = Devices().Commands().AddCommands(section, key);
  if (lines.empty()) Log("No command " + section + "/" + key + " for " + Device().Model);
  return lines;
}

devicewifi::Answer TSA_ADSL_WLAN_SCAN::OverConsole(
    const std::function<Answer(const devicewifi::Asking&)>& read) {
  KestrumConsole console = OpenConsole(UsualPolicy());
  // No session counts as no answer, so the caller reports the device or falls back just as it
  // would for a silent one.
  if (!console) return Answer::NoAnswer;
  // The step only reads the device's Wi-Fi and surveys the air.
  const Reading reading(*this);
  return read({.send = [this, &console](
                           const std::vector<std::string>& lines,
                           const SendPolicy& policy) { return SendLines(console, lines, policy); },
               .lines = [this](const std::string& section,
                               const std::string& key) { return Lines(section, key); },
               .log = [this](const std::string& text) { Services().writeLog(text); },
               .shown = shown_,
               .radio =
                   [this](bool on) {
                     // The radio is on for the survey only; the record names it until it is off.
                     if (on)
                       Chain().Holds(addedtexts::kChainRadioOnForSurvey);
                     else
                       Chain().Released(addedtexts::kChainRadioOnForSurvey);
                   }});
}

devicewifi::Answer TSA_ADSL_WLAN_SCAN::ScanChannels() {
  const std::vector<std::string> scan = Lines("WLAN_SCAN", "WLAN_SCAN");
  if (scan.empty()) return Answer::NoAnswer;
  return OverConsole([&](const devicewifi::Asking& ask) {
    std::string reply;
    const Answer answer = devicewifi::Survey(ask, scan, reply);
    // The channel is taken only from an answered survey; otherwise the state's channel stays as it
    // was.
    if (answer == Answer::Answered) devicewifi::TakeChannel(*Services().setup, reply, ask.log);
    return answer;
  });
}

void TSA_ADSL_WLAN_SCAN::Apply(const WifiRead& read) {
  TSetup& state = *Services().setup;
  state.WlanSecurity = static_cast<uint8_t>(read.mode);
  state.WlanSsid = read.name;
  state.WlanKey = read.key;
  // Open and off both mean no security was read. Such a reading, or one with the wireless off,
  // falls back to the kept settings, and to channel 6 when they fail to load.
  const bool noSecurityRead = read.mode == devicewifi::kOpen || read.mode == devicewifi::kOff;
  if (!read.wirelessOn || noSecurityRead) {
    if (!Devices().Wlan().Load()) state.WlanChannelNo = 6;
    // The device's own name wins over the kept one, unless it is the factory's.
    if (read.wirelessOn && !read.name.empty() && read.name != kFactoryName)
      state.WlanSsid = read.name;
  }
}
