/*
 * Builds and runs the powerline network dialog: the mode choice, the network password, the
 * registered device keys and the adapters found. The constructor only lays out and connects
 * widgets. FormShow fills the texts, the modes and both lists from the wizard state reached
 * through hooks.state, then runs cbPW_MODEChange, which shows or hides parts and sets the password
 * field, and then edNMKChange, which sets the note and NEXT. Changes to the state go through hooks
 * (deleteKey, readAdapters), after which the form refills its lists from the state. hooks.state
 * must be set before FormShow or any handler runs.
 */
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/FormText.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/shared/StepForm.h"

namespace {

namespace nd = networkdialog;
namespace pk = powerlinekeys;

// The mode and the password across the top, each box's whole text shown; the note beside the
// key lists, whose boxes take the width their titles need.
constexpr int kLeft = 8;
constexpr int kModeWidth = 300;
// The key field starts 8 pixels after the mode box: 8 + 300 + 8 = 316.
constexpr int kKeyLeft = 316;
constexpr int kKeyWidth = 148;
constexpr int kNoteWidth = 116;
// The boxes start 8 pixels after the note panel (8 + 116 + 8 = 132) and end at 132 + 332 = 464,
// which is 8 short of the form's 472-pixel width.
constexpr int kRight = 132;
constexpr int kRightWidth = 332;
constexpr int kBoxTop = 54;
constexpr int kBoxHeight = 94;
const QColor kRefusedColour(255, 0, 0);

QPushButton* Button(QWidget* parent, const char* name, int left, int top) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(left, top, 80, 24);
  StyleWizardFont(button);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QListWidget* List(QWidget* parent, const char* name, int height) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setGeometry(8, 20, kRightWidth - 104, height);
  powerlineforms::StyleInput(*list);
  return list;
}

QLabel* Caption(QWidget* parent, const char* name, int left, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(left, 6, width, 18);
  StyleWizardFont(label);
  return label;
}

}  // namespace

TfmHQL_PW2_MAIN_FORM::TfmHQL_PW2_MAIN_FORM() {
  ShapeStepForm(*this, "fmHQL_PW2_MAIN_FORM", 472, 247);

  laMode = Caption(this, "laMode", kLeft, kModeWidth);
  cbPW_MODE = new QComboBox(this);
  cbPW_MODE->setObjectName("cbPW_MODE");
  cbPW_MODE->setGeometry(kLeft, 26, kModeWidth, 24);
  powerlineforms::StyleInput(*cbPW_MODE);
  laNMK = Caption(this, "laNMK", kKeyLeft, kKeyWidth);
  edNMK = new QLineEdit(this);
  edNMK->setObjectName("edNMK");
  edNMK->setGeometry(kKeyLeft, 26, kKeyWidth, 22);
  powerlineforms::StyleInput(*edNMK);

  NotePanel = new QWidget(this);
  NotePanel->setObjectName("pnMes");
  NotePanel->setGeometry(kLeft, kBoxTop + 4, kNoteWidth, 2 * kBoxHeight);
  SetBackground(NotePanel, kNoteColour);
  laMes = new QLabel(NotePanel);
  laMes->setObjectName("laMes");
  laMes->setWordWrap(true);
  laMes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  laMes->setGeometry(6, 6, kNoteWidth - 12, 2 * kBoxHeight - 12);
  laMes->setFont(WizardFont(14));
  SetTextColour(laMes, kTextColour);

  gbDAK = new QGroupBox(this);
  gbDAK->setObjectName("gbDAK");
  gbDAK->setGeometry(kRight, kBoxTop, kRightWidth, kBoxHeight);
  StyleWizardFont(gbDAK);
  gbDAK->setFont(WizardFont(14));
  lbDAK = List(gbDAK, "lbDAK", kBoxHeight - 28);
  sbAddDAK = Button(gbDAK, "sbAddDAK", kRightWidth - 88, 20);
  sbDelDAK = Button(gbDAK, "sbDelDAK", kRightWidth - 88, 50);

  gbMAC = new QGroupBox(this);
  gbMAC->setObjectName("gbMAC");
  gbMAC->setGeometry(kRight, kBoxTop + kBoxHeight + 4, kRightWidth, kBoxHeight);
  StyleWizardFont(gbMAC);
  gbMAC->setFont(WizardFont(14));
  lbMAC = List(gbMAC, "lbMAC", kBoxHeight - 28);
  sbRefresh = Button(gbMAC, "sbRefresh", kRightWidth - 88, 20);

  connect(cbPW_MODE, &QComboBox::currentIndexChanged, this, [this] { cbPW_MODEChange(); });
  connect(edNMK, &QLineEdit::textChanged, this, [this] { edNMKChange(); });
  connect(sbDelDAK, &QPushButton::clicked, this, [this] { sbDelClick(); });
  // Adding a key is left wholly to the hook; the key list is not refilled here.
  connect(sbAddDAK, &QPushButton::clicked, this, [this] {
    if (hooks.addKey) hooks.addKey();
  });
  connect(sbRefresh, &QPushButton::clicked, this, [this] { sbRefreshClick(); });
}

