/*
 * Builds a wizard page's controls and runs the main window's note panels. Execute loads the step,
 * has the host make the page panels, keeps the inner one in inner_ and passes it to Build. The
 * builders then create controls on a given parent, style them, and take their captions from the
 * step services' language texts. The note widgets live in the host's NotePanels, so each page's
 * Create calls replace the widgets that later Show and Hide calls work on. Address edits report
 * typing errors in the note, and AddressEditsTaken checks every visible enabled edit before the
 * page moves on.
 */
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

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/FormBorrow.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/WrapButtons.h"

namespace {

// This is the label shared by every note: a 14 px wizard font, word wrap, and text kept at the top
// left, so long texts grow downwards.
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
  // The outer widget is filled in the note colour. The white inner panel is set 1 px in on each
  // side, which leaves a 1 px frame; a place of 300 x 60 gives an inner panel of 298 x 58. Both
  // start hidden, and ShowNote shows them.
  outer = new QWidget(parent);
  outer->setGeometry(place);
  SetBackground(outer, kNoteColour);
  outer->hide();
  inner = new QWidget(outer);
  inner->setGeometry(1, 1, place.width() - 2, place.height() - 2);
  SetBackground(inner, Qt::white);
  inner->hide();
  QLabel* label = NoteText(inner, labelName, fontColour);
  // The label is 16 px in from the left and 48 px narrower than the inner panel. With 298 x 58,
  // labelTop 3 and labelHeightLess 5, it is 250 x 53 at (16, 3).
  label->setGeometry(16, labelTop, inner->width() - 48, inner->height() - labelHeightLess);
  return label;
}

void StyleInput(QWidget* control) {
  // An IPv4 edit keeps a 13 px font of its own and gets only the text colour. Other inputs get the
  // wizard font and a white background, and combo boxes become non-editable so only listed values
  // can be picked.
  if (auto* ip = qobject_cast<CEditIPAddr*>(control)) {
    ip->setFont(WizardFont(13, false, "MS Sans Serif"));
    SetTextColour(ip, kTextColour);
    return;
  }
  StyleWizardFont(control);
  SetBackground(control, Qt::white);
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditable(false);
}

// Only these three kinds are reparented and placed by PlaceInput; any other control is left where
// it is, and only its caption is made.
bool Placeable(QWidget* control) {
  return qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<CEditIPAddr*>(control);
}

}  // namespace

bool TStepPage::IsNext(const QObject* sender) {
  // toUpper makes "Next", "next" and "NEXT" match alike; a null sender is never NEXT.
  return sender && sender->objectName().toUpper() == "NEXT";
}

void TStepPage::SetCaption(QObject& control, const QString& caption) {
  // A control of any other kind is left unchanged.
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
  // The target is looked up now, while the step runs. Because this is captured, the page must
  // still exist when the host runs the queued call.
  Host().RunLater([this, target] { RunStep(target); });
}

TStepPage::TStepPage(StepServices& services, int32_t stepId) : TStep(services, stepId) {}

TStepPage::~TStepPage() = default;

void TStepPage::Execute() {
  // The step is loaded before the panels are made and before Build runs.
  TStep::Execute();
  QWidget* inner = nullptr;
  if (UsesPagePanels()) {
    QWidget* outer = nullptr;
    CreatePagePanels(outer, inner);
  }
  // inner_ stays nullptr when UsesPagePanels answers false, and Build receives that nullptr.
  inner_ = inner;
  Build(inner);
}

void TStepPage::EnableNextButton(bool enabled) {
  if (IMainView* view = Services().view) view->SetNextButtonsEnabled(enabled);
}

void TStepPage::CreatePagePanels(QWidget*& outer, QWidget*& inner) {
  Host().CreatePagePanels(outer, inner);
}

FormBorrow& TStepPage::BorrowForm(QWidget& form, QRect place) {
  if (!inner_) throw std::logic_error("a form lent to a page without its panels");
  // An inner panel of 400 x 300 gives a place of 398 x 298 at (1, 1).
  if (place.isEmpty()) place = QRect(1, 1, inner_->width() - 2, inner_->height() - 2);
  // borrowed_ owns the loan, so the loan ends when the page is destroyed. The returned reference
  // stays valid as the vector grows, because unique_ptr keeps the loan at the same address.
  borrowed_.push_back(std::make_unique<FormBorrow>(form, *inner_, place));
  return *borrowed_.back();
}

QLabel* TStepPage::PlaceInput(QWidget* parent, QWidget* control, const QString& captionKey, int top,
                              int left, int width) {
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
  // The control is placed even when there is no caption key.
  if (captionKey.isEmpty()) return nullptr;
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(captionKey);
  // The caption sits 20 px above the control. Its text comes from translateControl by the object
  // name set to the key, and adjustSize fits the label to that text.
  label->move(left, top - 20);
  Services().translateControl(*label);
  StyleWizardFont(label);
  SetBackground(label, kPageColour);
  label->adjustSize();
  label->show();
  return label;
}

