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

namespace {

constexpr int kLeft = 27;
constexpr int kGap = 8;
constexpr int kNoteHeight = 45;
constexpr int kGridHeight = 80;
constexpr int kRowHeight = 18;

// A word-wrapped label of the page's width at top.
QLabel* WrappedLabel(QLabel* label, int width, int height) {
  label->setWordWrap(true);
  label->resize(width, height);
  return label;
}

}  // namespace

THQL_PW_S_MAC_LIST::THQL_PW_S_MAC_LIST(StepServices& services, int32_t stepId)
    : TStepPage(services, stepId) {
  services.setup->PasswordPageCount = 0;
}

void THQL_PW_S_MAC_LIST::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  IPageHost& host = Host();
  if (FindProviderPresetFile(host.ProgramDir()).isEmpty()) ShowProviderLogo(host, QString());
  const int width = std::max(100, inner->width() - kLeft - 2);
  const bool protectedNetwork = state.HpavSecureChoice != 0 || state.Nmk != state.DefaultNmk;

  int top = 10;
  laStatus = AddCaption(
      inner, protectedNetwork ? addedtexts::kHpavProtected : addedtexts::kHpavUnprotected, top,
      kLeft);
  top += laStatus->height() + kGap;
  laExplanation = WrappedLabel(AddCaption(inner, addedtexts::kHpavUnprotectedNote, top, kLeft),
                               width, kNoteHeight);
  if (protectedNetwork)
    laExplanation->clear();
  else
    laExplanation->setText(laExplanation->text().arg(QString::fromStdString(state.DefaultNmk)));
  top += kNoteHeight + kGap;

  if (state.PowerlineFound.empty()) {
    top += AddCaption(inner, addedtexts::kHpavNoneFound, top, kLeft)->height() + kGap;
    WrappedLabel(AddCaption(inner, addedtexts::kHpavNoneFoundNote, top, kLeft), width, kNoteHeight);
    top += kNoteHeight + kGap;
  } else {
    const QLabel* found = AddCaption(inner, addedtexts::kHpavFound, top, kLeft);
    top += found->height() + kRowHeight;
    sgMAC_LIST =
        AddGrid(inner, "sgMAC_LIST", top, kLeft, std::max(100, inner->width() - 100), kGridHeight);
    sgMAC_LIST->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgMAC_LIST->setColumnCount(2);
    sgMAC_LIST->setColumnWidth(0, 40);
    sgMAC_LIST->setColumnWidth(1, 200);
    sgMAC_LIST->setHorizontalHeaderLabels({"#", Services().addedText(addedtexts::kHpavMacColumn)});
    sgMAC_LIST->setRowCount(static_cast<int>(state.PowerlineFound.size()));
    for (int row = 0; row < sgMAC_LIST->rowCount(); ++row) {
      sgMAC_LIST->setItem(row, 0,
                          new QTableWidgetItem(QString("%1").arg(row + 1, 2, 10, QChar('0'))));
      sgMAC_LIST->setItem(row, 1,
                          new QTableWidgetItem(QString::fromStdString(
                              state.PowerlineFound[static_cast<std::size_t>(row)])));
    }
    sgMAC_LIST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top += kGridHeight + kGap;
  }

  rbWizard = AddRadioButton(inner, addedtexts::kHpavByWizard, top, kLeft);
  top += rbWizard->height() + kGap;
  rbEncrypt = AddRadioButton(inner, addedtexts::kHpavByButtons, top, kLeft);
  (state.HpavSecureChoice ? rbEncrypt : rbWizard)->setChecked(true);
}

void THQL_PW_S_MAC_LIST::Apply(QObject*, bool&) {
  Services().setup->HpavSecureChoice = rbEncrypt && rbEncrypt->isChecked() ? 1 : 0;
  if (sgMAC_LIST) {
    sgMAC_LIST->hide();
    sgMAC_LIST->deleteLater();
    sgMAC_LIST = nullptr;
  }
}
