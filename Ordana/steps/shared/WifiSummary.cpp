/*
 * Turns a security code, SSID and key into the Wi-Fi summary kept in the setup state (WlanSec0 to
 * WlanSec4), and gives the console line key and band value for them. FillSummary goes through
 * SummaryOf and Fill. SaveParameterFile renders those fields with ParameterLines and hands the
 * text to WriteSettingsFile, so the file shows what was last filled. The file also says when a
 * save checkbox starts ticked, and spots a script line that resets the clone MAC.
 */
#include "Ordana/steps/shared/WifiSummary.h"

#include <filesystem>
#include <iterator>

#include "Ordana/device/store/WlanSettingsFile.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiKeys.h"

namespace wifisummary {

// Codes 2 and 4 share the WPA line, and 3 and 5 share the WPA2 line. A WEP key goes to the 64-bit
// line by length alone (5 or 10), any other length to the 128-bit one. An unknown code gives an
// empty key.
std::string SecurityLineKey(uint8_t security, const std::string& key) {
  switch (security) {
    case 0:
      return "WLAN_SEC_NO";
    case 1:
      return wifikeys::IsWep64Key(key) ? "WLAN_SEC_WEP64" : "WLAN_SEC_WEP128";
    case 2:
    case 4:
      return "WLAN_SEC_WPA";
    case 3:
    case 5:
      return "WLAN_SEC_WPA2";
    default:
      return {};
  }
}

const char* BandValue(uint8_t band) {
  static const char* const kBands[] = {"b", "g", "bg"};
  // Bands 0, 1 and 2 give "b", "g" and "bg"; any larger band gives an empty value.
  return band < std::size(kBands) ? kBands[band] : "";
}

std::optional<Summary> SummaryOf(uint8_t security, const std::string& ssid, const std::string& key,
                                 const std::function<std::string(const char*)>& text) {
  switch (security) {
    case 0:
      return Summary{ssid, text("htmWLAN_SEC_OPEN"), text("htmWLAN_SEC_DISABLED"), "-", "-"};
    case 1:
      // Only WEP shows a key index ("1"); the other cases show "-".
      return Summary{ssid, text("htmWLAN_SEC_OPEN"), text("htmWLAN_SEC_WEP"), key, "1"};
    case 2:
    case 4:
      return Summary{ssid, text("htmWLAN_SEC_WPA"), text("htmWLAN_SEC_TKIP"), key, "-"};
    case 3:
    case 5:
      return Summary{ssid, text("htmWLAN_SEC_WPA2"), text("htmWLAN_SEC_AES"), key, "-"};
    // The other code fills every field with "-", the SSID included. Any code not listed yields
    // nullopt, and FillSummary then leaves the state as it was.
    case kOtherSecurity:
      return Summary{"-", "-", "-", "-", "-"};
    default:
      return std::nullopt;
  }
}

std::optional<uint8_t> SecurityOfOwnMode(int mode) {
  // Modes 0 to 3 map in order to codes 5, 4, 1 and 0; mode 4 and anything else outside 0 to 3
  // gives nullopt.
  static const uint8_t kSecurity[] = {5, 4, 1, 0};
  if (mode < 0 || mode > 3) return std::nullopt;
  return kSecurity[mode];
}

void Fill(TSetup& state, const Summary& summary) {
  state.WlanSec0 = summary.ssid;
  state.WlanSec1 = summary.auth;
  state.WlanSec2 = summary.cipher;
  state.WlanSec3 = summary.key;
  state.WlanSec4 = summary.keyIndex;
}

std::string ParameterLines(const TSetup& state,
                           const std::function<std::string(const char*)>& text) {
  // The lines come as auth, cipher, SSID, key and index, not in the fields' number order. Each has
  // tabs after its label and ends with CR LF.
  return text("WLAN_FILE_1") + "\t" + state.WlanSec1 + "\r\n" + text("WLAN_FILE_2") + "\t\t" +
         state.WlanSec2 + "\r\n" + text("WLAN_FILE_0") + "\t" + state.WlanSec0 + "\r\n" +
         text("WLAN_FILE_3") + "\t\t" + state.WlanSec3 + "\r\n" + text("WLAN_FILE_4") + "\t\t" +
         state.WlanSec4 + "\r\n";
}

namespace {

bool FolderThere(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder(path);
  // An empty or relative path counts as no folder, and the error_code form keeps is_directory from
  // throwing.
  return !path.empty() && folder.is_absolute() && std::filesystem::is_directory(folder, error);
}

}  // namespace

bool SaveBoxStartsTicked(const TSetup& state) {
  return state.SaveWlanFile && FolderThere(state.DesktopDir);
}

void WriteSettingsFile(TSetup& state, const std::string& text,
                       const std::function<void(const std::string&)>& log) {
  using Failure = TSetup::WlanFileFailure;
  // Earlier results are cleared first, so a run with saving off leaves neither a path nor a
  // failure behind.
  state.WlanFileWritten.clear();
  state.WlanFileFailed = Failure::None;
  if (!state.SaveWlanFile) return;
  // The folder is checked before the write so a failure can be classed: NoFolder when it was
  // missing, NotWritten when it was there.
  const bool folderThere = FolderThere(state.DesktopDir);
  try {
    state.WlanFileWritten = SaveWlanSettingsFile(state, text).string();
  } catch (const std::exception& e) {
    state.WlanFileFailed = folderThere ? Failure::NotWritten : Failure::NoFolder;
    log(std::string("Wi-Fi settings text file not written: ") + e.what());
  }
}

void SaveParameterFile(TSetup& state, const std::function<std::string(const char*)>& text,
                       const std::function<void(const std::string&)>& log) {
  WriteSettingsFile(state, ParameterLines(state, text), log);
}

namespace {

std::function<std::string(const char*)> TextOf(const StepServices& services) {
  // The function holds services by reference, so it is used only within the call that made it.
  return [&services](const char* key) { return services.languageText(key).toStdString(); };
}

}  // namespace

void FillSummary(const StepServices& services, uint8_t security, const std::string& ssid,
                 const std::string& key) {
  if (const std::optional<Summary> summary = SummaryOf(security, ssid, key, TextOf(services)))
    Fill(*services.setup, *summary);
}

void SaveParameterFile(const StepServices& services) {
  SaveParameterFile(*services.setup, TextOf(services), services.writeLog);
}

bool ResetsCloneMac(const std::vector<std::string>& lines) {
  // A line counts only when it is longer than this ending, so some text comes before the space and
  // the factory MAC.
  const std::string ending = std::string(" ") + kFactoryCloneMac;
  for (const std::string& line : lines)
    if (line.size() > ending.size() && line.ends_with(ending)) return true;
  return false;
}

void NoteFactoryCloneMac(TSetup& state) {
  state.WanMac = kFactoryCloneMac;
  state.CheckMac = "00:00:00:00:00:00";
}

}  // namespace wifisummary
