#pragma once
// The third generation's list of registered device keys (247), its "Добавить" leading to the key
// page by the hidden transition "_Add". It borrows the run-long form the family keeps.

#include "Ordana/shell/TStepPage.h"

class TfmHQL_PW3_DAK_LIST;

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
