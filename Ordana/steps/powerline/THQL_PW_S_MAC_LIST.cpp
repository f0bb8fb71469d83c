/*
 * Page showing whether the powerline network is protected, the adapters found at the first
 * reading, and the choice between the wizard and the ENCRYPT buttons. Build places captions, an
 * optional grid and two radio buttons one below the other. It keeps a running top that grows by
 * each control's height plus kGap. Apply may veto the PW_OFF transition with a question, stores
 * the button choice in HpavSecureChoice and removes the grid. Creating the page resets the
 * password page count.
 */
#include "Ordana/steps/powerline/THQL_PW_S_MAC_LIST.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/UserQuestion.h"

namespace {

// The left edge, in px, of every control Build places.
constexpr int kLeft = 27;
constexpr int kGap = 4;
// The grid's fixed height; the running top moves past this value, not the grid's actual height.
constexpr int kGridHeight = 80;
constexpr int kRowHeight = 18;
constexpr int kRadioHeight = 24;

// A caption at top (its own top, not the caption's 20 px above a control), word-wrapped to the
// width and as high as its text needs.
QLabel* WrapAt(QLabel* label, int top, int width) {
  label->setWordWrap(true);
  // heightForWidth gives the wrapped text's height, so a text that needs three lines at this width
  // gets three lines' height.
  label->setGeometry(kLeft, top, width, label->heightForWidth(width));
  return label;
}

}  // namespace

THQL_PW_S_MAC_LIST::THQL_PW_S_MAC_LIST(StepServices& services, int32_t stepId)
    : TStepPage(services, stepId) {
  // PasswordPageCount restarts at 0 each time this page is made.
  services.setup->PasswordPageCount = 0;
}

// The controls one under the other, each as high as its text needs, so that the longest
// explanation, the grid and both choices fit the panel.
void THQL_PW_S_MAC_LIST::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  IPageHost& host = Host();
  // The provider logo is hidden when no preset file is found in the program directory.
  if (FindProviderPresetFile(host.ProgramDir()).isEmpty()) HideProviderLogo(host);
  // The width is at least 100 px: a 400 px panel gives 400 − 27 − 2 = 371, and a 120 px panel
  // gives 100.
  const int width = std::max(100, inner->width() - kLeft - 2);
  // The network counts as protected when the ENCRYPT buttons were chosen or the password differs
  // from the default.
  const bool protectedNetwork = state.HpavSecureChoice != 0 || state.Nmk != state.DefaultNmk;
  const auto caption = [&](const AddedText& text, int top) {
    return WrapAt(AddCaption(inner, text, top, kLeft), top, width);
  };

  int top = 6;
  laStatus =
      caption(protectedNetwork ? addedtexts::kHpavProtected : addedtexts::kHpavUnprotected, top);
  // A 40 px status caption starting at 6 moves top to 6 + 40 + 4 = 50.
  top += laStatus->height() + kGap;
  laExplanation = caption(addedtexts::kHpavUnprotectedNote, top);
  // When protected, the explanation label still exists but is empty and zero high, and top does
  // not move past it.
  if (protectedNetwork) {
    laExplanation->clear();
    laExplanation->resize(width, 0);
  } else {
    // The default password fills the note's %1 placeholder.
    laExplanation->setText(laExplanation->text().arg(QString::fromStdString(state.DefaultNmk)));
    // The label is resized after the fill because the inserted text changes its wrapped height.
    laExplanation->resize(width, laExplanation->heightForWidth(width));
    top += laExplanation->height() + kGap;
  }

  // With no adapters found, two captions take the grid's place.
  if (state.PowerlineFound.empty()) {
    top += caption(addedtexts::kHpavNoneFound, top)->height() + kGap;
    top += caption(addedtexts::kHpavNoneFoundNote, top)->height() + kGap;
  } else {
    const QLabel* found = caption(addedtexts::kHpavFound, top);
    // The grid right under its caption.
    top += found->height() + 2;
    sgMAC_LIST =
        AddGrid(inner, "sgMAC_LIST", top, kLeft, std::max(100, inner->width() - 100), kGridHeight);
    sgMAC_LIST->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgMAC_LIST->setColumnCount(2);
    sgMAC_LIST->setColumnWidth(0, 40);
    sgMAC_LIST->setColumnWidth(1, 200);
    sgMAC_LIST->setHorizontalHeaderLabels({"#", Services().addedText(addedtexts::kHpavMacColumn)});
    // There is one row per adapter, numbered from 1 with two digits, so row 0 shows 01 and row 11
    // shows 12.
    sgMAC_LIST->setRowCount(static_cast<int>(state.PowerlineFound.size()));
    for (int row = 0; row < sgMAC_LIST->rowCount(); ++row) {
      sgMAC_LIST->setItem(row, 0,
                          new QTableWidgetItem(QString("%1").arg(row + 1, 2, 10, QChar('0'))));
      sgMAC_LIST->setItem(row, 1,
                          new QTableWidgetItem(QString::fromStdString(
                              state.PowerlineFound[static_cast<std::size_t>(row)])));
    }
    // The grid is read-only.
    sgMAC_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top += kGridHeight + kGap;
  }

  rbWizard = AddRadioButton(inner, addedtexts::kHpavByWizard, top, kLeft);
  rbWizard->resize(width, kRadioHeight);
  top += rbWizard->height() + kGap;
  rbEncrypt = AddRadioButton(inner, addedtexts::kHpavByButtons, top, kLeft);
  rbEncrypt->resize(width, kRadioHeight);
  (state.HpavSecureChoice ? rbEncrypt : rbWizard)->setChecked(true);
}

void THQL_PW_S_MAC_LIST::Apply(QObject* sender, bool& proceed) {
  // Switching the part off cuts every adapter off at once: it is asked first.
  StepServices& services = Services();
  // Only a sender named PW_OFF, in any letter case, asks the question; No keeps the page open and
  // stores nothing.
  if (sender && sender->objectName().toUpper() == "PW_OFF" &&
      !powerline::AskUser(services, services.addedText(networkdialog::kSwitchOffQuestion),
                          services.addedText(networkdialog::kYesAnswer),
                          services.addedText(networkdialog::kNoAnswer), 500, 200)) {
    proceed = false;
    return;
  }
  // A missing rbEncrypt counts as the wizard choice.
  Services().setup->HpavSecureChoice = rbEncrypt && rbEncrypt->isChecked() ? 1 : 0;
  // The grid is hidden now and deleted by Qt once control returns to the event loop; the pointer
  // is cleared so a second Apply leaves it alone.
  if (sgMAC_LIST) {
    sgMAC_LIST->hide();
    sgMAC_LIST->deleteLater();
    sgMAC_LIST = nullptr;
  }
}
