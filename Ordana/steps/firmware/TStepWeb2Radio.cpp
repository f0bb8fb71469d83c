/*
 * Adds an update-or-keep choice under the firmware question's web page. The browser is shortened
 * by kButtonsHeight, and a widget holding two radio buttons fills the room below it. The checked
 * button is written into the wizard state as soon as the page is built and again on each change.
 */
#include "Ordana/steps/firmware/TStepWeb2Radio.h"

#include <QRadioButton>
#include <algorithm>
#include <QTextBrowser>

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kLeft = 27;
constexpr int kWidth = 500;
// The two buttons sit 25 px apart, so each is that high.
constexpr int kButtonHeight = 25;

}  // namespace

TStepWeb2Radio::~TStepWeb2Radio() { delete buttons_.data(); }

void TStepWeb2Radio::Build(QWidget* inner) {
  TStepWeb::Build(inner);
  IPageHost& host = Host();
  QTextBrowser* browser = host.Browser();
  QWidget* panel = host.WebPanel();
  browser->resize(browser->width(), panel->height() - 2 - kButtonsHeight);
  // This is the first pixel row under the shortened browser.
  const int below = browser->geometry().bottom() + 1;

  buttons_ = new QWidget(panel);
  buttons_->setObjectName(kPageControls);
  buttons_->setGeometry(0, below, panel->width(), panel->height() - below);
  rbCHANGEMP = AddRadioButton(buttons_, QStringLiteral("rbCHANGEMP"), 2, kLeft);
  rbNOCHANGEMP = AddRadioButton(buttons_, QStringLiteral("rbNOCHANGEMP"), 27, kLeft);
  for (QRadioButton* radio : {rbCHANGEMP, rbNOCHANGEMP})
    radio->resize(std::min(kWidth, panel->width() - kLeft), kButtonHeight);
  // Update is checked by default, so the state is set to match before any click.
  rbCHANGEMP->setChecked(true);
  TSetup& state = *Services().setup;
  state.UpdateFirmwareChosen = true;
  state.UpdateFirmwareKept = false;
  // A click or a key changes the checked button; the choice follows it.
  QObject::connect(rbCHANGEMP, &QRadioButton::toggled, buttons_, [&state](bool checked) {
    state.UpdateFirmwareChosen = checked;
    state.UpdateFirmwareKept = !checked;
  });
  buttons_->show();
}
