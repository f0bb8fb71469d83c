/*
 * A modal one-line text editor, built once and reused. EditValue loads the given text, blocks in
 * exec, and copies the edited text back only when OK was pressed.
 */
#include "Ordana/shell/TfmStrVal.h"

#include <QLineEdit>
#include <QPushButton>

TfmStrVal& TfmStrVal::Instance() {
  static TfmStrVal* form = new TfmStrVal();  // lives until the program ends
  return *form;
}

TfmStrVal::TfmStrVal() {
  setObjectName("fmStrVal");
  setWindowTitle(QStringLiteral("Изменение"));
  setModal(true);
  resize(360, 90);
  edStrVal = new QLineEdit(this);
  edStrVal->setGeometry(10, 12, 340, 24);
  bbOK = new QPushButton("OK", this);
  bbOK->setGeometry(180, 52, 80, 26);
  bbOK->setDefault(true);
  bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
  bbCancel->setGeometry(270, 52, 80, 26);
  connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfmStrVal::EditValue(QString& value) {
  edStrVal->setText(value);
  // Cancel or closing the window leaves value as it was.
  if (exec() != QDialog::Accepted) return false;
  value = edStrVal->text();
  return true;
}
