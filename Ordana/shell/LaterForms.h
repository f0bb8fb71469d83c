#pragma once
// Forms that the program creates at start and that the pages of later
// subsystems fill in: for now empty windows that nothing shows.

#include <QLineEdit>
#include <QWidget>

class TfmDMes : public QWidget {  // one edit; nothing in the wizard shows it
 public:
  TfmDMes() { TntEdit1 = new QLineEdit(this); }
  QLineEdit* TntEdit1;
};

#define ROUTELYNX_LATER_FORM(Name)   \
  class Name : public QWidget {      \
   public:                           \
    Name() { setObjectName(#Name); } \
  };

ROUTELYNX_LATER_FORM(TfmRule)

#undef ROUTELYNX_LATER_FORM
