#pragma once
// The layout check of a page on the main window: the visible controls of the page's inner panel
// neither overlap nor leave the panel, and no caption, check box, radio button or navigation
// button cuts its text. Each problem names the controls.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <vector>

#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/MenuWidgets.h"

namespace pagelayout {

inline std::string Describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w))
    text = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(w))
    text = button->text();
  QString name =
      w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
  if (!text.isEmpty()) name += " \"" + text.left(40) + "\"";
  return name.toStdString();
}

inline std::string Place(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
         std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

// Room the text of a check box or radio button has beside its indicator.
inline QRect ButtonTextRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
  const QRect box = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
  const int spacing = button->style()->pixelMetric(
      radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option,
      button);
  const int left = box.right() + 1 + spacing;
  return QRect(left, 0, button->width() - left, button->height());
}

// Whether a control shows less of its text than it holds.
inline bool CutsItsText(const QWidget* w) {
  const QFontMetrics metrics(w->font());
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return false;
    const QRect room =
        label->contentsRect().adjusted(label->indent() > 0 ? label->indent() : 0, 0, 0, 0);
    const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop;
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, room.width(), 10000), flags, label->text());
    return needed.width() > room.width() || needed.height() > room.height();
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    auto* button = static_cast<const QAbstractButton*>(w);
    if (button->text().isEmpty()) return false;
    const QRect room = ButtonTextRoom(button);
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000),
                                              Qt::TextWordWrap | Qt::AlignLeft, button->text());
    return needed.width() > room.width() || needed.height() > room.height();
  }
  // Each number of an address edit shows "255" whole inside the control.
  if (auto* ip = qobject_cast<const CEditIPAddr*>(w)) {
    for (int i = 0; i < 4; ++i) {
      const QLineEdit* field = ip->Field(i);
      const QRect place(field->mapTo(ip, QPoint(0, 0)), field->size());
      if (QFontMetrics(field->font()).horizontalAdvance("255") + 4 > field->width() ||
          !ip->rect().contains(place))
        return true;
    }
    return false;
  }
  if (auto* button = qobject_cast<const QPushButton*>(w)) {
    if (button->text().isEmpty()) return false;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QSize needed = button->style()->sizeFromContents(
        QStyle::CT_PushButton, &option, metrics.size(Qt::TextShowMnemonic, button->text()), button);
    return needed.width() > button->width() || metrics.height() > button->height();
  }
  return false;
}

inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const CEditIPAddr*>(w);
}

// The visible controls under w, descending into plain panels (a hosted form); note panels
// count as one control.
inline void CollectControls(QWidget* w, const QWidget* top, const NotePanels& notes,
                            std::vector<QWidget*>& out) {
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(top) || child->isWindow()) continue;
    const bool note = child == notes.NotePanel || child == notes.WideNotePanel;
    const bool panel = !note && !IsControl(child) && !child->findChildren<QWidget*>().isEmpty();
    if (panel)
      CollectControls(child, top, notes, out);
    else
      out.push_back(child);
  }
}

// The inner panel of the page on the screen: the topmost visible page panel's own panel.
inline QWidget* InnerPagePanel(TfmMAIN& main) {
  QWidget* found = nullptr;
  for (QWidget* child : main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(&main) && child->geometry() == QRect(140, 162, 475, 261)) found = child;
  if (!found) return nullptr;
  for (QWidget* inner : found->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (inner->isVisibleTo(&main) && inner->geometry() == QRect(1, 1, 473, 259)) return inner;
  return nullptr;
}

// The visible controls of a page's inner panel that overlap, leave it or cut their text; fewer
// than minimumShown controls is a problem too.
inline std::vector<std::string> InnerPanelProblems(QWidget* inner, const NotePanels& notes,
                                                   std::size_t minimumShown) {
  std::vector<QWidget*> controls;
  CollectControls(inner, inner, notes, controls);
  std::vector<std::string> problems;
  if (controls.size() < minimumShown)
    problems.push_back(std::to_string(controls.size()) + " controls shown");
  std::vector<QRect> places;
  for (QWidget* c : controls) places.emplace_back(c->mapTo(inner, QPoint(0, 0)), c->size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!inner->rect().contains(places[i]))
      problems.push_back(Describe(controls[i]) + " leaves the panel");
    if (CutsItsText(controls[i])) problems.push_back(Describe(controls[i]) + " cuts its text");
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (places[i].intersects(places[j]))
        problems.push_back(Describe(controls[i]) + " overlaps " + Describe(controls[j]));
  }
  return problems;
}

inline std::vector<std::string> Problems(TfmMAIN& main) {
  std::vector<std::string> problems;
  std::vector<QPushButton*> buttons;
  for (const TRVButtonRec& r : main.NavButtons())
    if (r.Button && r.Button->isVisibleTo(&main)) buttons.push_back(r.Button);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (CutsItsText(buttons[i])) problems.push_back(Describe(buttons[i]) + " cuts its text");
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      if (buttons[i]->geometry().intersects(buttons[j]->geometry()))
        problems.push_back(Describe(buttons[i]) + " overlaps " + Describe(buttons[j]));
  }
  QWidget* inner = InnerPagePanel(main);
  if (!inner) return problems;
  std::vector<QWidget*> controls;
  CollectControls(inner, &main, main.Notes(), controls);
  std::vector<QRect> places;
  for (QWidget* c : controls) places.emplace_back(c->mapTo(inner, QPoint(0, 0)), c->size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!inner->rect().contains(places[i]))
      problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " leaves the panel");
    if (CutsItsText(controls[i]))
      problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " cuts its text");
    // A menu line lies on its band and bullet: the shapes are its background.
    if (dynamic_cast<Shape*>(controls[i])) continue;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (dynamic_cast<Shape*>(controls[j])) continue;
      if (places[i].intersects(places[j]))
        problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " overlaps " +
                           Describe(controls[j]) + " " + Place(places[j]));
    }
  }
  return problems;
}

}  // namespace pagelayout
