#include "Ordana/shell/TStepPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <stdexcept>

#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/WrapButtons.h"

namespace {

// Frees the control a variable holds, later, since it may be the sender of the running handler.
template <class T>
void Free(T*& control) {
  if (control) control->deleteLater();
  control = nullptr;
}

QLabel* NoteText(QWidget* parent, const char* name, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // a note can quote what a device or a network reported
  label->setObjectName(name);
  label->setFont(WizardFont(14));
  SetTextColour(label, colour);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A hidden hint box: a frame in the note colour, a white inner panel and its label.
QLabel* NoteBox(QWidget* parent, const QRect& place, QWidget*& outer, QWidget*& inner,
                const char* labelName, const QColor& fontColour, int labelTop,
                int labelHeightLess) {
  outer = new QWidget(parent);
  outer->setGeometry(place);
  SetBackground(outer, kNoteColour);
  outer->hide();
  inner = new QWidget(outer);
  inner->setGeometry(1, 1, place.width() - 2, place.height() - 2);
  SetBackground(inner, Qt::white);
  inner->hide();
  QLabel* label = NoteText(inner, labelName, fontColour);
  label->setGeometry(16, labelTop, inner->width() - 48, inner->height() - labelHeightLess);
  return label;
}

void StyleInput(QWidget* control) {
  if (auto* ip = qobject_cast<CEditIPAddr*>(control)) {
    ip->setFont(WizardFont(13, false, "MS Sans Serif"));
    SetTextColour(ip, kTextColour);
    return;
  }
  StyleWizardFont(control);
  SetBackground(control, Qt::white);
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditable(false);
}

bool Placeable(QWidget* control) {
  return qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<CEditIPAddr*>(control);
}

}  // namespace

void TStepPage::SetCaption(QObject& control, const QString& caption) {
  if (auto* label = qobject_cast<QLabel*>(&control))
    label->setText(caption);
  else if (auto* button = qobject_cast<QAbstractButton*>(&control))
    button->setText(caption);
  else if (auto* group = qobject_cast<QGroupBox*>(&control))
    group->setTitle(caption);
}

IPageHost& TStepPage::Host() const {
  if (!Services().pages) throw std::logic_error("page without a window to build on");
  return *Services().pages;
}

void TStepPage::RunTransitionLater(std::string_view name) {
  const int32_t target = FindTransition(name);
  Host().RunLater([this, target] { RunStep(target); });
}

void TStepPage::CreatePagePanels(QWidget*& outer, QWidget*& inner) {
  Host().CreatePagePanels(outer, inner);
}

void TStepPage::PlaceInput(QWidget* parent, QWidget* control, QLabel*& labelVar,
                           const QString& captionKey, int top, int left, int width) {
  if (Placeable(control)) {
    control->setParent(parent);
    StyleInput(control);
    // An edit or list made without a parent has the size of a window: it takes the height its
    // font needs, an IPv4 edit keeps its own.
    const int height =
        qobject_cast<CEditIPAddr*>(control) ? control->height() : control->sizeHint().height();
    control->setGeometry(left, top, width, height);
    control->show();
  }
  if (captionKey.isEmpty()) return;
  Free(labelVar);
  labelVar = new QLabel(parent);
  labelVar->setTextFormat(Qt::PlainText);
  labelVar->setObjectName(captionKey);
  labelVar->move(left, top - 20);
  Services().translateControl(*labelVar);
  StyleWizardFont(labelVar);
  SetBackground(labelVar, kPageColour);
  labelVar->adjustSize();
  labelVar->show();
}

void TStepPage::PlaceInputSideCaption(QWidget* parent, QWidget* control, QLabel*& labelVar,
                                      const QString& captionKey, int labelLeft, int top, int left,
                                      int width) {
  QLabel* none = nullptr;
  PlaceInput(parent, control, none, QString(), top, left, width);
  if (captionKey.isEmpty()) return;
  Free(labelVar);
  labelVar = new QLabel(parent);
  labelVar->setTextFormat(Qt::PlainText);
  labelVar->setObjectName(captionKey);
  labelVar->move(labelLeft, top + 5);
  Services().translateControl(*labelVar);
  StyleWizardFont(labelVar);
  labelVar->adjustSize();
  labelVar->show();
}

void TStepPage::PlaceInputWithCheckBox(QWidget* parent, QWidget* control, QCheckBox*& checkBoxVar,
                                       const QString& checkKey, int top, int left, int width) {
  QLabel* none = nullptr;
  PlaceInput(parent, control, none, QString(), top, left, width);
  CreateCheckBox(parent, checkBoxVar, checkKey, top - 20, left);
}

void TStepPage::CreateFlatEdit(QWidget* parent, QLineEdit*& editVar, int top, int left, int width) {
  Free(editVar);
  editVar = new QLineEdit(parent);
  editVar->setGeometry(left, top, width, editVar->sizeHint().height());
  StyleWizardFont(editVar);
  editVar->setFrame(false);
  SetBackground(editVar, parent->palette().color(QPalette::Window));
  editVar->show();
}

void TStepPage::CreateCaption(QWidget* parent, QLabel*& labelVar, const QString& key, int top,
                              int left) {
  Free(labelVar);
  labelVar = new QLabel(parent);
  labelVar->setTextFormat(Qt::PlainText);
  labelVar->setObjectName(key);
  labelVar->move(left, top - 20);
  if (!key.isEmpty()) Services().translateControl(*labelVar);
  StyleWizardFont(labelVar);
  labelVar->setAutoFillBackground(true);
  labelVar->adjustSize();
  labelVar->show();
}

void TStepPage::CreateCheckBox(QWidget* parent, QCheckBox*& checkBoxVar, const QString& key,
                               int top, int left) {
  Free(checkBoxVar);
  checkBoxVar = new WrapCheckBox(parent);
  checkBoxVar->setObjectName(key);
  checkBoxVar->setGeometry(left, top, 250, 20);
  StyleWizardFont(checkBoxVar);
  SetBackground(checkBoxVar, kPageColour);
  checkBoxVar->setText(key.isEmpty() ? QString() : Services().languageText(key));
  checkBoxVar->show();
}

void TStepPage::CreateCheckBox(QWidget* parent, QCheckBox*& checkBoxVar, const AddedText& caption,
                               int top, int left) {
  CreateCheckBox(parent, checkBoxVar, QString(), top, left);
  checkBoxVar->setObjectName(caption.key);
  checkBoxVar->setText(Services().addedText(caption));
}

void TStepPage::CreateRadioButton(QWidget* parent, QRadioButton*& radioVar, const QString& key,
                                  int top, int left) {
  Free(radioVar);
  radioVar = new WrapRadioButton(parent);
  radioVar->setObjectName(key);
  radioVar->setGeometry(left, top, 400, 30);
  StyleWizardFont(radioVar);
  SetBackground(radioVar, kPageColour);
  if (!key.isEmpty()) Services().translateControl(*radioVar);
  radioVar->show();
}

void TStepPage::CreateGrid(QWidget* parent, QTableWidget*& gridVar, const QString& name, int top,
                           int left, int width, int height) {
  Free(gridVar);
  gridVar = new QTableWidget(parent);
  gridVar->setObjectName(name);
  gridVar->setGeometry(left, top, width, height);
  StyleWizardFont(gridVar);
  gridVar->verticalHeader()->hide();
  gridVar->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(221,221,223); }");
  gridVar->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridVar->setShowGrid(false);  // row selection is its only option: no lines between the cells
  gridVar->setFrameShape(QFrame::NoFrame);
  SetBackground(gridVar, kPageColour);
  gridVar->show();
}