QString TfmHQL_PW2_MAIN_FORM::Text(const AddedText& text) const {
  return hooks.text ? hooks.text(text) : ProjectText(text);
}

void TfmHQL_PW2_MAIN_FORM::Fill(QListWidget* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(QString::fromStdString(item));
}

void TfmHQL_PW2_MAIN_FORM::FormShow() {
  const TSetup& state = *hooks.state;
  // In the language chosen by now: the form lives for the whole run.
  laMode->setText(Text(nd::kModeCaption));
  laNMK->setText(Text(nd::kNmkCaption));
  gbDAK->setTitle(Text(nd::kKeysBox));
  sbAddDAK->setText(Text(nd::kAddButton));
  sbDelDAK->setText(Text(nd::kDeleteButton));
  gbMAC->setTitle(Text(nd::kAdaptersBox));
  sbRefresh->setText(Text(nd::kRefreshButton));
  laMes->setText(Text(nd::kDialogNote));
  {
    // Blocked so that clearing and refilling the combo does not run cbPW_MODEChange on a
    // half-built list; it runs once at the end instead.
    const QSignalBlocker quiet(cbPW_MODE);
    cbPW_MODE->clear();
    // The item order is the mode number: 0 protected, 1 open with the default password named, 2
    // off.
    cbPW_MODE->addItems({Text(nd::kModeSecured),
                         Text(nd::kModeOpen).arg(QString::fromStdString(state.DefaultNmk)),
                         Text(nd::kModeOff)});
    // A stored mode above 2 shows as off.
    cbPW_MODE->setCurrentIndex(std::min<int>(state.HpavMode, 2));
  }
  Fill(lbDAK, state.PowerlineDaks);
  Fill(lbMAC, state.PowerlineFound);
  cbPW_MODEChange();
}

void TfmHQL_PW2_MAIN_FORM::cbPW_MODEChange() {
  const TSetup& state = *hooks.state;
  const int mode = cbPW_MODE->currentIndex();
  // Mode 2 hides the password, the note and both boxes, and disables refresh, since the password
  // is not used when the powerline part is off.
  const bool shown = mode != 2;
  for (QWidget* part : {static_cast<QWidget*>(laNMK), static_cast<QWidget*>(edNMK),
                        static_cast<QWidget*>(gbDAK), NotePanel, static_cast<QWidget*>(gbMAC)})
    part->setVisible(shown);
  sbRefresh->setEnabled(shown);
  {
    // Blocked so that each setText does not run edNMKChange; it runs once afterwards, with the
    // final text and mode.
    const QSignalBlocker quiet(edNMK);
    if (mode == 0) {
      edNMK->setReadOnly(false);
      // Mode 0 offers a proposed password instead of the default one when a proposer hook exists;
      // otherwise it shows the state's password.
      edNMK->setText(state.Nmk == state.DefaultNmk && hooks.proposeNmk
                         ? hooks.proposeNmk()
                         : QString::fromStdString(state.Nmk));
    } else if (mode == 1) {
      edNMK->setText(QString::fromStdString(state.DefaultNmk));
      // In mode 1 the default password is shown and cannot be changed; mode 2 leaves the field's
      // text and read-only state as they were.
      edNMK->setReadOnly(true);
    }
  }
  edNMKChange();
}

