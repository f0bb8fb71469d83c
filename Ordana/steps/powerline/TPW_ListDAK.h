#pragma once
// The bridge's key page: four edits for a device key (DAK) with a list of the keys added, and the
// network password (NMK) kept in PW.xml between runs. A key is added by the bridge rule; the
// note says what the check after the page refused. Leaving the page adds a complete valid key
// still in the edits, keeps the list in the wizard state and writes the password to PW.xml.

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TPW_ListDAK : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The add and delete buttons' work.
  void AddKey();
  void DeleteKey();

  QLabel* laDAK = nullptr;
  std::array<QLineEdit*, 4> edDAK{};
  QListWidget* lbDAK_LIST = nullptr;
  QPushButton* btAdd = nullptr;
  QPushButton* btDelete = nullptr;
  QLabel* laNMK = nullptr;
  QLineEdit* edNMK = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void ShowCommonNote();
  // The keys of the list, in its order.
  std::vector<std::string> ListedKeys() const;
  QPushButton* AddButton(QWidget* inner, const char* name, const char* key, int top, int left);

  bool live_ = false;
};
