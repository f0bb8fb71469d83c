/*
 * Gives each UplinkAccountPage one look, passed to AccountPage: the Wi-Fi WAN password field
 * names, a growing top note at 6 and refusals shown in the note panel.
 */
#include "Ordana/steps/wifi/UplinkAccountPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/TSetup.h"

namespace {

const AccountPage::Look kLook{
    .password = {"edWAN_WLAN_PASS", "laWAN_WLAN_PASS", "edWAN_WLAN_PASS2", "laWAN_WLAN_PASS2",
                 "laWAN_WLAN_PASS_NOTE"},
    .noteName = "laWAN_WLAN_TOP_NOTE",
    .noteGrows = true,
    .noteTop = 6,
    .storedHidesTwice = true,
    .refusalInNotePanel = true,
};

}  // namespace

UplinkAccountPage::UplinkAccountPage(StepServices& services, int32_t stepId)
    : AccountPage(services, stepId, kLook) {}