void TfmHQL_PW2_MAIN_FORM::edNMKChange() {
  if (hooks.enableNext) hooks.enableNext(false);
  // The key stays as typed; while it holds what a key may not, the note says what it may.
  const std::string typed = edNMK->text().toUtf8().toStdString();
  const int mode = cbPW_MODE->currentIndex();
  // The password's characters are taken only when CleanNmk returns it unchanged.
  const bool charactersTaken = pk::CleanNmk(typed) == typed;
  // Switched off, the password is not used: the text left in the hidden edit holds nothing up.
  const bool next =
      mode == 2 ||
      (charactersTaken && pk::SecondGenerationNmkOk(typed, hooks.state->DefaultNmk, mode == 0));
  const bool isDefault = mode == 0 && typed == hooks.state->DefaultNmk;
  // The note turns red only in mode 0 and only for non-empty text; lengths are counted in UTF-8
  // bytes, since typed came from toUtf8.
  const bool refused =
      mode == 0 && !typed.empty() &&
      (!charactersTaken || typed.size() < pk::kNmkMinLength || typed.size() > pk::kNmkMaxLength);
  // The default-password note wins over the allowed-characters note; with neither, the dialog's
  // common note returns.
  laMes->setText(
      isDefault ? Text(nd::kNmkIsDefault).arg(QString::fromStdString(hooks.state->DefaultNmk))
      : refused ? Text(nd::kNmkAllowed)
                      .arg(static_cast<int>(pk::kNmkMinLength))
                      .arg(static_cast<int>(pk::kNmkMaxLength))
                      .arg(QString::fromLatin1(pk::kNmkMarks.data(),
                                               static_cast<qsizetype>(pk::kNmkMarks.size())))
                : Text(nd::kDialogNote));
  SetTextColour(laMes, refused || isDefault ? kRefusedColour : kTextColour);
  if (hooks.enableNext) hooks.enableNext(next);
}

void TfmHQL_PW2_MAIN_FORM::sbDelClick() {
  const int row = lbDAK->currentRow();
  // Nothing happens unless the current row is also selected, so a row that only has focus is not
  // deleted.
  if (row < 0 || !lbDAK->currentItem() || !lbDAK->currentItem()->isSelected()) return;
  const QString message = Text(nd::kDeleteQuestion).arg(lbDAK->currentItem()->text());
  // Without an ask hook nothing is deleted; a refusal also returns here.
  if (!hooks.ask || !hooks.ask(message, Text(nd::kOkAnswer), Text(nd::kCancelAnswer), 500, 150))
    return;
  if (hooks.deleteKey) hooks.deleteKey(static_cast<std::size_t>(row));
  // Refilled from the state rather than by removing the row, so the list shows whatever deleteKey
  // left in PowerlineDaks.
  Fill(lbDAK, hooks.state->PowerlineDaks);
}

void TfmHQL_PW2_MAIN_FORM::sbRefreshClick() {
  ShowBusy();
  // The list is refilled from PowerlineFound after the hook, whether or not one is set.
  if (hooks.readAdapters) hooks.readAdapters();
  Fill(lbMAC, hooks.state->PowerlineFound);
  ShowIdle();
}

void TfmHQL_PW2_MAIN_FORM::ShowBusy() {
  for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(sbRefresh),
                        static_cast<QWidget*>(gbMAC)})
    part->setCursor(Qt::WaitCursor);
  // Paints at once so the wait cursors show before the adapter read starts.
  repaint();
}

void TfmHQL_PW2_MAIN_FORM::ShowIdle() {
  unsetCursor();
  gbMAC->unsetCursor();
  // Restores the pointing hand that the refresh button got from Button.
  sbRefresh->setCursor(Qt::PointingHandCursor);
}
