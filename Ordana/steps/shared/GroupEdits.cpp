/*
 * Builds a row of group edits on a form and moves the focus on once a group is full. AddRow
 * creates the edits and the sign labels between them, left to right, then installs a single
 * FocusPass filter, parented to the form, on every edit. On each key release the filter asks
 * NextOnKeyUp which edit comes next and focuses it.
 */
#include "Ordana/steps/shared/GroupEdits.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/shell/WizardLook.h"

namespace groupedits {

namespace {

// Holds its own copy of the row's edit pointers, so it does not depend on the caller's vector
// staying alive.
class FocusPass : public QObject {
 public:
  FocusPass(QObject* parent, std::span<QLineEdit* const> edits, int groupLength)
      : QObject(parent), edits_(edits.begin(), edits.end()), groupLength_(groupLength) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease)
      if (QLineEdit* next = NextOnKeyUp(edits_, qobject_cast<QLineEdit*>(watched),
                                        static_cast<QKeyEvent*>(event)->key(), groupLength_))
        next->setFocus();
    // Always returns false, so the key release still reaches the edit; the filter only adds the
    // focus move.
    return false;
  }

 private:
  std::vector<QLineEdit*> edits_;
  int groupLength_;
};

}  // namespace

std::vector<QLineEdit*> AddRow(QWidget& form, const Row& row) {
  std::vector<QLineEdit*> edits;
  // Edits sit step pixels apart: with editWidth 30 and signWidth 10, edit i starts at left + 40*i
  // and its sign at left + 40*i + 30.
  const int step = row.editWidth + row.signWidth;
  for (int i = 0; i < row.groups; ++i) {
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QString("%1%2").arg(row.editName).arg(i + 1));
    edit->setGeometry(row.left + i * step, row.top, row.editWidth, row.height);
    edit->setMaxLength(row.groupLength);
    edits.push_back(edit);
    // No sign follows the last edit, so n groups give n edits and n-1 signs.
    if (i + 1 == row.groups) break;
    auto* sign = new QLabel(row.sign, &form);
    sign->setObjectName(QString("%1%2").arg(row.signName).arg(i + 1));
    sign->setGeometry(row.left + i * step + row.editWidth, row.top, row.signWidth, row.height);
    sign->setAlignment(Qt::AlignCenter);
    sign->setFont(WizardFont(16, true));
    SetTextColour(sign, kTextColour);
  }
  auto* pass = new FocusPass(&form, edits, row.groupLength);
  for (QLineEdit* edit : edits) edit->installEventFilter(pass);
  return edits;
}

QLineEdit* NextOnKeyUp(std::span<QLineEdit* const> edits, const QLineEdit* edit, int key,
                       int groupLength) {
  // Tab and Shift+Tab are released in the edit the focus already reached, so moving it again would
  // skip an edit.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || !edit) return nullptr;
  const auto at = std::find(edits.begin(), edits.end(), edit);
  // Only a group of exactly groupLength characters moves on: with groupLength 2, "0" keeps the
  // focus and "AB" passes it.
  if (at == edits.end() || at + 1 == edits.end() || edit->text().size() != groupLength)
    return nullptr;
  return *(at + 1);
}

}  // namespace groupedits
