/*
 * Decides what the search step found. It counts the found devices and makes a single device the
 * current one with its model's firmware versions. It then compares firmware dates.
 * ParseFirmwareDate turns a firmware text into a sortable number so the device's firmware date can
 * be compared with the target's.
 */
#include "Ordana/steps/search/TNEW_A_CheckDevCount.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/shell/IPageHost.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <QDate>
#include <QLabel>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Trims the text first; values outside 0..65535 count as no number.
std::optional<int> Number(std::string text) {
  const std::optional<int> value = devicetext::TryParseInt(devicetext::Trim(text));
  if (!value || *value < 0 || *value > 65535) return std::nullopt;
  return value;
}

// Takes the text before the first `separator` and drops it with the separator; false when the
// separator does not occur.
bool TakeUntil(std::string& text, char separator, std::string& part) {
  const auto at = text.find(separator);
  if (at == std::string::npos) return false;
  part = text.substr(0, at);
  text.erase(0, at + 1);
  return true;
}

}  // namespace

// Given " v2 | Mar 5, 2019", the text after the bar is "Mar 5, 2019". It has no "/", so month
// "Mar" becomes "3", day "5," loses its comma, and 2019 remains: the result is 20190305.
// "03/05/2019" gives the same. QDate rejects impossible dates such as 02/30.
std::optional<int> TNEW_A_CheckDevCount::ParseFirmwareDate(const std::string& text) {
  const auto bar = text.rfind('|');
  std::string rest = bar == std::string::npos ? text : text.substr(bar + 1);
  rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size()
                                                                 : rest.find_first_not_of(' '));
  if (rest.empty()) return std::nullopt;
  std::string month, day;
  // The month is split off at "/" first, then at a space, and only a month split off at a space
  // goes through the name lookup.
  if (!TakeUntil(rest, '/', month) && TakeUntil(rest, ' ', month)) {
    std::transform(month.begin(), month.end(), month.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i)
      if (month == kMonths[i]) month = std::to_string(i + 1);
  }
  if (!TakeUntil(rest, '/', day) && TakeUntil(rest, ' ', day))
    day.erase(std::remove(day.begin(), day.end(), ','), day.end());
  const auto d = Number(day), m = Number(month), y = Number(rest);
  if (!d || !m || !y || !QDate(*y, *m, *d).isValid()) return std::nullopt;
  // Year-first packing makes a later date a larger number.
  return *y * 10000 + *m * 100 + *d;
}

StepResult TNEW_A_CheckDevCount::Work() {
  if (IPageHost* host = Services().pages;
      host && FindProviderPresetFile(host->ProgramDir()).isEmpty())
    if (QLabel* logo = host->ProviderLogo()) logo->hide();
  TSetup& state = *Services().setup;
  TDevList& devices = Devices().Search().Devices();
  // No device and many devices are named outcomes; only one device goes on.
  if (devices.Count() == 0) return StepResult::Outcome("DeviceNotResponse");
  if (devices.Count() > 1) return StepResult::Outcome("Many");
  TDev& device = *devices.GetDevice(0);
  // The pointer refers into the search's device list and stays valid only while that list is
  // unchanged.
  state.CurrentDevice = &device;
  state.CurrentDeviceIndex = 0;
  state.Model = device.Model;
  // Status 8 asks for a password and clears the target firmware so that no stale version is used.
  if (device.Status == 8) {
    state.TargetFirmware.clear();
    return StepResult::Outcome("GetPassword");
  }
  // Any other non-zero status names no outcome.
  if (device.Status != 0) return StepResult::None();
  TXMLDevice& database = Devices().Models();
  database.FindModel(device.Model, state.ModelNode);
  database.NewestFirmware(state.ModelNode, state.TargetFirmware);
  // The version an update installs; the firmware steps read it under both names.
  database.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  if (!FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir)))
    return StepResult::Outcome("One");
  // A result of 2 from CheckFirmware is the only case that leads on to the date comparison.
  if (device.CheckFirmware(state, database) != 2) return StepResult::Outcome("One");
  const std::optional<int> own = ParseFirmwareDate(device.Firmware);
  const std::optional<int> target = ParseFirmwareDate(state.TargetFirmware);
  // Only a device whose own firmware date is parsable and later than the target's gets
  // "OneNotSupportedNewFW"; an unparsable date on either side gives "OneNotSupportedFW".
  return StepResult::Outcome(own && target && *own > *target ? "OneNotSupportedNewFW"
                                                             : "OneNotSupportedFW");
}
