#pragma once
// The key page of a chosen Wi-Fi network, for every Wi-Fi mode: the network name, the key, the
// security kind, the radio channel where the router makes the network, and whether the Wi-Fi
// settings go to a text file. The mode decides what shows: a surveyed network (uplink, WAD, new
// network) keeps its name and security unless its security is unknown; a network the router
// makes with generated values, or adds to an existing one, may be renamed. The name warns while
// it is typed and vetoes nothing: the check after the page judges it. The key is taken as typed and
// held to the shared key rule of the model's lines: NEXT holds back a key the rule refuses.

#include <QString>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/shared/WifiKeys.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TWLAN;

class TS_WAN_WLAN_Key : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edSSID = nullptr;
  QLabel* laSSID = nullptr;
  QLineEdit* edKey = nullptr;
  QLabel* laKey = nullptr;
  QComboBox* cbSecurity = nullptr;
  QLabel* laSecurity = nullptr;
  QComboBox* cbChannel = nullptr;
  QLabel* laChannel = nullptr;
  QCheckBox* cbPath = nullptr;
  QLineEdit* edPath = nullptr;
  QLabel* laPath = nullptr;
  QPushButton* btPath = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void SecurityChanged();
  // Back from the check with the record the page was left with: the note says what was refused.
  void SayWhatTheCheckRefused(const TWLAN& network);
  void PathBoxChanged();
  void NameChanged();
  void Browse();
  bool FileShown() const;
  bool ChannelShown() const;

  // The kind of key the selected item sends.
  wifikeys::KeyKind KeyKind() const;
  bool IsNoteShown() const;
  // Says at once a character the key can never hold (the note stays until it is gone).
  void KeyEdited();

  int mode_ = 2;
  bool nameKept_ = false;        // the surveyed name is shown as it is and cannot be changed
  wifikeys::KeyLines keyLines_;  // what the model's key lines take
};
