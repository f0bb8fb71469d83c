#pragma once
// The page that asks where the diagnostic archive goes: a read-only folder edit and a browse
// button. It tells the user that the archive holds the device's configuration files, and says
// at once when the picked folder cannot take the archive.

#include <QPointer>

#include "Ordana/steps/shared/DiagFolderPage.h"

class QLabel;

// Going on without a folder is refused with a note that asks for one (DiagFolderPage).
class TStepPath : public DiagFolderPage {
 public:
  using DiagFolderPage::DiagFolderPage;

  QPointer<QLabel> ArchiveNote;

 private:
  void Browse();
  QLabel* caption_ = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
