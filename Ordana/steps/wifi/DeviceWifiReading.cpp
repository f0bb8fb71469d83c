/*
 * Sends the Wi-Fi reading commands through the Asking callbacks and turns the replies into
 * WifiRead values or a channel in TSetup. Ask is the one path to the device: every reading goes
 * through it, and its Answer ends a sequence at the first line that is not answered. ShownKeys
 * collects the keys the replies show, so they are cut from the log. Survey may switch the radio on
 * and then switches it off again. TakeChannel only works on a survey text that has already been
 * read.
 */
#include "Ordana/steps/wifi/DeviceWifiReading.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"

namespace devicewifi {

// Every key of the run is kept, and the whole list goes to the entry each time, so keys from
// earlier replies stay cut.
void ShownKeys::Add(const std::string& reply) {
  for (std::string& key : KeysShown(reply)) keys_.push_back(std::move(key));
  entry_.Set(keys_);
}

Answer Ask(const Asking& ask, const std::vector<std::string>& lines, std::string& reply,
           bool evenWhenStopped) {
  using consolelines::SentLines;
  // The replies go to the log once the keys they show are on its secret list.
  const SentLines sent = ask.send(
      lines,
      {.onFailure = consolelines::LineFailure::Stop,
       .timeOutMs = kCommandMs,
       .onCancel = evenWhenStopped ? consolelines::OnCancel::Finish : consolelines::OnCancel::Stop,
       .logReplies = false});
  reply = sent.replies;
  // The keys are registered before the log line, in that order, so this reply is logged with them
  // already cut.
  const auto logReply = [&ask](const std::string& text) {
    ask.shown.Add(text);
    ask.log(ReplyLogText(text));
  };
  switch (sent.end) {
    case SentLines::End::Complete:
      logReply(reply);
      return Answer::Answered;
    case SentLines::End::Stopped:
      return Answer::Stopped;
    // Any other end is a failed line: its partial reply is logged, and the device counts as not
    // answering.
    default:
      logReply(sent.failedReply);
      ask.log("No answer to \"" + sent.failedLine + "\"");
      return Answer::NoAnswer;
  }
}

Answer ReadStatus(const Asking& ask, const std::vector<std::string>& status, WifiRead& read) {
  std::string reply;
  const Answer answer = Ask(ask, status, reply);
  if (answer == Answer::Answered) read = ReadStatusReply(reply);
  return answer;
}

Answer ReadWcfg(const Asking& ask, WifiRead& read) {
  std::string reply;
  // The same reply buffer is used for each Ask, and each one overwrites it.
  if (const Answer asked = Ask(ask, {"wlan scan"}, reply); asked != Answer::Answered) return asked;
  read.wirelessOn = WcfgWirelessOn(reply);
  // With the wireless off, name, mode and key keep whatever read already held, and the reading
  // still counts as answered.
  if (!read.wirelessOn) return Answer::Answered;
  if (const Answer asked = Ask(ask, {"wcfg ssid display"}, reply); asked != Answer::Answered)
    return asked;
  read.name = WcfgSsid(reply);
  if (const Answer asked = Ask(ask, {"wcfg sec 1 show"}, reply); asked != Answer::Answered)
    return asked;
  const WifiRead security = WcfgSecurity(reply);
  read.mode = security.mode;
  read.key = security.key;
  return Answer::Answered;
}

Answer Survey(const Asking& ask, const std::vector<std::string>& scan, std::string& reply) {
  if (const Answer asked = Ask(ask, scan, reply); asked != Answer::Answered) return asked;
  // A Channel column means the radio was on and the survey can be used as it is.
  if (reply.find("Channel") != std::string::npos) return Answer::Answered;
  const std::vector<std::string> on = ask.lines("WLAN", "ON");
  const std::vector<std::string> off = ask.lines("WLAN", "OFF");
  if (on.empty()) return Answer::NoAnswer;
  // The radio callback hears about on before the on lines go, but hears about off only once the
  // device has answered the off lines.
  if (ask.radio) ask.radio(true);
  Answer asked = Ask(ask, on, reply);
  if (asked == Answer::Answered) asked = Ask(ask, scan, reply);
  // The radio goes off again whatever became of the scan, a cancel included.
  std::string offReply;
  // evenWhenStopped lets the off lines go after a cancel, so a stop during the second survey does
  // not leave the radio on.
  if (!off.empty() && Ask(ask, off, offReply, true) == Answer::Answered && ask.radio)
    ask.radio(false);
  return asked;
}

void TakeChannel(TSetup& state, const std::string& survey,
                 const std::function<void(const std::string&)>& log) {
  const int recommended = RecommendedChannel(survey);
  // A usable recommendation takes priority: it clears WlanNoScan and leaves the stored scan list
  // as it was.
  if (IsUsableRecommendation(recommended)) {
    state.WlanNoScan = false;
    state.WlanChannelNo = recommended;
    return;
  }
  if (std::optional<std::vector<TWLAN>> networks = ParseSurvey(survey)) {
    state.WlanScanResult = std::move(*networks);
    state.WlanChannelNo = state.BestWlanChannel();
  } else {
    // An empty list is stored rather than the old one, so no networks from an earlier survey
    // survive a survey without a table.
    state.WlanScanResult = std::vector<TWLAN>();
    log("The device's survey holds no table; the channel stays " +
        std::to_string(state.WlanChannelNo));
  }
}

}  // namespace devicewifi
