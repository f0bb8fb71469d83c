#include "Ordana/steps/router/TStepPath.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/steps/router/DiagFolder.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kRed(255, 0, 0);
const QColor kText(102, 102, 102);
}  // namespace

std::function<QString(QWidget*, const QString&)>& TStepPath::FolderPicker() {
  static std::function<QString(QWidget*, const QString&)> picker = [](QWidget* parent,
                                                                      const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QString(), start, QFileDialog::ShowDirsOnly);
  };
  return picker;
}

void TStepPath::Build(QWidget* inner) {
  TSetup& state = *Services().setup;

  auto* edit = new QLineEdit(inner);
  PathEdit = edit;
  caption_ = PlaceInput(inner, edit, "laPATH", 110, 27, 310);
  edit->setReadOnly(true);
  edit->setEnabled(false);
  SetBackground(edit, kPageColour);
  edit->setText(state.DiagDir);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
    Services().setup->DiagDir = text;
    ShowProblem();
  });

  auto* button = new QPushButton(inner);
  BrowseButton = button;
  button->setObjectName("btPATH");
  button->setText(Services().languageText("btPATH"));
  button->setFlat(false);
  button->setCursor(Qt::PointingHandCursor);
  QFont font("Arial");
  font.setPixelSize(13);  // 10 points at the wizard's 96 dpi
  font.setBold(true);
  button->setFont(font);
  SetTextColour(button, kText);
  button->setGeometry(edit->width() + 39, 108, 100, 24);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Browse(); });
  button->show();

  const auto note = [inner](const char* name, int top, int height) {
    auto* label = new QLabel(inner);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    StyleWizardFont(label);
    label->setGeometry(27, top, 420, height);
    return label;
  };
  // The archive carries the device's configuration (with its Internet and Wi-Fi credentials):
  // the user decides where it goes knowing that.
  ArchiveNote = note(addedtexts::kDiagArchiveNote.key, 150, 60);
  ArchiveNote->setText(Services().addedText(addedtexts::kDiagArchiveNote));
  ArchiveNote->show();
  ProblemNote = note("laDIAGPROBLEM", 215, 40);
  SetTextColour(ProblemNote, kRed);
  ShowProblem();
}

void TStepPath::Browse() {
  const QString picked = FolderPicker()(&Host().HostWindow(), Services().setup->DiagDir);
  if (picked.isEmpty()) return;
  if (PathEdit->text() == picked)
    ShowProblem();
  else
    PathEdit->setText(picked);
}

void TStepPath::ShowProblem() {
  const QString folder = Services().setup->DiagDir;
  const DiagFolderProblem problem =
      folder.isEmpty() ? DiagFolderProblem::None : CheckDiagFolder(folder);
  if (problem == DiagFolderProblem::None) {
    ProblemNote->clear();
    ProblemNote->hide();
  } else {
    ProblemNote->setText(Services().addedText(*DiagFolderProblemText(problem)));
    ProblemNote->show();
  }
}

void TStepPath::Apply(QObject* sender, bool& proceed) {
  if (!sender || sender->objectName().toUpper() != "NEXT") return;
  if (!Services().setup->DiagDir.trimmed().isEmpty()) return;
  ProblemNote->setText(Services().addedText(addedtexts::kDiagPathEmpty));
  ProblemNote->show();
  proceed = false;
}
