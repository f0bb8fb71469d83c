#pragma once
// How the reading of a device's own Wi-Fi asks the device, and what it takes from the answers:
// the SALVANTO line's status, the VRX models' "wcfg" replies, and the channel survey with the
// channel it gives. Each list of lines goes in turn; the replies are joined and go to the log only
// once every key they show is on the log's secret list. The sending is handed in (the step's
// sender over its session, a test's table), so the readings run over any console.

#include <functional>
#include <string>
#include <vector>

#include "Ordana/device/console/LineSender.h"
#include "Ordana/engine/LogSecrets.h"
#include "Ordana/steps/wifi/DeviceWifiReplies.h"

class TSetup;

namespace devicewifi {

// How a reading went: the device answered every line, left one unanswered, or the step is to
// stop (cancel, exit or the wizard's end).
enum class Answer { Answered, NoAnswer, Stopped };

// The keys the replies of a run showed, cut from the log while this lives.
class ShownKeys {
 public:
  // Adds the keys the reply shows (KeysShown) to the log's secret list.
  void Add(const std::string& reply);

 private:
  LogSecrets::Entry entry_;
  std::vector<std::string> keys_;
};

struct Asking {
  // Sends the lines by the policy (the step's SendLines over its session).
  std::function<consolelines::SentLines(const std::vector<std::string>& lines,
                                        const consolelines::SendPolicy& policy)>
      send;
  // The lines of the model's command (section, key); none, and logged, when the model has none.
  std::function<std::vector<std::string>(const std::string& section, const std::string& key)> lines;
  std::function<void(const std::string&)> log;
  ShownKeys& shown;
  // The radio switched on for the survey (true) and back off (false, once the device took it).
  std::function<void(bool on)> radio = {};
};

// A line of the readings may take this long.
inline constexpr int kCommandMs = 20000;

// Each line in turn, the replies joined into reply and logged once answered (their keys cut); a
// line left unanswered ends the list, logged with what came of it. Nothing is sent once the step
// is to stop, unless the lines must go even then.
Answer Ask(const Asking& ask, const std::vector<std::string>& lines, std::string& reply,
           bool evenWhenStopped = false);

// The SALVANTO status (status: the lines of WLAN/STATUS) read into read (ReadStatusReply).
Answer ReadStatus(const Asking& ask, const std::vector<std::string>& status, WifiRead& read);
// The wcfg console: "wlan scan" tells whether the wireless side is on; only then are the name
// ("wcfg ssid display") and the security with its key ("wcfg sec 1 show") read.
Answer ReadWcfg(const Asking& ask, WifiRead& read);
// The survey (scan: the lines of WLAN_SCAN/WLAN_SCAN) into reply. A survey without its channel
// column means the radio is off: it is switched on (WLAN/ON) for a second survey and off again
// (WLAN/OFF) whatever became of it, a stop included. A model without WLAN/ON reads no answer.
Answer Survey(const Asking& ask, const std::vector<std::string>& scan, std::string& reply);

// The channel a survey gives, into the state: the device's recommendation where it is usable (a
// survey is then no longer due: WlanNoScan cleared), else the least-loaded channel of the networks
// surveyed (WlanScanResult); a survey without its table empties the list and keeps the channel,
// which is logged.
void TakeChannel(TSetup& state, const std::string& survey,
                 const std::function<void(const std::string&)>& log);

}  // namespace devicewifi
