#pragma once
// A one-line text editor with OK and Cancel, used by the service-mode transitions window.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfmStrVal : public QDialog {
  Q_OBJECT
 public:
  static TfmStrVal& Instance();
  // True when confirmed; value then holds the edited text, else it is unchanged.
  bool EditValue(QString& value);
  QLineEdit* Edit() const { return edStrVal; }
  QPushButton* OkButton() const { return bbOK; }
  QPushButton* CancelButton() const { return bbCancel; }

 private:
  TfmStrVal();
  QLineEdit* edStrVal;
  QPushButton *bbOK, *bbCancel;
};
