#pragma once
// The device's Wi-Fi settings page: security mode, network name, key, channel, the 802.11n
// option of two models and the settings text file. The values reach the wizard state when the
// page is left; NEXT holds back a key the shared key rule refuses for the model's lines. WEP is
// offered where the model has it, with a warning that it does not protect the network.

#include <array>
#include <string>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/shared/WifiKeys.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TSetup;

class TStepWLANsetup : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The list position of each security mode (0 WPA2, 1 WPA, 2 WEP, 3 open, 4 off); -1 for WEP
  // on a model without it.
  static std::array<int, 5> Positions(bool wepAvailable);
  // The position selected first for a saved mode.
  static int InitialPosition(const std::string& model, bool wepAvailable, int mode);

  int Top = 25;
  QComboBox* cbSecurity = nullptr;
  QLabel* laSecurity = nullptr;
  QLineEdit* edName = nullptr;
  QLabel* laName = nullptr;
  QLabel* laKey = nullptr;
  QLineEdit* edKey = nullptr;
  QLabel* laChannel = nullptr;
  QComboBox* cbChannel = nullptr;
  QCheckBox* cbPath = nullptr;
  QCheckBox* cbModeN = nullptr;
  bool WepAvailable = false;
  std::array<int, 5> Position{};
  QLabel* laPathNote = nullptr;
  QLabel* laWepWarning = nullptr;

 private:
  void SecurityChanged();
  // The list position the page starts on.
  int StartPosition(const TSetup& state) const;
  bool HasModeN() const;
  bool Salvanto() const;

  // The kind of key the selected mode sends.
  wifikeys::KeyKind KeyKind() const;
  // Says at once a character the key can never hold (the note stays until it is gone).
  void KeyEdited();

  std::string model_;
  wifikeys::KeyLines keyLines_;  // what the model's Wi-Fi lines take as a key
  bool wepWarned_ = false;       // WEP is chosen: the warning shows unless a key note stands there

 protected:
  void Build(QWidget* inner) override;
};
