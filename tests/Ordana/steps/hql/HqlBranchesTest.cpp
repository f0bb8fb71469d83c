// The final menu's branches of the HQL line: each one rule over the wizard state, and the model's
// web page that opens when its host answers.
#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/TGLOBAL_SA_CHECK_DEVICE_MODEL.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

// One row of the branch table: the step type to run, the outcomes it may name, a setter applied to
// the wizard state, and the outcome that row expects.
struct BranchCase {
  const char* name;
  const char* type;
  std::vector<std::string> outcomes;
  // A captureless lambda converts to this plain function pointer, which is why the rows below
  // capture nothing.
  void (*set)(TSetup&);
  const char* outcome;
};

TEST(HqlBranches, EachNamesTheOutcomeItsRuleGives) {
  const std::vector<std::string> mac = {"FILTER_MAC", "NO_FILTER_MAC"};
  const std::vector<std::string> wlan = {"WLAN_OPEND", "WLAN_CLOSED"};
  const std::vector<std::string> hpav = {"HPAV_OPEND", "HPAV_CLOSED"};
  const std::vector<std::string> secured = {"SECURED", "NOT_SECURED"};
  const char* filter = "hql_sa_check_no_filter_mac";
  const char* status = "hql_sa_check_status_wlan";
  const char* hpavStatus = "hql_sa_check_status_hpav";
  const char* security = "hql_sa_check_wlan_secured";
  const std::vector<BranchCase> cases = {
      {"tariff without MAC filter", filter, mac, [](TSetup& s) { s.MacFilter = 1; },
       "NO_FILTER_MAC"},
      {"typed by hand", filter, mac,
       [](TSetup& s) {
         // ManualMode overrides MacFilter 1, so this row expects FILTER_MAC, the same as MacFilter
         // 0.
         s.MacFilter = 1;
         s.ManualMode = true;
       },
       "FILTER_MAC"},
      {"tariff with MAC filter", filter, mac, [](TSetup& s) { s.MacFilter = 0; }, "FILTER_MAC"},
      {"Wi-Fi open", status, wlan, [](TSetup& s) { s.WlanStatusOpen = true; }, "WLAN_OPEND"},
      {"Wi-Fi closed", status, wlan, [](TSetup& s) { s.WlanStatusOpen = false; }, "WLAN_CLOSED"},
      {"powerline open", hpavStatus, hpav,
       [](TSetup& s) {
         s.HpavStatusOpen = true;
         s.HpavMode = 1;
       },
       "HPAV_OPEND"},
      {"powerline part off", hpavStatus, hpav,
       [](TSetup& s) {
         s.HpavStatusOpen = true;
         // With the status open, HpavMode 2 still gives HPAV_CLOSED. Only mode 1 opens.
         s.HpavMode = 2;
       },
       "HPAV_CLOSED"},
      {"menu already final", hpavStatus, hpav,
       [](TSetup& s) {
         s.HpavStatusOpen = true;
         s.HpavMode = 1;
         // This is the HPAV_OPEND setup from two rows above plus FinalMenu, so FinalMenu alone
         // turns the result to HPAV_CLOSED.
         s.FinalMenu = true;
       },
       "HPAV_CLOSED"},
      {"powerline closed", hpavStatus, hpav, [](TSetup& s) { s.HpavStatusOpen = false; },
       "HPAV_CLOSED"},
      {"WEP", security, secured, [](TSetup& s) { s.WlanSecurity = 3; }, "NOT_SECURED"},
      {"open", security, secured, [](TSetup& s) { s.WlanSecurity = 4; }, "NOT_SECURED"},
      {"WPA2", security, secured, [](TSetup& s) { s.WlanSecurity = 2; }, "SECURED"},
  };
  // Each row gets a fresh StepRig, so no state from an earlier row can leak into the next.
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.name);
    StepRig rig;
    // This runs before the row's setter, so a setter could still overwrite PowerlineCheck.
    rig.Setup().PowerlineCheck = 2;
    c.set(rig.Setup());
    // Run's outcome is an optional, so a step that names no outcome gives nullopt and fails
    // against every row.
    EXPECT_EQ(rig.Run(c.type, c.outcomes).outcome, std::optional<std::string>(c.outcome));
  }
}

// The Wi-Fi branch starts the menu's checks afresh.
TEST(HqlBranches, TheWifiBranchStartsTheChecksAfresh) {
  StepRig rig;
  rig.Setup().PowerlineCheck = 2;
  rig.Setup().FinalMenu = true;
  // The outcome is not checked here. Only the state left behind is, with both PowerlineCheck and
  // FinalMenu reset.
  rig.Run("hql_sa_check_status_wlan", {"WLAN_OPEND", "WLAN_CLOSED"});
  EXPECT_EQ(rig.Setup().PowerlineCheck, 0);
  EXPECT_FALSE(rig.Setup().FinalMenu);
}

// One row for the model-page step: the device URL, the FinalMenu flag, whether a ping succeeds,
// the host expected to be pinged, and whether the URL is opened.
struct PageCase {
  const char* name;
  const char* url;
  bool finalMenu;
  bool hostAnswers;
  const char* pinged;  // empty: none
  bool opened;
};

TEST(DeviceModelPage, OpensTheWholeAddressWhenItsHostAnswers) {
  for (const PageCase& c : std::vector<PageCase>{
           {"path", "http://www.example.invalid/vrx960n-ee", false, true, "www.example.invalid",
            true},
           {"https and a port", "https://models.example.invalid:8443/a/b?x=1", false, true,
            "models.example.invalid", true},
           {"host silent", "http://www.example.invalid/x", false, false, "www.example.invalid",
            false},
           {"menu final", "http://www.example.invalid/x", true, true, "", false},
           {"no page", "", false, true, "", false},
           {"no host", "http:///path-only", false, true, "", false},
       }) {
    SCOPED_TRACE(c.name);
    StepRig rig;
    TDev device;
    device.Device.ORVEK_URL = c.url;
    // The rig holds the address of this local device, which lives until the end of the iteration,
    // after Run returns.
    rig.Setup().CurrentDevice = &device;
    rig.Setup().FinalMenu = c.finalMenu;
    // This starts at 1 so the last check proves the step resets it to 0 in every row, including
    // those that open nothing.
    rig.Setup().PowerlineCheck = 1;
    std::vector<std::string> pinged;
    std::vector<QString> opened;
    // Both fakes capture this iteration's vectors and row by reference and only record calls.
    rig.Services().pc.pingAddress = [&](const std::string& host) {
      pinged.push_back(host);
      return c.hostAnswers;
    };
    rig.Services().openUrl = [&](const QString& url) {
      opened.push_back(url);
      return true;
    };
    // Every row expects Next, whether or not a page was opened.
    EXPECT_EQ(rig.Run("global_sa_check_device_model", {"Next"}).outcome,
              std::optional<std::string>("Next"));
    // Only the bare host is pinged. For "https and a port", that is models.example.invalid, while
    // the whole URL, with its port and query, is what gets opened. Rows with an empty pinged
    // string expect no ping at all.
    EXPECT_EQ(pinged, std::string(c.pinged).empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.pinged});
    EXPECT_EQ(opened, c.opened ? std::vector<QString>{QString(c.url)} : std::vector<QString>{});
    // NoStartPage follows whether the page was opened, so a silent host leaves it false.
    EXPECT_EQ(rig.Setup().NoStartPage, c.opened);
    EXPECT_EQ(rig.Setup().PowerlineCheck, 0);
  }
}

}  // namespace
