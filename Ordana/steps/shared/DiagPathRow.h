#pragma once
// The path row of the archive pages: a read-only, greyed path edit under its caption and, to its
// right, the browse button in the wizard's bold grey (the page connects both); and the red note
// that says why a folder cannot take the archive.

#include <QString>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class TStepPage;
struct StepServices;

struct DiagPathRow {
  QLabel* caption = nullptr;
  QLineEdit* edit = nullptr;
  QPushButton* button = nullptr;
};

// The edit is 310 px wide at left 27 and top; the button, captioned with the language text
// "btPATH", 39 px right of it.
DiagPathRow AddDiagPathRow(TStepPage& page, QWidget* inner, const QString& captionKey, int top);

// A red note at left 27 and top, 420 x height, named laDIAGPROBLEM; hidden until a problem shows.
QLabel* AddDiagProblemNote(QWidget* inner, int top, int height);
// Says in note why folder cannot take an archive, or hides note when it can. An empty folder is
// no problem yet: nothing was chosen.
void ShowDiagFolderProblem(QLabel& note, const QString& folder, const StepServices& services);
// "Далее" (sender NEXT) while no folder is chosen: says so in note and keeps the page.
void RefuseNextWithoutDiagFolder(QObject* sender, QLabel& note, const StepServices& services,
                                 bool& proceed);
