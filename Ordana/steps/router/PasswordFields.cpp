/*
 * Qt helpers for the password pages. NavigationKeys is an event filter that turns Enter and Escape
 * into clicks on the host window's buttons. A show box with a setter switches masking, and a red
 * note starts hidden next to a control-character check. The filter is parented to its edit, so Qt
 * deletes it with the edit.
 */
#include "Ordana/steps/router/PasswordFields.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/WizardLook.h"

namespace {

class NavigationKeys : public QObject {
 public:
  // Parenting to the edit gives ownership to Qt; the page reference must outlive the edit.
  NavigationKeys(TStepPage& page, QLineEdit* edit) : QObject(edit), page_(page) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses are handled; every other event goes to the default handling.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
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
      // Upper-cases the transition name, so "Next" matches; transitions are tried in list order
      // and the first with a visible button wins.
      if (!names.contains(name.toUpper())) continue;
      // Buttons are found by object name equal to the transition name, among the window's direct
      // children only.
      for (QPushButton* button :
           window.findChildren<QPushButton*>(name, Qt::FindDirectChildrenOnly))
        if (!button->isHidden()) {
          if (button->isEnabled()) button->click();
          // The key is consumed even when the button is disabled, so the edit does not act on it
          // either.
          return true;
        }
    }
    // Returning false lets the edit receive the key normally.
    return false;
  }

  TStepPage& page_;
};

}  // namespace

void InstallNavigationKeys(TStepPage& page, QLineEdit* edit) {
  edit->installEventFilter(new NavigationKeys(page, edit));
}

QCheckBox* CreateShowPasswordBox(TStepPage& page, QWidget* parent, int top, int left) {
  QCheckBox* box = nullptr;
  page.CreateCheckBox(parent, box, addedtexts::kShowPassword, top, left);
  // Starting unchecked means the edits start masked.
  box->setChecked(false);
  return box;
}

// A null box reads as not shown, so the edits stay masked.
bool PasswordsShown(const QCheckBox* showBox) { return showBox && showBox->isChecked(); }

void SetMasked(QLineEdit* edit, bool masked) {
  edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

QLabel* CreateControlCharacterNote(TStepPage& page, QWidget* parent, int top, int left) {
  auto* note = new QLabel(parent);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  StyleWizardFont(note);
  // Spans the parent's width minus the left offset and a 33-pixel margin; 36 pixels allow two
  // wrapped lines.
  note->setGeometry(left, top, parent->width() - left - 33, 36);
  note->setText(page.Services().addedText(addedtexts::kModemPasswordBadChar));
  SetTextColour(note, QColor(255, 0, 0));
  note->hide();
  return note;
}

bool HoldsControlCharacter(const std::vector<const QLineEdit*>& edits) {
  // Null edits are skipped; the first edit holding a control character returns true.
  for (const QLineEdit* edit : edits)
    if (edit && devicetext::HasControlCharacter(edit->text().toStdString())) return true;
  return false;
}
