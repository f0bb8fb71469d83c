/*
 * Finds the page that holds the WAN account for the current set-up. It returns Provider when there
 * is no such page, or when the scenario has no transition to it; that fallback is logged.
 */
#include "Ordana/steps/wancheck/TSAWanAccountPage.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wancheck/TSAWANIsNeedLoginPassword.h"

namespace {

// The page the account was typed on, by the set-up's kind; empty for none.
std::string AccountPage(const TSetup& state) {
  // Outside manual mode, the only account page is the tariff's Login page.
  if (!state.ManualMode) return WanNeedsLogin(state) ? "Login" : std::string();
  switch (state.WanType) {
    case 1:
      return "ManualPppoe";
    case 2:
      return "ManualPptp";
    case 3:
      return "ManualL2tp";
    // WanType 0, or any type other than 1 to 3, goes to the 802.1X page or to no page.
    default:
      return state.Wan8021x ? "Manual8021x" : std::string();
  }
}

}  // namespace

std::string TSAWanAccountPage::Decide(TSetup& state, const DecisionStores&) const {
  const std::string page = AccountPage(state);
  if (page.empty()) return "Provider";
  if (HasTransition(page)) return page;
  Services().writeLog("Step " + Name + ": the scenario has no way to " + page +
                      ", so the provider page follows");
  return "Provider";
}