QLabel* TStepPage::PlaceInputSideCaption(QWidget* parent, QWidget* control,
                                         const QString& captionKey, int labelLeft, int top,
                                         int left, int width) {
  // An empty key makes PlaceInput only place and style the control. The side caption is made here
  // instead, 5 px lower than the control's top.
  PlaceInput(parent, control, QString(), top, left, width);
  if (captionKey.isEmpty()) return nullptr;
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(captionKey);
  label->move(labelLeft, top + 5);
  Services().translateControl(*label);
  StyleWizardFont(label);
  label->adjustSize();
  label->show();
  return label;
}

QCheckBox* TStepPage::PlaceInputWithCheckBox(QWidget* parent, QWidget* control,
                                             const QString& checkKey, int top, int left,
                                             int width) {
  PlaceInput(parent, control, QString(), top, left, width);
  // The check box takes the spot where PlaceInput would put a caption: 20 px above the control, at
  // its left.
  return AddCheckBox(parent, checkKey, top - 20, left);
}

QLineEdit* TStepPage::AddFlatEdit(QWidget* parent, int top, int left, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(left, top, width, edit->sizeHint().height());
  StyleWizardFont(edit);
  edit->setFrame(false);
  // The edit has no frame and takes the parent's window colour, so parent must not be null.
  SetBackground(edit, parent->palette().color(QPalette::Window));
  edit->show();
  return edit;
}

QLabel* TStepPage::AddCaption(QWidget* parent, const QString& key, int top, int left) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(key);
  label->move(left, top - 20);
  // With an empty key the label stays untranslated and empty until a caller sets its text, as the
  // AddedText overload does.
  if (!key.isEmpty()) Services().translateControl(*label);
  StyleWizardFont(label);
  label->setAutoFillBackground(true);
  label->adjustSize();
  label->show();
  return label;
}

QLabel* TStepPage::AddCaption(QWidget* parent, const AddedText& caption, int top, int left) {
  // The label is made with an empty key so that no language lookup runs. It is then named after
  // the added text's key, given that text, and resized again because the text changed.
  QLabel* label = AddCaption(parent, QString(), top, left);
  label->setObjectName(caption.key);
  label->setText(Services().addedText(caption));
  label->adjustSize();
  return label;
}

QCheckBox* TStepPage::AddCheckBox(QWidget* parent, const QString& key, int top, int left) {
  // Each check box gets a fixed 250 x 20 box; the text is set directly from languageText rather
  // than through translateControl.
  QCheckBox* box = new WrapCheckBox(parent);
  box->setObjectName(key);
  box->setGeometry(left, top, 250, 20);
  StyleWizardFont(box);
  SetBackground(box, kPageColour);
  box->setText(key.isEmpty() ? QString() : Services().languageText(key));
  box->show();
  return box;
}

QCheckBox* TStepPage::AddCheckBox(QWidget* parent, const AddedText& caption, int top, int left) {
  QCheckBox* box = AddCheckBox(parent, QString(), top, left);
  box->setObjectName(caption.key);
  box->setText(Services().addedText(caption));
  return box;
}

QRadioButton* TStepPage::AddRadioButton(QWidget* parent, const QString& key, int top, int left) {
  QRadioButton* radio = new WrapRadioButton(parent);
  radio->setObjectName(key);
  // Each radio button gets a fixed 400 x 30 box, which is wider and taller than a check box.
  radio->setGeometry(left, top, 400, 30);
  StyleWizardFont(radio);
  SetBackground(radio, kPageColour);
  if (!key.isEmpty()) Services().translateControl(*radio);
  radio->show();
  return radio;
}

QRadioButton* TStepPage::AddRadioButton(QWidget* parent, const AddedText& caption, int top,
                                        int left) {
  QRadioButton* radio = AddRadioButton(parent, QString(), top, left);
  radio->setObjectName(caption.key);
  radio->setText(Services().addedText(caption));
  return radio;
}

QTableWidget* TStepPage::AddGrid(QWidget* parent, const QString& name, int top, int left, int width,
                                 int height) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(name);
  grid->setGeometry(left, top, width, height);
  StyleWizardFont(grid);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(221,221,223); }");
  // The last column takes what the others leave, so header and rows end where the grid ends.
  grid->horizontalHeader()->setStretchLastSection(true);
  // A click selects a whole row, not a single cell.
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setShowGrid(false);  // row selection is its only option: no lines between the cells
  grid->setFrameShape(QFrame::NoFrame);
  SetBackground(grid, kPageColour);
  grid->show();
  return grid;
}

QListWidget* TStepPage::AddListBox(QWidget* parent, const QString& name, int top, int left,
                                   int width, int height) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setGeometry(left, top, width, height);
  StyleWizardFont(list);
  list->setFrameShape(QFrame::NoFrame);
  SetBackground(list, Qt::white);
  list->show();
  return list;
}

