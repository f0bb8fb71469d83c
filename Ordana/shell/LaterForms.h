#pragma once
// A form that the program creates at start and that nothing in the wizard shows.

#include <QLineEdit>
#include <QWidget>

class TfmDMes : public QWidget {  // one edit; nothing in the wizard shows it
 public:
  TfmDMes() { TntEdit1 = new QLineEdit(this); }
  QLineEdit* TntEdit1;
};
