/*
 * Builds the language page: one clickable row per language title, sorted, each with a square that
 * turns darker while the pointer is on its row. A click takes the language code at the title's
 * index in the language texts, retranslates three labels of the host window and runs the MainMenu
 * transition. Build throws std::logic_error when the step has no language texts.
 */
#include "Ordana/steps/shell/TStepLang.h"

#include <QLabel>
#include <stdexcept>

#include "Ordana/shell/MenuWidgets.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kSquareRest(42, 165, 225);
const QColor kSquareHover(6, 19, 146);
}  // namespace

void TStepLang::Build(QWidget* inner) {
  if (!Lang) throw std::logic_error("language page without the language texts");
  QStringList titles;
  Lang->LoadLanguages(titles);
  // Sorting changes only the display order: LabelClick finds the code by the title's place in
  // LanguageTitles, not by its row here.
  titles.sort();
  for (int i = 0; i < titles.size(); ++i) {
    auto* label = new ClickLabel(titles[i], inner);
    label->setObjectName("language" + QString::number(i));
    label->setTextFormat(Qt::PlainText);
    label->setFont(WizardFont(23));
    SetTextColour(label, kTextColour);
    // The title's label spans its row, square included, so a click anywhere on it counts.
    label->setGeometry(13, 25 + 30 * i, inner->width() - 26, 28);
    // An indent of 22 starts the text at x = 35, right of the 16 px square at x = 13.
    label->setIndent(35 - 13);
    label->show();
    auto* square = new Shape(inner, kSquareRest);
    square->setGeometry(13, 30 + 30 * i, 16, 16);
    square->show();
    label->raise();
    LanguageLabels.push_back({label, square});
    const QString title = titles[i];
    QObject::connect(label, &ClickLabel::Clicked, label, [this, title] { LabelClick(title); });
    QObject::connect(label, &ClickLabel::Entered, label, [label, square] {
      label->setCursor(Qt::PointingHandCursor);
      square->SetColour(kSquareHover);
    });
    QObject::connect(label, &ClickLabel::Left, label, [label, square] {
      label->unsetCursor();
      square->SetColour(kSquareRest);
    });
  }
}

void TStepLang::LabelClick(const QString& title) {
  const int index = Lang->LanguageTitles.indexOf(title);
  // A title that is not in LanguageTitles, or whose index has no code, leaves the language
  // unchanged and the page open.
  if (index < 0 || index >= Lang->LanguageCodes.size()) return;
  CurrentLanguage = Lang->LanguageCodes[index].toStdString();
  QWidget& window = Host().HostWindow();
  for (const char* name : {"laORVK1", "laORVK2", "laORVK3"})
    if (auto* label = window.findChild<QLabel*>(name)) Services().translateControl(*label);
  RunStep(FindTransition("MainMenu"));
}
