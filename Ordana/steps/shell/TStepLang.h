#pragma once
// The language page: the scenario's languages, sorted by title; a click switches the wizard's
// language and goes on to the main menu.

#include <QPointer>
#include <QString>
#include <vector>

#include "Ordana/shell/TStepPage.h"

class ClickLabel;
class Shape;

class TStepLang : public TStepPage {
 public:
  using TStepPage::TStepPage;

  struct LanguageLabel {
    QPointer<ClickLabel> Label;
    QPointer<Shape> Square;
  };
  std::vector<LanguageLabel> LanguageLabels;

 private:
  void LabelClick(const QString& title);

 protected:
  void Build(QWidget* inner) override;
};
