/*
 * Builds what the own Wi-Fi set-up needs: its console lines and the settings text file left for
 * the user. SetupLines wraps the mode's lines with the model's way of switching 802.11n.
 * SettingsFileText joins fixed advice lines with CR LF and then appends the parameter lines from
 * wifisummary.
 */
#include "Ordana/steps/wifi/OwnWifiLines.h"

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace ownwifi {

std::vector<consolelines::Line> SetupLines(const ModelDialect& dialect, bool modeN,
                                           const std::vector<std::string>& lines, int timeOutMs) {
  using consolelines::LineFailure;
  std::vector<consolelines::Line> sending;
  // The setwmode line goes first: 9 with 802.11n, 0 without. Every line stops the list when it
  // fails, and all share the same timeout.
  if (dialect.wlanModeNBySetwmode)
    sending.push_back(
        {modeN ? "wlan setwmode 9" : "wlan setwmode 0", LineFailure::Stop, timeOutMs});
  for (const std::string& text : lines) sending.push_back({text, LineFailure::Stop, timeOutMs});
  // The five-second pause goes on the last line before the radio line is appended. With nothing to
  // send at all, no radio line is added.
  if (dialect.wlanModeNByRadio && !sending.empty()) {
    sending.back().pauseAfterMs = 5000;
    sending.push_back({modeN ? "wlan radio 1" : "wlan radio 0", LineFailure::Stop, timeOutMs});
  }
  return sending;
}

std::string SettingsFileText(const TSetup& state,
                             const std::function<QString(const QString&)>& text) {
  // Adapts the QString text lookup to the std::string form that ParameterLines takes.
  const auto lang = [&text](const char* key) { return text(key).toStdString(); };
  std::vector<std::string> lines = {
      "Рекомендации по настройке подключения к беспроводной сети на компьютере.",
      "При настройке беспроводной сети на компьютере следуйте инструкции в руководстве "
      "пользователя.",
      "", "Если беспроводное соединение установить не удастся:",
      "- Обновите драйверы беспроводного адаптера. Актуальные драйверы можно найти на сайте "
      "производителя "
      "беспроводного адаптера/ноутбука."};
  // Only modes 0 and 1 (WPA2, WPA) add the advice to fall back to WEP for older adapters.
  if (state.WlanSecurity == 0 || state.WlanSecurity == 1)
    lines.push_back(
        "- Для совместимости с устаревшими адаптерами настройте беспроводную сеть роутера "
        "с базовой "
        "защитой (WEP).");
  lines.insert(lines.end(), {"", "Параметры беспроводной сети:"});
  std::string file;
  // Every fixed line ends in CR LF; the parameter lines are appended just as ParameterLines
  // returns them.
  for (const std::string& line : lines) file += line + "\r\n";
  return file + wifisummary::ParameterLines(state, lang);
}

}  // namespace ownwifi
