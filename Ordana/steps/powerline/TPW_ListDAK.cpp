/*
 * Builds the bridge's key page and moves its values in and out of the wizard state. Build lays out
 * four group edits, the key list with its add and delete buttons, and the password field, and
 * fills them from the state and the stored password. AddKey and DeleteKey change the list while
 * the page is shown. Apply folds any key left in the edits into the list, then writes the list and
 * the password back. The live_ flag is set in Build and cleared in Apply, and it decides whether
 * AddKey shows notes.
 */
#include "Ordana/steps/powerline/TPW_ListDAK.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"

namespace pk = powerlinekeys;

namespace {

const QColor kGrey(102, 102, 102);
const QColor kRed(255, 0, 0);
constexpr int kLeft = 28, kEditWidth = 60, kEditGap = 5, kEditTop = 30;
constexpr int kListGap = 10, kListHeight = 70, kButtonWidth = 90, kButtonHeight = 20;

}  // namespace

QPushButton* TPW_ListDAK::AddButton(QWidget* inner, const char* name, const char* key, int top,
                                    int left) {
  auto* button = new QPushButton(inner);
  button->setObjectName(name);
  button->setText(Services().languageText(key));
  QFont font("Arial");
  font.setPixelSize(13);  // 10 points at the wizard's 96 dpi
  font.setBold(true);
  button->setFont(font);
  SetTextColour(button, kGrey);
  button->setCursor(Qt::PointingHandCursor);
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  button->show();
  return button;
}

void TPW_ListDAK::Build(QWidget* inner) {
  // AddKey shows notes only while this is set; Apply clears it so its own AddKey stays silent.
  live_ = true;
  TSetup& state = *Services().setup;
  laDAK = AddCaption(inner, "laDAK", kEditTop, kLeft);
  for (std::size_t i = 0; i < edDAK.size(); ++i) {
    edDAK[i] = new QLineEdit;
    edDAK[i]->setObjectName(QStringLiteral("edDAK%1").arg(i + 1));
    edDAK[i]->setMaxLength(static_cast<int>(pk::kDakGroupLength));
    PlaceInput(inner, edDAK[i], {}, kEditTop, kLeft + static_cast<int>(i) * (kEditWidth + kEditGap),
               kEditWidth);
  }
  // Four characters in one of the first three edits move on to the next.
  for (std::size_t i = 0; i + 1 < edDAK.size(); ++i)
    QObject::connect(edDAK[i], &QLineEdit::textEdited, edDAK[i], [this, i](const QString& text) {
      if (text.size() == static_cast<int>(pk::kDakGroupLength)) edDAK[i + 1]->setFocus();
    });
  // The list spans the four edits: 4 × 60 + 3 × 5 = 255 pixels.
  const int listWidth = 4 * kEditWidth + 3 * kEditGap;
  const int listTop = kEditTop + edDAK[0]->height() + kListGap;
  lbDAK_LIST = AddListBox(inner, "lbDAK_LIST", listTop, kLeft, listWidth, kListHeight);
  lbDAK_LIST->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const std::string& key : state.PowerlineDaks)
    lbDAK_LIST->addItem(QString::fromStdString(key));
  // The buttons start 6 pixels right of the list, at 28 + 255 + 6 = 289.
  const int buttonLeft = kLeft + listWidth + 6;
  btAdd = AddButton(inner, "btAdd", "bAdd", listTop, buttonLeft);
  btDelete = AddButton(inner, "btDelete", "bDelete", listTop + kButtonHeight + 6, buttonLeft);
  QObject::connect(btAdd, &QPushButton::clicked, btAdd, [this] { AddKey(); });
  QObject::connect(btDelete, &QPushButton::clicked, btDelete, [this] { DeleteKey(); });

  edNMK = new QLineEdit;
  edNMK->setObjectName("edNMK");
  const int nmkTop = listTop + kListHeight + 25;
  // The password field is 255 + 6 + 90 = 351 pixels wide, so it reaches the buttons' right edge.
  laNMK = PlaceInput(inner, edNMK, "laNMK", nmkTop, kLeft, listWidth + 6 + kButtonWidth);
  PowerlineStores& stores = FamilyStoresOf<PowerlineStores>();
  // Loaded before the field is filled, so the password kept between runs is the one shown.
  stores.XmlPw.Load();  // a damaged file is logged and kept, the password stays as it was
  // The default password protects nothing and the check after the page refuses it: the field
  // opens empty rather than with a value NEXT would only bring back. Back from that check, the
  // password typed stays, with the note that says why.
  const bool defaultNmk = pk::CheckBridgeKeys(state.Nmk, {}, state.DefaultNmk) == pk::kDefaultNmk;
  // Set when the check after the page refused the default password; the field then keeps that
  // password and the red note below names it.
  const bool refusedBefore = state.PowerlineCheck == pk::kDefaultNmk;
  edNMK->setText(defaultNmk && !refusedBefore ? QString() : QString::fromStdString(state.Nmk));

  CreateNotePanel(inner, 10, nmkTop + edNMK->height() + 6, 453, 48, kGrey);
  if (state.PowerlineCheck == pk::kBadDak)
    ShowNoteColored(Services().languageText("NMK_DAK_ERR1"), kRed);
  else if (state.PowerlineCheck == pk::kBadNmk)
    ShowNoteColored(Services().languageText("NMK_DAK_ERR2"), kRed);
  else if (refusedBefore)
    ShowNoteColored(Services()
                        .addedText(networkdialog::kKeyPageNmkIsDefault)
                        .arg(QString::fromStdString(state.DefaultNmk),
                             Services().languageText("laNMK").trimmed()),
                    kRed);
  else
    ShowCommonNote();
}