void TStepPage::CreateListBox(QWidget* parent, QListWidget*& listVar, const QString& name, int top,
                              int left, int width, int height) {
  Free(listVar);
  listVar = new QListWidget(parent);
  listVar->setObjectName(name);
  listVar->setGeometry(left, top, width, height);
  StyleWizardFont(listVar);
  listVar->setFrameShape(QFrame::NoFrame);
  SetBackground(listVar, Qt::white);
  listVar->show();
}

void TStepPage::CreateNotePanel(QWidget* parent, int left, int top, int width, int height,
                                const QColor& fontColour) {
  NotePanels& n = Host().Notes();
  QWidget *outer = nullptr, *inner = nullptr;
  n.NoteLabel = NoteBox(parent, QRect(left, top, width, height), outer, inner, "laPanelRounded",
                        fontColour, 6, 10);
  n.NotePanel = outer;
  n.NoteInnerPanel = inner;
}

void TStepPage::CreateNoteLabel(QWidget* parent, int left, int top, int width, int height) {
  NotePanels& n = Host().Notes();
  n.NoteLabel = NoteText(parent, "laPanelRounded", kTextColour);
  n.NoteLabel->setGeometry(left, top, width, height);
}

void TStepPage::CreateNoteLabel2(QWidget* parent, int left, int top, int width, int height) {
  NotePanels& n = Host().Notes();
  n.NoteLabel2 = NoteText(parent, "laPanelRounded", kTextColour);
  n.NoteLabel2->setGeometry(left, top, width, height);
}

