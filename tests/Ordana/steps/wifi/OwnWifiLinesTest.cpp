// The own Wi-Fi set-up's lines: 802.11n switched as each model does it, around the security
// mode's lines, every line stopping the list where it fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/wifi/OwnWifiLines.h"

namespace {

// One dialect and its expected lines. The two dialect flags choose how 802.11n is switched, and
// modeN is the wanted setting. texts are the exact lines in order, and pauseAfterSecond is the
// pause expected on the save line.
struct ModeNCase {
  bool bySetwmode;
  bool byRadio;
  bool modeN;
  std::vector<std::string> texts;
  int pauseAfterSecond;
};

class OwnWifiLines : public ::testing::TestWithParam<ModeNCase> {};

// Each line, including any the dialect adds, must keep the Stop failure rule and the 60000 ms
// time-out given to SetupLines.
TEST_P(OwnWifiLines, SwitchTheModeAsTheModelDoes) {
  ModelDialect dialect;
  dialect.wlanModeNBySetwmode = GetParam().bySetwmode;
  dialect.wlanModeNByRadio = GetParam().byRadio;
  const std::vector<consolelines::Line> lines =
      ownwifi::SetupLines(dialect, GetParam().modeN, {"wlan ssid home", "wlan save"}, 60000);
  std::vector<std::string> texts;
  for (const consolelines::Line& line : lines) {
    texts.push_back(line.text);
    EXPECT_EQ(line.onFailure, consolelines::LineFailure::Stop) << line.text;
    EXPECT_EQ(line.timeOutMs, 60000) << line.text;
  }
  EXPECT_EQ(texts, GetParam().texts);
  // The pause is read from the save line itself. The ASSERT stops the test when that line is
  // missing, so the dereference never runs on end().
  const auto save = std::find_if(lines.begin(), lines.end(),
                                 [](const auto& line) { return line.text == "wlan save"; });
  ASSERT_NE(save, lines.end());
  EXPECT_EQ(save->pauseAfterMs, GetParam().pauseAfterSecond);
}

// With neither flag, no mode line is added. The setwmode dialect puts its line first, with 9 for
// on and 0 for off. The radio dialect puts its line after the save and wants a 5000 ms pause after
// saving.
INSTANTIATE_TEST_SUITE_P(
    Dialects, OwnWifiLines,
    ::testing::Values(
        ModeNCase{false, false, true, {"wlan ssid home", "wlan save"}, 0},
        ModeNCase{true, false, true, {"wlan setwmode 9", "wlan ssid home", "wlan save"}, 0},
        ModeNCase{true, false, false, {"wlan setwmode 0", "wlan ssid home", "wlan save"}, 0},
        ModeNCase{false, true, true, {"wlan ssid home", "wlan save", "wlan radio 1"}, 5000},
        ModeNCase{false, true, false, {"wlan ssid home", "wlan save", "wlan radio 0"}, 5000}));

}  // namespace
