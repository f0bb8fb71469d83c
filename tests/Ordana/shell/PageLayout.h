#pragma once
// The layout check of a page on the main window: the visible controls of the page's inner panel
// neither overlap nor leave the panel, no caption, check box, radio button or navigation button
// cuts its text, no combo box its current text nor group box its title, no text touches the
// panel's edge, no grid cuts a column's header or highlights an empty row, and a prompt over a
// combo box lies on the box's text field without a background of its own; a shown note's text
// stays whole inside its box and its panel. Each problem names the controls.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <optional>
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
  // A combo box shows its current text whole in its text field.
  if (auto* combo = qobject_cast<const QComboBox*>(w)) {
    if (combo->currentText().isEmpty()) return false;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return metrics.horizontalAdvance(combo->currentText()) > field.width();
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

// Whether a group box shows less of its title than it holds: a title wider than the box.
inline bool CutsItsTitle(const QGroupBox* box) {
  if (box->title().isEmpty()) return false;
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.textAlignment = box->alignment();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect title =
      box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  return !box->rect().contains(title);
}

// Where a control's text lies inside it: a caption's text as aligned in its room, a check box's
// or radio button's beside its indicator; nothing for other controls or an empty text.
inline std::optional<QRect> TextPlace(const QWidget* w) {
  const QFontMetrics metrics(w->font());
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return std::nullopt;
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const QRect room = label->contentsRect().adjusted(indent + label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    QSize needed;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
      QTextDocument document;
      document.setDefaultFont(label->font());
      document.setDocumentMargin(0);
      document.setHtml(label->text());
      if (label->wordWrap()) document.setTextWidth(room.width());
      needed = document.size().toSize();
    } else {
      const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop;
      needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), flags, label->text()).size();
    }
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                               needed.boundedTo(room.size()), room);
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    auto* button = static_cast<const QAbstractButton*>(w);
    if (button->text().isEmpty()) return std::nullopt;
    const QRect room = ButtonTextRoom(button);
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000),
                                              Qt::TextWordWrap | Qt::AlignLeft, button->text());
    return QStyle::alignedRect(button->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                               needed.size().boundedTo(room.size()), room);
  }
  return std::nullopt;
}

// Room a page keeps between a text and the panel's edge.
constexpr int kEdgeRoom = 6;

// Whether a text at this place in the panel touches the panel's edge.
inline bool TouchesTheEdge(const QRect& text, const QRect& panel) {
  return text.top() - panel.top() < kEdgeRoom || text.left() - panel.left() < kEdgeRoom ||
         panel.right() - text.right() < kEdgeRoom || panel.bottom() - text.bottom() < kEdgeRoom;
}

// The labels of the shown note panels that show less than their text: a text wrapped taller or
// wider than its own box, or a box that reaches past the white panel holding it, which cuts it.
inline std::vector<std::string> CutNotes(const NotePanels& notes, const QWidget* top) {
  std::vector<std::string> cut;
  const std::pair<QWidget*, QLabel*> boxes[] = {{notes.NotePanel, notes.NoteLabel},
                                                {notes.WideNotePanel, notes.WideNoteLabel}};
  for (const auto& [panel, label] : boxes) {
    if (!panel || !label || !panel->isAncestorOf(label) || !label->isVisibleTo(top) ||
        label->text().isEmpty())
      continue;
    const QWidget* holder = label->parentWidget();
    const QRect box(label->mapTo(holder, QPoint(0, 0)), label->size());
    const std::optional<QRect> text = TextPlace(label);
    if (CutsItsText(label))
      cut.push_back(Describe(label) + " " + Place(box) + " cuts its text in its note");
    else if (text && !holder->rect().contains(text->translated(box.topLeft())))
      cut.push_back(Describe(label) + " " + Place(box) + " reaches past its note's panel " +
                    Place(holder->rect()));
  }
  return cut;
}

