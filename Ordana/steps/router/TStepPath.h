#pragma once
// The page that asks where the diagnostic archive goes: a read-only folder edit and a browse
// button. It tells the user that the archive holds the device's configuration files, and says
// at once when the picked folder cannot take the archive.

#include <QPointer>

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TStepPath : public TStepPage {
 public:
  using TStepPage::TStepPage;
  // Going on without a folder is refused with a note that asks for one.
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QPointer<QLineEdit> PathEdit;
  QPointer<QPushButton> BrowseButton;
  QPointer<QLabel> ArchiveNote;
  QPointer<QLabel> ProblemNote;

 private:
  void Browse();
  void ShowProblem();
  QLabel* caption_ = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
