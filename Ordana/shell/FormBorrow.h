#pragma once
// A page's loan of a form that lives for the whole run (the MAC form, later the powerline and
// dial-rule forms) or of another widget the wizard keeps: the form moves into the page's panel
// and shows there; it goes back to where it was, with its geometry and visibility, when the
// loan ends or when the panel is destroyed, whichever comes first. Borrowed again by a later
// page, a form still goes back to its first owner.

#include <QPointer>
#include <QRect>

class QWidget;

class FormBorrow {
 public:
  // Moves form into panel at place and shows it.
  FormBorrow(QWidget& form, QWidget& panel, const QRect& place);
  ~FormBorrow();
  FormBorrow(const FormBorrow&) = delete;
  FormBorrow& operator=(const FormBorrow&) = delete;

  // Gives the form back now; nothing when it is back already or a later loan holds it.
  void GiveBack();
  // Whether the form is still on this loan's panel.
  bool Holds() const;

 private:
  QPointer<QWidget> form_;
  QPointer<QWidget> panel_;
  QPointer<QObject> guard_;  // a child of the panel that gives the form back as the panel goes
};
