#pragma once
// The base of the pages that ask where a diagnostic archive goes: the path row (DiagPathRow.h)
// with its edit and browse button, the red note that says why a folder cannot take the archive,
// and "Далее" refused while no folder is chosen, the note asking for one.

#include <QPointer>
#include <QString>

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct DiagPathRow;

class DiagFolderPage : public TStepPage {
 public:
  using TStepPage::TStepPage;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QPointer<QLineEdit> PathEdit;
  QPointer<QPushButton> BrowseButton;
  QPointer<QLabel> ProblemNote;

 protected:
  // Adds the path row (AddDiagPathRow) and keeps its edit and button.
  DiagPathRow AddPathRow(QWidget* inner, const QString& captionKey, int top);
  // Says in the note why the set-up's folder (DiagDir) cannot take the archive, or hides it.
  void ShowFolderProblem();
};
