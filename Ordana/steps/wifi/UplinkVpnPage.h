#pragma once

#include "Ordana/steps/wifi/UplinkAccountPage.h"

// PPTP and L2TP: the server, the user, the password block, the authentication (five items stored
// by position, 0 to 4) and the MPPE box, which shows for the third item and later. Each change of
// the item clears the box; the stored item is put back without that rule, so the box stays hidden
// until the user changes the item. After a failed check of these values the note says so.
class UplinkVpnPage : public UplinkAccountPage {
 public:
  UplinkVpnPage(StepServices& services, int32_t stepId, uint8_t kind, const char* topNoteKey);
  void Apply(QObject* sender, bool& proceed) override;

  QComboBox* cbAuth = nullptr;
  QCheckBox* cbMppe = nullptr;

 protected:
  void Build(QWidget* inner) override;
  void ShowOwnNote() override;

 private:
  void AuthChanged();

  uint8_t kind_;
  const char* topNoteKey_;
};