void TStepPage::CreateWideNotePanel(QWidget* parent, int left, int top, int width, int height,
                                    const QColor& fontColour) {
  NotePanels& n = Host().Notes();
  if (n.WideNotePanel) n.WideNotePanel->deleteLater();
  QWidget *outer = nullptr, *inner = nullptr;
  n.WideNoteLabel = NoteBox(parent, QRect(left, top, width, height), outer, inner,
                            "laPanelRounded34", fontColour, 1, 2);
  n.WideNotePanel = outer;
  n.WideNoteInnerPanel = inner;
}

void TStepPage::ShowNote(const QString& text) {
  NotePanels& n = Host().Notes();
  if (!n.NotePanel) return;
  n.NotePanel->raise();
  n.NoteLabel->setText(text);
  n.NotePanel->show();
  n.NoteInnerPanel->show();
  n.NoteLabel->show();
}

void TStepPage::ShowNoteColored(const QString& text, const QColor& colour) {
  ShowNote(text);
  if (QLabel* label = Host().Notes().NoteLabel) SetTextColour(label, colour);
}

void TStepPage::HideNote() {
  NotePanels& n = Host().Notes();
  if (n.NotePanel) n.NotePanel->hide();
  if (n.NoteInnerPanel) n.NoteInnerPanel->hide();
}

void TStepPage::ShowWideNote(const QString& text) {
  NotePanels& n = Host().Notes();
  if (!n.WideNotePanel) return;
  n.WideNotePanel->raise();
  n.WideNoteLabel->setText(text);
  n.WideNoteLabel->resize(453, n.WideNoteLabel->height());
  n.WideNotePanel->show();
  n.WideNoteInnerPanel->show();
  n.WideNoteLabel->show();
}

void TStepPage::HideWideNote() {
  NotePanels& n = Host().Notes();
  if (n.WideNotePanel) n.WideNotePanel->hide();
  if (n.WideNoteInnerPanel) n.WideNoteInnerPanel->hide();
}

void TStepPage::SetNoteLabelText(const QString& text) {
  if (QLabel* label = Host().Notes().NoteLabel) {
    label->setText(text);
    label->show();
  }
}

void TStepPage::ShowNoteLabel() {
  if (QLabel* label = Host().Notes().NoteLabel) label->show();
}

void TStepPage::HideNoteLabel() {
  if (QLabel* label = Host().Notes().NoteLabel) label->hide();
}

void TStepPage::SetNoteLabel2Text(const QString& text) {
  if (QLabel* label = Host().Notes().NoteLabel2) {
    label->setText(text);
    label->show();
  }
}
