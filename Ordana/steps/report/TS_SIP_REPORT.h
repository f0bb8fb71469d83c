#pragma once
// The page of the short report for support: where its ZIP archive goes. A read-only edit shows
// the folder, then the file the user chose; the button opens a save dialog in that folder that
// proposes "SIP" + the local date and time + ".ZIP"; a grey note says what the report holds, and
// a red one why a folder cannot take it.
//
// The folder stays in DiagDir and the chosen file's name in DiagFileName. Each visit starts with
// no file chosen: the archive action then names the archive for its own time in the folder, and
// never writes over an archive whose name an earlier step left in DiagFileName.

#include <QPointer>

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TS_SIP_REPORT : public TStepPage {
 public:
  using TStepPage::TStepPage;

  // "Далее" without a folder stays on the page and asks for one.
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QPointer<QLineEdit> PathEdit;
  QPointer<QPushButton> BrowseButton;
  QPointer<QLabel> ProblemNote;

 protected:
  void Build(QWidget* inner) override;

 private:
  void ChooseFile();
};
