#pragma once
// The page of the short report for support: where its ZIP archive goes. A read-only edit,
// captioned as the report's file, shows the full path of the file the archive will be written to:
// in the folder, "SIP" + the local date and time of the visit + ".ZIP", or the file the user
// chose; the button opens a save dialog in that folder (in the user's home folder while there is
// none) that proposes "SIP" + the local date and time + ".ZIP"; a grey note says what the report
// holds, and a red one why a folder cannot take it.
//
// The folder stays in DiagDir and the chosen file's name in DiagFileName. Each visit starts with
// no file chosen, so an archive whose name an earlier step left in DiagFileName is never written
// over; "Далее" without a chosen file takes the name the edit shows.

#include <string>

#include "Ordana/steps/shared/DiagFolderPage.h"

class TS_SIP_REPORT : public DiagFolderPage {
 public:
  using DiagFolderPage::DiagFolderPage;

  // "Далее" without a folder stays on the page and asks for one.
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;

 private:
  void ChooseFile();
  // The file the edit shows while none is chosen: the proposed name in the folder; empty
  // without a folder.
  QString ProposedFile() const;

  std::string proposedName_;
};
