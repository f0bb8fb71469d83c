#include "Ordana/steps/hql/HqlAccountPage.h"

#include "Ordana/engine/TSetup.h"

namespace {

// The line's look: the modem's confirmation names, the refusal under the password block, the
// password checked after the other rows.
const AccountPage::Look kLook{
    .password = {"edWAN_WLAN_PASS", "laWAN_WLAN_PASS", "edMODEM_PASS2", "laMODEM_PASS2",
                 "laMODEM_PASS_NOTE"},
    .noteName = "laHQL_NOTE",
    .passwordLast = true,
    .serviceNameOffHides = true,
};

}  // namespace

HqlAccountPage::HqlAccountPage(StepServices& services, int32_t stepId)
    : AccountPage(services, stepId, kLook) {}

void HqlAccountPage::ChooseKindWithout8021x(TSetup& state, int wanType) {
  state.Wan8021x = false;
  state.Wan8021xLogin.Enabled = false;
  state.WanType = wanType;
}
