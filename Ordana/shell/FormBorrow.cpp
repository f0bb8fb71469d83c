#include "Ordana/shell/FormBorrow.h"

#include <QWidget>

namespace {

// Where a borrowed form came from, kept on the form from its first loan until it is back.
class FormHome : public QObject {
 public:
  FormHome(QWidget& form)
      : QObject(&form),
        parent(form.parentWidget()),
        flags(form.windowFlags()),
        geometry(form.geometry()),
        visible(form.isVisible()) {}

  // By its own type: a form's other children (a grid's viewport and scroll bars) are QObjects
  // too, and findChild's cast cannot tell a class without its own meta-object from them.
  static FormHome* Of(QWidget& form) {
    for (QObject* child : form.children())
      if (auto* home = dynamic_cast<FormHome*>(child)) return home;
    return nullptr;
  }

  QPointer<QWidget> parent;
  Qt::WindowFlags flags;
  QRect geometry;
  bool visible;
};

// Sends form home when it is still on panel.
void SendHome(QWidget* form, const QObject* panel) {
  if (!form || form->parentWidget() != panel) return;
  FormHome* home = FormHome::Of(*form);
  if (!home) return;
  form->hide();
  form->setParent(home->parent, home->flags);
  form->setGeometry(home->geometry);
  form->setVisible(home->visible);
  delete home;
}

// Made on the panel before the form moves there, so the panel destroys it first among the two:
// the form is sent home before the panel's children go.
class PanelGuard : public QObject {
 public:
  PanelGuard(QWidget& panel, QWidget& form) : QObject(&panel), form_(&form) {}
  ~PanelGuard() override { SendHome(form_, parent()); }

 private:
  QPointer<QWidget> form_;
};

}  // namespace

FormBorrow::FormBorrow(QWidget& form, QWidget& panel, const QRect& place)
    : form_(&form), panel_(&panel) {
  if (!FormHome::Of(form)) new FormHome(form);
  guard_ = new PanelGuard(panel, form);
  form.setParent(&panel, Qt::Widget);
  form.setGeometry(place);
  form.show();
  form.raise();
}

FormBorrow::~FormBorrow() { GiveBack(); }

bool FormBorrow::Holds() const { return form_ && panel_ && form_->parentWidget() == panel_; }

void FormBorrow::GiveBack() {
  if (Holds()) SendHome(form_, panel_);
  delete guard_.data();
}
