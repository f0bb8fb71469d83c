/*
 * Builds a password edit and its confirmation on a page panel, with an optional match label, show
 * box and twice box. Each text change runs Notify, which reapplies the mask, rewrites the match
 * label and then calls Changed. The twice box first hides or shows the confirmation and then runs
 * Notify too. Acceptable and HoldsControlCharacter read the edits for the page's checks. A key
 * filter on each edit turns Enter and Escape into presses of the host window's navigation buttons.
 */
#include "Ordana/shell/PasswordPair.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/WizardLook.h"

namespace {

const QColor kRed(255, 0, 0);

// Parented to the edit it watches, so it is deleted together with that edit.
class NavigationKeys : public QObject {
 public:
  NavigationKeys(TStepPage& page, QLineEdit* edit) : QObject(edit), page_(page) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The key is swallowed whenever a shown button matched, even a disabled one that is not
    // clicked.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return Press({"NEXT", "OK"});
    if (key == Qt::Key_Escape) return Press({"CANCEL"});
    return QObject::eventFilter(watched, event);
  }

 private:
  // The navigation buttons are the host window's shown buttons named after the transitions.
  bool Press(const QStringList& names) {
    QWidget& window = page_.Host().HostWindow();
    for (const TTransList& t : page_.Trans.Items) {
      const QString name = QString::fromStdString(t.NameTrans);
      // The comparison is upper-cased, so a transition named "Next" still answers Enter.
      if (!names.contains(name.toUpper())) continue;
      // The lookup uses the transition name as written and looks only at direct children of the
      // host window.
      for (QPushButton* button :
           window.findChildren<QPushButton*>(name, Qt::FindDirectChildrenOnly))
        if (!button->isHidden()) {
          if (button->isEnabled()) button->click();
          return true;
        }
    }
    // With no match, the key goes on to the edit.
    return false;
  }

  TStepPage& page_;
};

QLineEdit* NewPasswordEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

}  // namespace

PasswordPair::PasswordPair(TStepPage& page, QWidget* panel, const Names& names, const Place& place)
    : QObject(panel), page_(page), panel_(panel) {
  Edit = NewPasswordEdit(names.edit);
  // The caption can be null when its key is empty, which is why later code checks the captions
  // before use.
  EditCaption = page.PlaceInput(panel, Edit, names.editCaption, place.top, place.left, place.width);
  Confirmation = NewPasswordEdit(names.confirm);
  ConfirmationCaption = page.PlaceInput(panel, Confirmation, names.confirmCaption, place.confirmTop,
                                        place.confirmLeft, place.width);
  if (!names.match.isEmpty()) {
    MatchLabel = new QLabel(panel);
    MatchLabel->setObjectName(names.match);
    MatchLabel->setTextFormat(Qt::PlainText);
    StyleWizardFont(MatchLabel);
    // The label sits 25 pixels right of the confirmation: left 162 and width 120 give x = 307.
    MatchLabel->setGeometry(place.confirmLeft + place.width + 25, place.confirmTop + 2, 150, 20);
    MatchLabel->show();
  }
  for (QLineEdit* edit : {Edit, Confirmation}) {
    InstallNavigationKeys(page, edit);
    // With this pair as context, the connection goes away when the pair is destroyed with its
    // panel.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { Notify(); });
  }
}

QCheckBox* PasswordPair::AddShowBox(int top, int left, int width) {
  ShowBox = page_.AddCheckBox(panel_, addedtexts::kShowPassword, top, left);
  ShowBox->resize(width, ShowBox->height());
  ShowBox->setChecked(false);
  QObject::connect(ShowBox, &QCheckBox::toggled, this, [this] { ApplyMask(); });
  // Applied at once so the edits match the unchecked box before the first toggle.
  ApplyMask();
  return ShowBox;
}

QCheckBox* PasswordPair::AddTwiceBox(const QString& checkKey, int top, int left, int width) {
  TwiceBox = page_.AddCheckBox(panel_, checkKey, top, left);
  TwiceBox->resize(width, TwiceBox->height());
  // Checked at start, which matches the default of confirmationShown_ being true.
  TwiceBox->setChecked(true);
  QObject::connect(TwiceBox, &QCheckBox::toggled, this, [this](bool twice) {
    // Visibility changes first, so the label, the mask and Changed all see the new state.
    SetConfirmationShown(twice);
    Notify();
  });
  return TwiceBox;
}

void PasswordPair::SetConfirmationShown(bool shown) {
  confirmationShown_ = shown;
  Confirmation->setVisible(shown);
  if (ConfirmationCaption) ConfirmationCaption->setVisible(shown);
  if (MatchLabel) MatchLabel->setVisible(shown);
  UpdateMatchLabel();
}

PasswordPair::Agreement PasswordPair::Compare() const {
  const QString first = Edit->text(), second = Confirmation->text();
  // Both empty is kept apart from Same, so the label stays blank before anything is typed.
  if (first.isEmpty() && second.isEmpty()) return Agreement::BothEmpty;
  return first == second ? Agreement::Same : Agreement::Different;
}

void PasswordPair::UpdateMatchLabel() {
  if (!MatchLabel) return;
  // A hidden confirmation leaves the label blank whatever the edits hold.
  if (!confirmationShown_) return MatchLabel->clear();
  switch (Compare()) {
    case Agreement::BothEmpty:
      MatchLabel->clear();
      break;
    case Agreement::Same:
      MatchLabel->setText(ProjectText(addedtexts::kPasswordsMatch));
      SetTextColour(MatchLabel, kTextColour);
      break;
    case Agreement::Different:
      MatchLabel->setText(QStringLiteral("Пароли не совпадают!"));
      SetTextColour(MatchLabel, kRed);
      break;
  }
}

bool PasswordPair::Acceptable() const {
  // With the confirmation asked, Same already means non-empty, because two empty edits give
  // BothEmpty.
  if (!confirmationShown_) return !Edit->text().isEmpty();
  return Compare() == Agreement::Same;
}

bool PasswordPair::HoldsControlCharacter() const {
  // A null entry is skipped by the free function, so a hidden confirmation is ignored.
  return ::HoldsControlCharacter({Edit, confirmationShown_ ? Confirmation : nullptr});
}

void PasswordPair::ApplyMask() {
  // Clear text is shown when the show box is ticked or the twice box is cleared. Both edits always
  // share one mode.
  const bool shown = (ShowBox && ShowBox->isChecked()) || (TwiceBox && !TwiceBox->isChecked());
  for (QLineEdit* edit : {Edit, Confirmation})
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void PasswordPair::Notify() {
  ApplyMask();
  UpdateMatchLabel();
  // Changed is optional and runs last.
  if (Changed) Changed();
}

void InstallNavigationKeys(TStepPage& page, QLineEdit* edit) {
  edit->installEventFilter(new NavigationKeys(page, edit));
}

QLabel* CreateControlCharacterNote(TStepPage& page, QWidget* parent, int top, int left) {
  auto* note = new QLabel(parent);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  StyleWizardFont(note);
  // The note is 36 pixels high and keeps 33 pixels clear on the right; a parent 475 wide with left
  // 27 gives 415.
  note->setGeometry(left, top, parent->width() - left - 33, 36);
  note->setText(page.Services().addedText(addedtexts::kModemPasswordBadChar));
  SetTextColour(note, kRed);
  note->hide();
  return note;
}

bool HoldsControlCharacter(const std::vector<const QLineEdit*>& edits) {
  for (const QLineEdit* edit : edits)
    if (edit && devicetext::HasControlCharacter(edit->text().toStdString())) return true;
  return false;
}