void TStepPage::CreateNotePanel(QWidget* parent, int left, int top, int width, int height,
                                const QColor& fontColour) {
  NotePanels& n = Host().Notes();
  QWidget *outer = nullptr, *inner = nullptr;
  // The label takes the white panel's height but for a thin margin: a one-line panel shows its
  // line whole, descenders too.
  n.NoteLabel = NoteBox(parent, QRect(left, top, width, height), outer, inner, "laPanelRounded",
                        fontColour, 3, 5);
  n.NotePanel = outer;
  n.NoteInnerPanel = inner;
}

void TStepPage::CreateNoteLabel(QWidget* parent, int left, int top, int width, int height) {
  NotePanels& n = Host().Notes();
  // Only NoteLabel is set here, with no panel. SetNoteLabelText, ShowNoteLabel and HideNoteLabel
  // work on it, but ShowNote still needs a NotePanel.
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
  // The previous wide panel is deleted once control returns to the event loop, so only the newest
  // one stays.
  if (n.WideNotePanel) n.WideNotePanel->deleteLater();
  QWidget *outer = nullptr, *inner = nullptr;
  n.WideNoteLabel = NoteBox(parent, QRect(left, top, width, height), outer, inner,
                            "laPanelRounded34", fontColour, 1, 2);
  n.WideNotePanel = outer;
  n.WideNoteInnerPanel = inner;
}

void TStepPage::ShowNote(const QString& text) {
  NotePanels& n = Host().Notes();
  // Without a note panel nothing is shown. raise puts the panel above controls made after it.
  if (!n.NotePanel) return;
  n.NotePanel->raise();
  n.NoteLabel->setText(text);
  n.NotePanel->show();
  n.NoteInnerPanel->show();
  n.NoteLabel->show();
}

void TStepPage::ShowNoteColored(const QString& text, const QColor& colour) {
  ShowNote(text);
  // ShowNote never resets the colour, so it stays on the label for later notes until it is set
  // again.
  if (QLabel* label = Host().Notes().NoteLabel) SetTextColour(label, colour);
}

void TStepPage::HideNote() {
  NotePanels& n = Host().Notes();
  // The null checks let a page that made no note panel call this.
  if (n.NotePanel) n.NotePanel->hide();
  if (n.NoteInnerPanel) n.NoteInnerPanel->hide();
}

void TStepPage::ReportInNote(CEditIPAddr& edit) {
  // Each connection uses the edit as its context, so it ends when the edit is destroyed. The
  // lambdas capture this, so the page must outlive the edit's signals.
  QObject::connect(&edit, &CEditIPAddr::OnKey, &edit, [this] { HideNote(); });
  QObject::connect(&edit, &CEditIPAddr::OnInvalid, &edit,
                   [this](CEditIPAddr* control, const QString& message) {
                     // With whole false, only the numbers typed so far are judged. When that finds
                     // nothing, the edit's own message is shown instead.
                     const QString note = AddressEditNote(*control, false);
                     ShowNote(note.isEmpty() ? message : note);
                   });
  QObject::connect(&edit, &CEditIPAddr::OnError, &edit, [this](CEditIPAddr*, const QString&) {
    ShowNote(Services().languageText("IPEditError"));
  });
}

QString TStepPage::AddressEditNote(const CEditIPAddr& edit, bool whole) const {
  using Kind = CEditIPAddr::Refusal::Kind;
  const CEditIPAddr::Refusal refusal = edit.TypedRefusal(whole);
  switch (refusal.kind) {
    // For kRange, the typed number, low and high fill the text's three placeholders in that order,
    // for example 300, 0 and 255.
    case Kind::kRange:
      return Services()
          .addedText(addedtexts::kAddressNumberRange)
          .arg(refusal.typed)
          .arg(refusal.low)
          .arg(refusal.high);
    case Kind::kEmpty:
      // The field index counts from 0, so the first number is reported as 1.
      return Services().addedText(addedtexts::kAddressNumberEmpty).arg(refusal.field + 1);
    case Kind::kNone:
      break;
  }
  return {};
}

bool TStepPage::AddressEditsTaken() {
  if (!inner_) return true;
  for (CEditIPAddr* edit : inner_->findChildren<CEditIPAddr*>()) {
    // A hidden or disabled edit's value is not used.
    if (!edit->isVisibleTo(inner_) || !edit->isEnabled()) continue;
    const QString note = AddressEditNote(*edit);
    // An empty note means the edit holds an address or nothing.
    if (note.isEmpty()) continue;
    ShowNote(note);
    // The check stops at the first edit that fails, so only one note shows, and the focus goes to
    // the number TypedRefusal points at.
    edit->FocusOn(edit->TypedRefusal().field);
    return false;
  }
  return true;
}

void TStepPage::ShowWideNote(const QString& text) {
  NotePanels& n = Host().Notes();
  if (!n.WideNotePanel) return;
  n.WideNotePanel->raise();
  n.WideNoteLabel->setText(text);
  // The label's width is fixed at 453 px whatever width it was made with; its height is kept.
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
  // The label is shown even when its panel stays hidden.
  if (QLabel* label = Host().Notes().NoteLabel) {
    label->setText(text);
    label->show();
  }
}

void TStepPage::ShowNoteLabel() {
  // Like the other NoteLabel helpers, this does nothing when no note label has been made.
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
