#pragma once
// The HTML page that asks whether to update the device's firmware: the page's text in a browser
// made shorter, and under it two radio buttons, update (checked) or keep. The choice is the
// wizard state's UpdateFirmwareChosen (update) and UpdateFirmwareKept (keep) from the moment the
// page shows.

#include <QPointer>

#include "Ordana/shell/TStepWeb.h"

class QRadioButton;

class TStepWeb2Radio : public TStepWeb {
 public:
  using TStepWeb::TStepWeb;
  ~TStepWeb2Radio() override;

  QRadioButton* rbCHANGEMP = nullptr;
  QRadioButton* rbNOCHANGEMP = nullptr;

  // The room under the browser for the two buttons.
  static constexpr int kButtonsHeight = 52;

 protected:
  void Build(QWidget* inner) override;

 private:
  // Holds the buttons on the web panel; the next HTML page removes it.
  QPointer<QWidget> buttons_;
};