// The column headers of a grid that show less than their text: a header narrower than its
// text, or one the grid shows only in part.
inline std::vector<std::string> CutHeaders(const QAbstractItemView* grid) {
  std::vector<std::string> cut;
  auto* table = qobject_cast<const QTableView*>(grid);
  if (!table || !grid->model() || table->horizontalHeader()->isHidden()) return cut;
  const QHeaderView* header = table->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const QString text = grid->model()->headerData(column, Qt::Horizontal).toString();
    if (text.isEmpty()) continue;
    const int start = std::max(header->sectionViewportPosition(column), 0);
    const int end = std::min(header->sectionViewportPosition(column) + header->sectionSize(column),
                             header->viewport()->width());
    if (end - start < header->sectionSizeHint(column)) cut.push_back(text.toStdString());
  }
  return cut;
}

// Whether a grid or list highlights a row whose cells are all empty.
inline bool HighlightsAnEmptyRow(const QAbstractItemView* view) {
  if (!view->model() || !view->selectionModel()) return false;
  for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
    bool empty = true;
    for (int column = 0; column < view->model()->columnCount(index.parent()); ++column)
      if (!view->model()->index(index.row(), column, index.parent()).data().toString().isEmpty())
        empty = false;
    if (empty) return true;
  }
  return false;
}

// Whether a control lies on a combo box as a prompt should: a caption without a background of
// its own inside the box's text field.
inline bool IsPromptOn(const QWidget* w, const QRect& place, const QComboBox* combo,
                       const QRect& comboPlace) {
  auto* label = qobject_cast<const QLabel*>(w);
  if (!label || label->autoFillBackground()) return false;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, combo);
  return field.translated(comboPlace.topLeft()).contains(place);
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

// The developer words a Russian page must not show: the powerline keys' English abbreviations
// and a bare "OK" beside a field.
inline std::vector<std::string> DeveloperWords(QWidget& page) {
  static const QRegularExpression kWords(QStringLiteral("\\b(NMK|DAK)\\b|^OK$"));
  std::vector<std::string> found;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&page)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
      text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
      text = button->text();
    if (kWords.match(text).hasMatch()) found.push_back(Describe(w));
  }
  return found;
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
  for (const std::string& note : CutNotes(main.Notes(), &main)) problems.push_back(note);
  for (const QGroupBox* box : inner->findChildren<QGroupBox*>())
    if (box->isVisibleTo(&main) && CutsItsTitle(box))
      problems.push_back(box->objectName().toStdString() + " \"" + box->title().toStdString() +
                         "\" " + Place(box->geometry()) + " cuts its title");
  std::vector<QWidget*> controls;
  CollectControls(inner, &main, main.Notes(), controls);
  std::vector<QRect> places;
  for (QWidget* c : controls) places.emplace_back(c->mapTo(inner, QPoint(0, 0)), c->size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!inner->rect().contains(places[i]))
      problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " leaves the panel");
    if (CutsItsText(controls[i]))
      problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " cuts its text");
    if (const std::optional<QRect> text = TextPlace(controls[i]))
      if (TouchesTheEdge(text->translated(places[i].topLeft()), inner->rect()))
        problems.push_back(Describe(controls[i]) + " " + Place(places[i]) +
                           " touches the panel's edge with its text");
    if (auto* view = qobject_cast<QAbstractItemView*>(controls[i])) {
      for (const std::string& header : CutHeaders(view))
        problems.push_back(Describe(controls[i]) + " cuts its column header \"" + header + "\"");
      if (HighlightsAnEmptyRow(view))
        problems.push_back(Describe(controls[i]) + " highlights an empty row");
    }
    // A menu line lies on its band and bullet: the shapes are its background.
    if (dynamic_cast<Shape*>(controls[i])) continue;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (dynamic_cast<Shape*>(controls[j])) continue;
      auto* comboI = qobject_cast<QComboBox*>(controls[i]);
      auto* comboJ = qobject_cast<QComboBox*>(controls[j]);
      if ((comboJ && IsPromptOn(controls[i], places[i], comboJ, places[j])) ||
          (comboI && IsPromptOn(controls[j], places[j], comboI, places[i])))
        continue;
      if (places[i].intersects(places[j]))
        problems.push_back(Describe(controls[i]) + " " + Place(places[i]) + " overlaps " +
                           Describe(controls[j]) + " " + Place(places[j]));
    }
  }
  return problems;
}

}  // namespace pagelayout