void TPW_ListDAK::ShowCommonNote() {
  ShowNoteColored(Services().languageText("NMK_DAK_COM"), kGrey);
}

std::vector<std::string> TPW_ListDAK::ListedKeys() const {
  std::vector<std::string> keys;
  for (int row = 0; row < lbDAK_LIST->count(); ++row)
    keys.push_back(lbDAK_LIST->item(row)->text().toStdString());
  return keys;
}

void TPW_ListDAK::AddKey() {
  // Any earlier red note is replaced first, so a successful add leaves the common note showing.
  if (live_) ShowCommonNote();
  std::vector<std::string> groups;
  for (QLineEdit* edit : edDAK) groups.push_back(edit->text().toStdString());
  const std::string key = pk::JoinDak(groups);
  const bool valid = pk::IsValidDak(key);
  // When Apply calls this, live_ is false: an incomplete or invalid key falls through, is not
  // listed, and no note appears.
  if (live_ && !valid) {
    ShowNoteColored(Services().languageText("NMK_DAK_ERR1"), kRed);
    return;
  }
  // Listed already as the line sends it: the set-up would send the same key twice.
  if (powerline::HoldsKey(ListedKeys(), key)) return;
  // Reached only past the duplicate test, which returns with the edits still filled. While the
  // page is live the key here is always valid, so this test matters only for Apply's silent pass.
  if (valid) lbDAK_LIST->addItem(QString::fromStdString(key));
  for (QLineEdit* edit : edDAK) edit->clear();
}

void TPW_ListDAK::DeleteKey() {
  ShowCommonNote();
  // Every selected row goes, since the list allows extended selection; deleting an item removes it
  // from the list widget.
  for (QListWidgetItem* item : lbDAK_LIST->selectedItems()) delete item;
}

void TPW_ListDAK::Apply(QObject*, bool&) {
  live_ = false;
  // Runs first, so a complete valid key still in the edits is part of the list read just after.
  AddKey();
  TSetup& state = *Services().setup;
  state.PowerlineDaks = ListedKeys();
  // The key records follow the list: a key kept keeps what the device said of it.
  powerline::MatchDakList(state);
  // Stored before the save below, so the file gets the password just typed.
  state.Nmk = edNMK->text().toStdString();
  // A failed write is only logged and proceed is left alone, so the page is still left.
  try {
    FamilyStoresOf<PowerlineStores>().XmlPw.Save(false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("PW.xml not written: ") + e.what());
  }
}
