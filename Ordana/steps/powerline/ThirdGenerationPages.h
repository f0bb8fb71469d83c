#pragma once
// The third generation's pages: the powerline mode (244) and the list of registered device keys
// (247, its "Добавить" leading to the key page by the hidden transition "_Add"). Both borrow the
// run-long forms the family keeps.

#include "Ordana/shell/TStepPage.h"

class TfmHQL_PW3_DAK_LIST;
class TfmHQL_PW3_SELECT_MODE;

class THQL_PW3_SELECT_MODE : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  // Stores the mode and the edit's text; never vetoes.
  void Apply(QObject* sender, bool& proceed) override;
  TfmHQL_PW3_SELECT_MODE& Form() const;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The password the page opens with: the state's, else the stored one, else a new one, each
  // passed over when it is the default password in any case.
  std::string StartingNmk() const;
};

class THQL_PW3_DAK_LIST : public TStepPage {
 public:
  using TStepPage::TStepPage;
  ~THQL_PW3_DAK_LIST() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;
  // "Добавить": the key page comes next with empty edits.
  void AddClick();
  TfmHQL_PW3_DAK_LIST& Form() const;

 protected:
  void Build(QWidget* inner) override;

 private:
  // After a delete: the state's key list and the registry follow the records.
  void StoreRecords();
};
