/*
 * Builds and runs the wizard's borderless main window, which the step engine also uses as its view
 * and page host through the services object the window registers itself in. The constructor draws
 * the skin and sets up the timers. The first show runs FormActivate once: it settles the service
 * mode, creates the web and text panels and starts step 401 or 347. Each page lays out its
 * transition buttons from a reused pool, and running actions show a shared progress panel whose
 * stop button ends the chain only once any device write under way has finished. Closing goes
 * through closeEvent, which asks during writes, waits for running device calls, rolls back and
 * removes the temporary files.
 */
#include "Ordana/shell/TfmMAIN.h"

#include "Ordana/shell/ProviderLogo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "Ordana/shell/Gauge.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/TfmAbout.h"
#include "Ordana/shell/TfmFirst.h"
#include "Ordana/shell/TfmTrans.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/shell/TfmWEB.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/engine/WizardVersion.h"

namespace {

// EXIT's right edge; the stop button is aligned to it too, so neither lands where NEXT stands.
constexpr int kNavButtonWidth = 80, kNavButtonGap = 20, kExitButtonRight = 618;
const QColor kDisabledTextColour(190, 190, 190);

// A translucent background lets the skin show through under the text.
QLabel* MakeLabel(QWidget* parent, const QColor& colour, int height, bool bold) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // scenario and device texts are shown as written
  label->setFont(WizardFont(height, bold));
  SetTextColour(label, colour);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The found-devices grid draws its cells itself: the page's colours whether a row is selected
// or not, the text on one line, vertically centred; vertical lines between the columns only.
class NodeGridCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Every cell is painted alike, selected or not; the line down the right edge gives the column
  // separators.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, kPageColour);
    painter->setFont(option.font);
    painter->setPen(kTextColour);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString());
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
};

}  // namespace

TfmMAIN::TfmMAIN(QString programDir, QStringList arguments, StepServices& services,
                 MainWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      programDir_(std::move(programDir)),
      arguments_(std::move(arguments)),
      svc_(services),
      hooks_(std::move(hooks)) {
  // Every path below is built as programDir_ plus a relative name, e.g. "images/top.jpg", so the
  // trailing slash is required.
  if (!programDir_.endsWith('/')) programDir_ += '/';
  // A run that was killed during a page left its expanded page, with that page's values, behind.
  QFile::remove(programDir_ + "html/tmp.htm");
  setObjectName("fmMAIN");
  // The services now point at this window; the destructor clears them only while they still do.
  svc_.view = this;
  svc_.pages = this;
  // A new window starts with no exit asked and no stopped chain.
  svc_.exitFlag = false;
  svc_.chainStopped = false;
  setWindowTitle("Routelynx");
  SetBackground(this, Qt::white);

  imField = new QLabel(this);
  imTop = new QLabel(this);
  imClose = new QLabel(this);
  imHelp = new QLabel(this);
  imDog = new QLabel(this);
  imProvider = new QLabel(this);
  imProvider->setGeometry(11, 159, 118, 122);
  imProvider->hide();
  imDogA = new QLabel(this);
  imDogA->setGeometry(336, 176, 44, 69);
  imDogA->hide();
  for (QLabel* icon : {imClose, imHelp}) icon->setCursor(Qt::PointingHandCursor);
  imField->setObjectName("imField");
  imTop->setObjectName("imTop");
  imClose->setObjectName("imClose");
  imHelp->setObjectName("imHelp");
  imDog->setObjectName("imDog");
  imProvider->setObjectName("imProvider");
  imDogA->setObjectName("imDogA");

  laTitle = MakeLabel(this, Qt::white, 15, true);
  laTitle->move(21, 4);
  laMasterName = MakeLabel(this, Qt::white, 15, false);
  laMasterName->move(125, 4);
  laMSNAme = MakeLabel(this, QColor(1, 85, 156), 20, true);
  laMSNAme->setGeometry(167, 50, 400, 65);
  laMSNAme->setWordWrap(true);
  laStepName = MakeLabel(this, QColor(1, 85, 156), 17, false);
  laStepName->setGeometry(167, 103, 435, 40);
  laStepName->setWordWrap(true);
  laORVK1 = MakeLabel(this, QColor(53, 167, 232), 19, false);
  laORVK2 = MakeLabel(this, QColor(53, 167, 232), 19, false);
  laORVK3 = MakeLabel(this, QColor(53, 167, 232), 19, false);
  const char* brandNames[] = {"laORVK1", "laORVK2", "laORVK3"};
  const char* brandCaptions[] = {"Internet-", "devices", "for home"};
  int top = 244;
  int i = 0;
  for (QLabel* brand : {laORVK1, laORVK2, laORVK3}) {
    // Object names double as text keys: FormActivate looks each brand caption up by its label's
    // name.
    brand->setObjectName(brandNames[i]);
    brand->setText(brandCaptions[i++]);
    // The three brand lines are stacked 20 px apart from y 244 and stay hidden here.
    brand->move(27, top);
    brand->adjustSize();
    brand->hide();
    top += 20;
  }
  // These widgets form the title bar: presses on them drag the window or, for the two icons, act
  // as clicks.
  for (QObject* o : {static_cast<QObject*>(imTop), static_cast<QObject*>(imDog),
                     static_cast<QObject*>(laTitle), static_cast<QObject*>(laMasterName),
                     static_cast<QObject*>(imClose), static_cast<QObject*>(imHelp)})
    o->installEventFilter(this);

  tiGauge.setInterval(1000);
  // A tick that throws is shown as an error message instead of escaping the event loop.
  connect(&tiGauge, &QTimer::timeout, this, [this] { Guarded([this] { tiGaugeTimer(); }); });
  // A question whether to stop that outlasts its write holds the chain until it is answered.
  svc_.awaitStopAnswer = [this] { AwaitStopAnswer(); };
  // After a stop this polls every 100 ms until no action and no device call runs, then ends the
  // busy state and lets the way back be used.
  stopWatch_.setInterval(100);
  connect(&stopWatch_, &QTimer::timeout, this, [this] {
    if (svc_.actionsRunning > 0 || hooks_.deviceCallRunning()) return;
    stopWatch_.stop();
    SetGaugeTimerEnabled(false);
    SetBusyCursor(false);
    // The way-back button is enabled only when ApplyStop chose a target.
    if (btStopBack_ && stopWayBack_ != 0) btStopBack_->setEnabled(true);
  });

  // LoadSkin fixes the window size from the pictures, and the centring below needs that final
  // size.
  LoadSkin();

  // The start-up check: kernels before 5 are refused before any step runs.
  if (!hooks_.kernelSupported()) {
    const QString text = "[003] " + hooks_.getText("Windows2000XP");
    if (hooks_.message) hooks_.message(QString(), text);
    // The refusal is recorded in startAllowed_; the window is still built.
    startAllowed_ = false;
  }
  // Centre on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

TfmMAIN::~TfmMAIN() {
  // Only registrations that still point at this window are undone, so a newer window's are left in
  // place.
  if (svc_.view == this) {
    svc_.view = nullptr;
    svc_.writes.pending = nullptr;  // a stop of this window's
    // The hook captured this window, so it is replaced by one that does nothing.
    svc_.awaitStopAnswer = [] {};
  }
  if (svc_.pages == this) svc_.pages = nullptr;
}

void TfmMAIN::LoadSkin() {
  LoadPicture(imTop, programDir_ + "images/top.jpg");
  LoadPicture(imField, programDir_ + "images/field.jpg");
  imTop->move(0, 0);
  imField->move(0, imTop->height());
  // The window is exactly as big as the top strip stacked on the field picture.
  setFixedSize(imField->width(), imTop->height() + imField->height());
  LoadPicture(imHelp, programDir_ + "images/helpico.jpg");
  LoadPicture(imClose, programDir_ + "images/closeico.jpg");
  LoadPicture(imDog, programDir_ + "images/dogico.jpg");
  // The animated picture of the progress panel is optional.
  QPixmap animation;
  if (animation.load(programDir_ + "images/dogani.jpg")) imDogA->setPixmap(animation);
  // Help stands two icon widths from the right and close one, e.g. a 631 px strip with 20 px icons
  // puts help at 589 and close at 609; both icons are taken to be the same width.
  imHelp->move(imTop->width() - 2 * imHelp->width() - 2, 0);
  imClose->move(imTop->width() - imHelp->width() - 2, 0);
  // Icons are centred vertically in the top strip, rounded to the nearest pixel.
  const int iconTop = static_cast<int>(std::nearbyint((imTop->height() - imDog->height()) / 2.0));
  imDog->move(1, iconTop);
  imHelp->move(imHelp->x(), iconTop);
  imClose->move(imClose->x(), iconTop);
  // Raised above the field picture, which is placed after the top strip.
  for (QLabel* l : {imTop, imDog, imHelp, imClose, laTitle, laMasterName}) l->raise();
}

// Every handler that can throw runs through here, so an exception becomes an error message instead
// of leaving the event loop; an unknown exception is reported only when a message hook exists.
void TfmMAIN::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    if (hooks_.message)
      hooks_.message(QStringLiteral("Ошибка"), QString::fromStdString(e.what()));
    else
      ShowPlainMessage(this, QStringLiteral("Ошибка"), QString::fromStdString(e.what()));
  } catch (...) {
    if (hooks_.message) hooks_.message(QStringLiteral("Ошибка"), QStringLiteral("Unknown error"));
  }
}

// ---- title lines ----

QLabel* TfmMAIN::TitleLabel(TitleLine line) const {
  // Any value outside the four lines falls back to the title label.
  switch (line) {
    case TitleLine::Title:
      return laTitle;
    case TitleLine::MasterName:
      return laMasterName;
    case TitleLine::MSName:
      return laMSNAme;
    case TitleLine::StepName:
      return laStepName;
  }
  return laTitle;
}

void TfmMAIN::SetTitleLine(TitleLine line, const QString& text) {
  QLabel* label = TitleLabel(line);
  label->setText(text);
  // Only the two title-bar labels are resized to their text. E.g. a title at x 21 that becomes 140
  // px wide moves the master name to 165; shorter titles leave it at 125.
  if (line == TitleLine::Title || line == TitleLine::MasterName) {
    label->adjustSize();
    // The product name is longer than the room the title bar gives it: the master title follows it.
    laMasterName->move(std::max(125, laTitle->x() + laTitle->width() + 4), laMasterName->y());
  }
  // Painted at once, not on the next pass of the event loop.
  label->repaint();
}

QString TfmMAIN::TitleLineText(TitleLine line) const { return TitleLabel(line)->text(); }

// ---- the wizard's look for the pages' own controls ----

void TfmMAIN::StyleButton(QPushButton* button) {
  button->setFlat(false);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFont(WizardFont(16, true));
  SetTextColour(button, kTextColour);
  // A button that does nothing until its page is filled in looks so.
  QPalette palette = button->palette();
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledTextColour);
  button->setPalette(palette);
}

void TfmMAIN::StyleButtonAt(QPushButton* button, int left, int top, int width, int height) {
  StyleButton(button);
  button->setGeometry(left, top, width, height);
}

void TfmMAIN::StyleRadioButton(QWidget* control) {
  StyleWizardFont(control);
  SetBackground(control, kPageColour);
}

void TfmMAIN::StyleRadioButtonAt(QWidget* control, int left, int top, int width, int height) {
  StyleRadioButton(control);
  control->setGeometry(left, top, width, height);
}

void TfmMAIN::StyleEdit(QWidget* edit) { StyleWizardFont(edit); }

void TfmMAIN::StyleEditAt(QWidget* edit, int left, int top, int width, int height) {
  StyleEdit(edit);
  edit->setGeometry(left, top, width, height);
}

void TfmMAIN::StyleControl(QWidget* control) { StyleWizardFont(control); }

void TfmMAIN::StyleLabel(QLabel* label) {
  StyleWizardFont(label);
  // The label paints its own background, covering whatever lies under it.
  label->setAutoFillBackground(true);
}

void TfmMAIN::StyleLabelAt(QLabel* label, int left, int top, int width, int height) {
  StyleLabel(label);
  label->setGeometry(left, top, width, height);
}

// ---- navigation buttons ----

bool TfmMAIN::IsTransitionShown(const std::string& stepName, const std::string& transName,
                                bool finalMenu) {
  // Every transition other than MENU is shown, and MENU is too once the final menu is reached;
  // before that, these six steps hide it. MENU is matched in any case, step names exactly.
  if (finalMenu || QString::fromStdString(transName).toUpper() != "MENU") return true;
  for (const char* name : {"VOG2_MenuSetMAC", "VOG2_MenuSetMAC2", "VOG_MenuSetMAC",
                           "VOG_MenuSetMAC2", "VOG_SIP_CODEC1", "VOG_SIP_DIAL_MODE1"})
    if (stepName == name) return false;
  return true;
}

void TfmMAIN::HideNavButtons() {
  for (const TRVButtonRec& rec : NavButtons_) rec.Button->hide();
}

void TfmMAIN::BuildNavButtons(TStep& step) {
  HideNavButtons();
  HideStopControls();
  // A new page clears the stop made on the page before.
  userStopped_ = false;
  lastPageId_ = step.StepId;
  // The type code is bounds-checked before it indexes the step-type table.
  lastPageIsMenu_ =
      step.TypeCode < kStepTypeCount && StepTypeTable()[step.TypeCode].typeName == kMainMenuType;
  // The page's own way back, with the caption the page gives it: BACK, else MENU.
  lastPageWayBack_ = 0;
  lastPageWayBackCaption_.clear();
  // BACK, then PRIOR, then MENU, matched exactly; the first one with a non-zero target becomes the
  // page's way back, used by a later stop.
  for (const char* name : {"BACK", "PRIOR", "MENU"}) {
    const auto way = std::find_if(step.Trans.Items.begin(), step.Trans.Items.end(),
                                  [name](const TTransList& t) { return t.NameTrans == name; });
    if (way == step.Trans.Items.end() || way->TargetId == 0) continue;
    lastPageWayBack_ = way->TargetId;
    lastPageWayBackCaption_ = way->Caption;
    // A transition without a caption borrows the added stop text for "menu" or "back".
    if (lastPageWayBackCaption_.isEmpty())
      lastPageWayBackCaption_ = svc_.addedText(
          std::string_view(name) == "MENU" ? addedtexts::kStopMenu : addedtexts::kStopBack);
    break;
  }
  // The previous page's buttons return to the pool, to be reused instead of being deleted.
  for (const TRVButtonRec& rec : NavButtons_) buttonPool_.push_back(rec.Button);
  NavButtons_.clear();
  const bool finalMenu = hooks_.finalMenu();
  std::vector<std::pair<QPushButton*, NavSlot>> shown;
  for (const TTransList& t : step.Trans.Items) {
    // Only button transitions are shown; a name starting with an underscore marks one kept off the
    // page.
    if (t.TransType != kTransButton || (!t.NameTrans.empty() && t.NameTrans[0] == '_') ||
        !IsTransitionShown(step.Name, t.NameTrans, finalMenu))
      continue;
    QPushButton* button;
    if (!buttonPool_.empty()) {
      button = buttonPool_.back();
      buttonPool_.pop_back();
    } else {
      button = new QPushButton(this);
      StyleButton(button);
      // The click connection is made only when a button is created, so pooled buttons are never
      // connected twice.
      connect(button, &QPushButton::clicked, this, [this, button] { NavButtonClick(button); });
    }
    button->setText(t.Caption);
    button->setEnabled(true);
    // The transition's name becomes the button's object name.
    button->setObjectName(QString::fromStdString(t.NameTrans));
    shown.emplace_back(button, SlotOf(t.NameTrans));
    // The record keeps a pointer to the step, for its Apply when the button is clicked.
    NavButtons_.push_back({button, t, &step});
  }
  PlaceNavButtons(shown);
  for (const auto& [button, slot] : shown) {
    button->show();
    button->raise();
  }
  repaint();
}

TfmMAIN::NavSlot TfmMAIN::SlotOf(const std::string& transName) {
  // Names are compared upper-cased, so "Back" and "prior" both take the BACK slot.
  const QString name = QString::fromStdString(transName).toUpper();
  if (name == "BACK" || name == "PRIOR") return NavSlot::Back;
  if (name == "NEXT") return NavSlot::Next;
  if (name == "EXIT") return NavSlot::Exit;
  return NavSlot::Other;
}

// BACK and NEXT keep their places on every page, whatever else the page offers, so that a click
// where the user found NEXT before never lands on another button: BACK first, NEXT beside it,
// EXIT at the right end, the page's other buttons after NEXT's place. Only when those would run
// into EXIT do they take a place the page leaves free. A caption longer than the usual button
// widens its button and moves the next ones on.
void TfmMAIN::PlaceNavButtons(const std::vector<std::pair<QPushButton*, NavSlot>>& shown) {
  constexpr int kFirstLeft = 166, kTop = 437, kHeight = 24;
  const auto widthOf = [](QPushButton* button) {
    // No navigation button is narrower than 80 px; a longer caption widens its button.
    return std::max(kNavButtonWidth, button->sizeHint().width());
  };
  int backWidth = kNavButtonWidth, nextWidth = kNavButtonWidth, exitLeft = kExitButtonRight;
  bool hasBack = false, hasNext = false;
  std::vector<QPushButton*> others;
  for (const auto& [button, slot] : shown) {
    if (slot == NavSlot::Back) backWidth = widthOf(button), hasBack = true;
    if (slot == NavSlot::Next) nextWidth = widthOf(button), hasNext = true;
    if (slot == NavSlot::Exit) exitLeft = kExitButtonRight - widthOf(button);
    if (slot == NavSlot::Other) others.push_back(button);
  }
  // E.g. an 80 px BACK puts NEXT at 166+80+20 = 266, and the others start at 266+80+20 = 366.
  const int nextLeft = kFirstLeft + backWidth + kNavButtonGap;
  int othersWidth = 0;
  for (QPushButton* button : others) othersWidth += widthOf(button) + kNavButtonGap;
  int left = nextLeft + nextWidth + kNavButtonGap;
  // When the row after NEXT's place is too short for them, the others start at the first place
  // the page leaves free: BACK's on a page without BACK, else NEXT's on a page without NEXT.
  QPushButton* inBacksPlace = nullptr;
  // E.g. with EXIT at 538, two 80 px others need 366+200 = 566 > 538. On a page without BACK, the
  // first of them takes BACK's place if it is no wider than BACK; otherwise a page without NEXT
  // starts them at NEXT's place.
  if (left + othersWidth > exitLeft && !others.empty()) {
    if (!hasBack && widthOf(others.front()) <= backWidth)
      inBacksPlace = others.front();
    else if (!hasNext)
      left = nextLeft;
  }
  for (const auto& [button, slot] : shown) {
    const int width = widthOf(button);
    // The button in BACK's place does not advance left, so the remaining others still start after
    // NEXT's place.
    if (slot == NavSlot::Back || button == inBacksPlace) {
      button->setGeometry(kFirstLeft, kTop, width, kHeight);
    } else if (slot == NavSlot::Next) {
      button->setGeometry(nextLeft, kTop, width, kHeight);
    } else if (slot == NavSlot::Exit) {
      button->setGeometry(exitLeft, kTop, width, kHeight);
    } else {
      button->setGeometry(left, kTop, width, kHeight);
      left += width + kNavButtonGap;
    }
  }
}

void TfmMAIN::SetNextButtonsEnabled(bool enabled) {
  // NEXT is matched in any case, as in SlotOf.
  for (const TRVButtonRec& rec : NavButtons_)
    if (QString::fromStdString(rec.Trans.NameTrans).toUpper() == "NEXT")
      rec.Button->setEnabled(enabled);
}

void TfmMAIN::NavButtonClick(QPushButton* sender) {
  // A step started from inside a running device call would share its session.
  if (hooks_.deviceCallRunning()) return;
  Guarded([&] {
    bool proceed = true;
    // Each click restarts an existing gauge at 2.
    if (Gauge_) Gauge_->SetProgress(2);
    auto it = std::find_if(NavButtons_.begin(), NavButtons_.end(),
                           [sender](const TRVButtonRec& r) { return r.Button == sender; });
    if (it == NavButtons_.end()) return;
    const TRVButtonRec rec = *it;  // the array is rebuilt by the next page
    // EXIT on a final menu first asks with the exit summary; "Продолжить настройку", or a closed
    // box, keeps the wizard open. With an empty summary or no ask hook it exits at once.
    if (QString::fromStdString(rec.Trans.NameTrans).toUpper() == "EXIT") {
      if (rec.Step && IsFinalMenuForExit(rec.Step->Name)) {
        const QString summary = BuildExitSummary(hooks_.exitSummaryInput());
        if (!summary.isEmpty() && hooks_.ask &&
            !hooks_.ask(QStringLiteral("Завершение работы Routelyn"), summary,
                        QStringLiteral("Завершить работу"), QStringLiteral("Продолжить настройку"),
                        410, 200))
          return;
      }
      SetTitleLine(TitleLine::MasterName, QString());
      SetTitleLine(TitleLine::MSName, QStringLiteral("Завершение работы программы"));
      SetTitleLine(TitleLine::StepName, QString());
      // End and cancel are asked before close, so closeEvent finds any running action already told
      // to stop.
      svc_.requestEnd();
      svc_.requestCancel();
      close();
      return;
    }
    // Apply can clear proceed to keep the user on this page.
    if (rec.Step && rec.Step->HasApply()) rec.Step->Apply(sender, proceed);
    // The clicked transition's target step runs next.
    if (proceed && svc_.factory) svc_.factory->RunStep(rec.Trans.TargetId);
  });
}

// ---- progress panel ----

void TfmMAIN::CreatePagePanels(QWidget*& outer, QWidget*& inner) {
  // The page before goes out of sight: covered, its controls would still take the focus and
  // the clicks that reach past the new panel.
  const bool progress = &outer == &ProgressPanel;
  if (!progress && LastPagePanel_) LastPagePanel_->hide();
  outer = new QWidget(this);
  if (!progress) LastPagePanel_ = outer;
  outer->setGeometry(140, 162, 475, 261);
  SetBackground(outer, kPageColour);
  outer->show();
  outer->raise();
  inner = new QWidget(outer);
  inner->setGeometry(1, 1, outer->width() - 2, outer->height() - 2);
  SetBackground(inner, kPageColour);
  inner->show();
  inner->raise();
  inner->repaint();
  // One cover panel is shared: it moves to each new outer panel and lies over the page until
  // HideCoverPanel or the first gauge tick hides it.
  if (!CoverPanel_) {
    CoverPanel_ = new QWidget(outer);
    SetBackground(CoverPanel_, kPageColour);
  }
  CoverPanel_->setParent(outer);
  CoverPanel_->setGeometry(0, 0, outer->width(), outer->height());
  CoverPanel_->show();
  CoverPanel_->raise();
  CoverPanel_->repaint();
}

void TfmMAIN::BuildProgressPanel() {
  CreatePagePanels(ProgressPanel, ProgressInnerPanel);
  // The animated picture moves into the progress panel, which then owns it.
  imDogA->setParent(ProgressInnerPanel);
  imDogA->move(214, 26);
  imDogA->show();
  Gauge_ = new Gauge(ProgressInnerPanel);
  Gauge_->SetMaximum(100);
  Gauge_->SetProgress(2);
  // The inner panel is 259 px tall, so the gauge top is nearbyint(129.5) + 10 = 140 and the
  // percent label sits at 108.
  const int gaugeTop = static_cast<int>(std::nearbyint(ProgressInnerPanel->height() / 2.0)) + 10;
  Gauge_->setGeometry(36, gaugeTop, ProgressInnerPanel->width() - 70, 19);
  Gauge_->show();
  PercentLabel = new QLabel("1 %", ProgressInnerPanel);
  PercentLabel->setFont(WizardFont(26));
  SetTextColour(PercentLabel, kTextColour);
  // With a 473 px panel, nearbyint(236.5) rounds to 236, so the percent text starts at x 216.
  PercentLabel->move(static_cast<int>(std::nearbyint(ProgressInnerPanel->width() / 2.0)) - 20,
                     gaugeTop - 32);
  PercentLabel->resize(120, 30);
  PercentLabel->show();
  ProgressNoteLabel = new QLabel(pleaseWaitText_, ProgressInnerPanel);
  ProgressNoteLabel->setFont(WizardFont(14));
  SetTextColour(ProgressNoteLabel, kTextColour);
  // Within the panel: the note's text is one line of the wizard's font.
  const int noteTop = gaugeTop + 80;
  // The note starts at 220 and may be at most 40 px tall but gets only the 39 px left in the
  // panel.
  ProgressNoteLabel->setGeometry(176, noteTop, ProgressInnerPanel->width() - 186,
                                 std::min(40, ProgressInnerPanel->height() - noteTop));
  ProgressNoteLabel->setWordWrap(true);
  ProgressNoteLabel->hide();
  // One row and two columns, hidden until a search fills it.
  NodeGrid = new QTableWidget(1, 2, ProgressInnerPanel);
  NodeGrid->setGeometry(26, 18, ProgressInnerPanel->width() - 35,
                        ProgressInnerPanel->height() - 32);
  NodeGrid->setHorizontalHeaderLabels({QStringLiteral("Устройство/IP"), QStringLiteral("Статус")});
  NodeGrid->setColumnWidth(0, 100);
  NodeGrid->setColumnWidth(1, 280);
  NodeGrid->verticalHeader()->hide();
  NodeGrid->verticalHeader()->setDefaultSectionSize(17);
  NodeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NodeGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  NodeGrid->setFrameShape(QFrame::NoFrame);
  NodeGrid->setFont(WizardFont(16));
  SetTextColour(NodeGrid, kTextColour);
  SetBackground(NodeGrid, kPageColour);
  NodeGrid->setShowGrid(false);
  NodeGrid->setItemDelegate(new NodeGridCells(NodeGrid));
  NodeGrid->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(221,221,223); }");
  NodeGrid->hide();
}

void TfmMAIN::ShowNodeAddress(int row, const QString& ip) {
  // Rows are counted from 1; the grid grows to the row asked for, e.g. row 3 on a one-row grid
  // adds two rows and writes the address into the third.
  if (!NodeGrid || row < 1) return;
  if (NodeGrid->rowCount() < row) NodeGrid->setRowCount(row);
  NodeGrid->setItem(row - 1, 0, new QTableWidgetItem(ip));
}

void TfmMAIN::ClearNodeGrid() {
  if (!NodeGrid) return;
  // Back to one empty row, the size the panel starts with.
  NodeGrid->clearContents();
  NodeGrid->setRowCount(1);
}

void TfmMAIN::ShowProgressPanel() {
  // After the first time the panel is reused: the gauge restarts at 2 and shows "1 %", and the
  // node grid is hidden.
  if (ProgressInnerPanel) {
    Gauge_->SetProgress(2);
    PercentLabel->setText("1 %");
    ProgressPanel->show();
    ProgressPanel->raise();
    NodeGrid->hide();
  } else {
    BuildProgressPanel();
  }
  // Builds the stop controls only on the first call; later calls return at once.
  BuildStopControls();
  // An action the stopped chain still starts ends at its first check, under the stop's note.
  if (userStopped_ || closing_) {
    svc_.requestCancel();
    // A stopped chain's note and way-back button stay above the panel that was just raised.
    for (QWidget* shown : {static_cast<QWidget*>(stopNote_), static_cast<QWidget*>(btStopBack_)})
      if (shown->isVisible()) shown->raise();
  } else {
    HideStopControls();
    for (QWidget* progress : {static_cast<QWidget*>(Gauge_), static_cast<QWidget*>(PercentLabel)})
      progress->show();
    btStop_->setText(svc_.addedText(addedtexts::kStopButton));  // in the language chosen since
    btStop_->show();
    btStop_->raise();
  }
}

bool TfmMAIN::GaugeExists() const { return Gauge_ != nullptr; }
bool TfmMAIN::GaugeVisible() const {
  // Visibility is judged within this window, so a hidden or minimised main window still counts the
  // gauge as shown.
  return Gauge_ && Gauge_->isVisibleTo(const_cast<TfmMAIN*>(this));
}
// Without a gauge the maximum reads as 100.
int TfmMAIN::GaugeMax() const { return Gauge_ ? Gauge_->Maximum() : 100; }
void TfmMAIN::SetGaugeMax(int max) {
  if (Gauge_) Gauge_->SetMaximum(max);
}
void TfmMAIN::SetGaugeProgress(int progress) {
  if (Gauge_) Gauge_->SetProgress(progress);
}
void TfmMAIN::SetPercentText(const QString& text) {
  if (!PercentLabel) return;
  PercentLabel->setText(text);
  PercentLabel->repaint();
}
void TfmMAIN::SetGaugeTimerEnabled(bool enabled) {
  if (enabled)
    tiGauge.start();
  else
    tiGauge.stop();
}

void TfmMAIN::tiGaugeTimer() {
  // The first tick hides the cover, so a page panel stays covered for up to a second after the
  // timer starts.
  if (CoverPanel_) CoverPanel_->hide();
  if (!GaugeVisible()) return;
  // At least 1, so a zero maximum cannot divide by zero.
  const int max = std::max(1, Gauge_->Maximum());
  // The percent is taken before the step, e.g. 50 of 100 shows "50 %" and the gauge moves on to
  // 51; once the percent reaches 100 the gauge stops advancing.
  const int percent = static_cast<int>(std::nearbyint(Gauge_->Progress() * 100.0 / max));
  if (percent == 100) return;
  // The stop's question or note stands where the note would.
  const bool stopShown =
      (stopQuestion_ && stopQuestion_->isVisible()) || (stopNote_ && stopNote_->isVisible());
  // The please-wait note shows only while neither the stop question nor the stop note does.
  ProgressNoteLabel->setVisible(!stopShown);
  Gauge_->SetProgress(Gauge_->Progress() + 1);
  PercentLabel->setText(QString::number(percent) + " %");
}

void TfmMAIN::SetBusyCursor(bool busy) {
  if (busy) {
    setCursor(Qt::WaitCursor);
    // The inner panel sets its own cursor too.
    if (ProgressInnerPanel) ProgressInnerPanel->setCursor(Qt::WaitCursor);
  } else {
    unsetCursor();
    if (ProgressInnerPanel) ProgressInnerPanel->unsetCursor();
  }
}

void TfmMAIN::HideCoverPanel() {
  if (CoverPanel_) CoverPanel_->hide();
}

// ---- pages' panels ----

void TfmMAIN::CreateWebPanel() {
  WebPanel_ = new QWidget(this);
  SetBackground(WebPanel_, kPageColour);
  WebPanel_->setGeometry(141, 170, 473, 245);
  // Lowered under every other widget, with the field picture lowered below it so the skin stays at
  // the back.
  WebPanel_->lower();
  imField->lower();
  Browser_ = new QTextBrowser(WebPanel_);
  Browser_->setGeometry(27, 1, WebPanel_->width() - 27, WebPanel_->height() - 2);
  Browser_->setFrameShape(QFrame::NoFrame);
  Browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Browser_->setContextMenuPolicy(Qt::NoContextMenu);
  // The filter turns right clicks on the page into left clicks.
  Browser_->viewport()->installEventFilter(this);
  // Links are not followed by the browser; the anchorClicked handler decides where each one opens.
  Browser_->setOpenLinks(false);
  // Page resources named relative to the program folder are found through the search path.
  Browser_->setSearchPaths({programDir_});
  SetBackground(Browser_, kPageColour);
  Browser_->viewport()->setAutoFillBackground(true);
  connect(Browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    Guarded([&] {
      // A page's link to a local file opens in the web window; a web address opens outside the
      // wizard.
      const QUrl target = Browser_->source().resolved(url);
      if (target.isLocalFile() && QFileInfo::exists(target.toLocalFile())) {
        TfmWEB::Instance().ShowFile(target.toLocalFile(), hooks_.openUrl);
      } else if (target.scheme() == "http" || target.scheme() == "https") {
        hooks_.openUrl(target.toString());
      }
    });
  });
  // The panel starts on the program's blank page.
  ResetBrowser();
}

void TfmMAIN::CreateTextPanel() {
  TextPanel_ = new QWidget(this);
  TextPanel_->setGeometry(141, 173, 473, 237);
  SetBackground(TextPanel_, kPageColour);
  TextPanel_->lower();
  imField->lower();
  TextView_ = new QTextEdit(TextPanel_);
  TextView_->setGeometry(27, 1, TextPanel_->width() - 29, TextPanel_->height() - 2);
  TextView_->setFrameShape(QFrame::NoFrame);
  TextView_->setReadOnly(true);
  TextView_->setFont(WizardFont(16, false));
  SetTextColour(TextView_, kTextColour);
  SetBackground(TextView_, kPageColour);
  // Hidden until a text page shows it.
  TextView_->hide();
}

void TfmMAIN::ResetBrowser() {
  if (Browser_) Browser_->setSource(QUrl::fromLocalFile(programDir_ + "html/blank.htm"));
}

void TfmMAIN::SetTransitionsWindow(TfmTrans* window) { trans_ = window; }

// Without a setup there is no service mode.
bool TfmMAIN::ServiceMode() const { return svc_.setup && svc_.setup->ServiceMode; }

void TfmMAIN::ShowTransitions(TStep& step) {
  // The transitions window follows the steps only in service mode.
  if (trans_ && ServiceMode()) trans_->ShowStep(step);
}

void TfmMAIN::ShowProviderLogo(const QString& fileName) {
  ShowProviderLogoOn(*imProvider, programDir_, fileName);
}

QString TfmMAIN::FindProviderPresetFile() const { return ::FindProviderPresetFile(programDir_); }

void TfmMAIN::RegisterTemporaryFile(const QString& path) {
  // Each path is kept once; the same tmp.htm is registered by every page.
  if (std::find(temporaryFiles_.begin(), temporaryFiles_.end(), path) == temporaryFiles_.end())
    temporaryFiles_.push_back(path);
}

void TfmMAIN::RunLater(std::function<void()> work) {
  // Runs after the current event has been handled, with any exception shown through Guarded.
  QTimer::singleShot(0, this, [this, work = std::move(work)] { Guarded(work); });
}

// ---- first activation ----

void TfmMAIN::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Activation is queued so the window is on screen first; FormActivate checks the flag again,
  // since several shows may queue it.
  if (FirstActivation) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfmMAIN::FormActivate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  bool completed = false;
  Guarded([this, &completed] {
    if (splash_) splash_->show();
    // Service mode needs a non-empty code that equals the first argument after the program's path.
    const bool serviceMode = !hooks_.serviceModeCode.isEmpty() && arguments_.size() > 1 &&
                             arguments_.at(1) == hooks_.serviceModeCode;
    if (svc_.setup) svc_.setup->ServiceMode = serviceMode;
    hooks_.setServiceMode(serviceMode);
    hooks_.registerComponentServers();
    hooks_.createDeviceAccess();
    // The model list is loaded only for the service-mode transitions window.
    if (serviceMode && trans_ && XMLDevice) {
      XMLDevice->LoadModelList();
      trans_->FillModels(XMLDevice->ModelList);
    }
    CreateWebPanel();
    CreateTextPanel();
    // The language is set before any text lookups, so every text fetched below is Russian.
    hooks_.setLanguage("RUSSIAN");
    pleaseWaitText_ = hooks_.getText("aPleaseWait");
    if (!hooks_.isAdmin() && hooks_.message)
      hooks_.message(QStringLiteral("Сообщение"), "[002]" + hooks_.getText("NotAdmin"));
    // Step 401 after a clean last exit, else 347; both pages are shown without template expansion.
    if (svc_.factory) svc_.factory->RunStep(hooks_.lastExitClean() ? 401 : 347);
    for (QLabel* brand : {laORVK1, laORVK2, laORVK3}) {
      const QString text = hooks_.getText(brand->objectName());
      // An empty lookup keeps the label's built-in caption.
      if (!text.isEmpty()) brand->setText(text);
      brand->adjustSize();
    }
    raise();
    activateWindow();
    hooks_.loadProviderPreset();
    // The banner goes to the log once the first step has run.
    WriteBanner();
    hooks_.setPleaseWaitText(pleaseWaitText_);
    if (ProgressNoteLabel) ProgressNoteLabel->setText(pleaseWaitText_);
    completed = true;
  });
  // An activation that ended with an error leaves the splash up until the wizard is closed.
  if (completed && splash_) splash_->StartCloseTimer();
}

void TfmMAIN::WriteBanner() {
  svc_.writeLog("  * * * * * * * * * * * * * * * * * * * * * * * * * *");
  svc_.writeLog("*                                                      *");
  svc_.writeLog("   Routelynx Version : " + GetFileVersion().toStdString());
  svc_.writeLog("*                                                      *");
  svc_.writeLog("  * * * * * * * * * * * * * * * * * * * * * * * * * *");
}

QString TfmMAIN::GetFileVersion() { return QString::fromLatin1(kWizardFileVersion); }

QString TfmMAIN::GetDesktopFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// Lets the window paint and take input during long work that runs on the event loop's thread.
void TfmMAIN::PumpOnProgress() { QCoreApplication::processEvents(); }

// ---- shutdown ----

void TfmMAIN::CloseMainWindow() { close(); }

void TfmMAIN::imCloseClick() {
  // During a device write the close is asked first; a close that comes from a finished stop has
  // closing_ set and goes straight on.
  if (!closing_ && !ServiceMode() && DeviceWriting(svc_)) {
    AskStop(StopBy::Close);
    return;
  }
  // The closing words are said at most once for the whole run.
  SayLastWords();
  SetTitleLine(TitleLine::MasterName, TStep::VersionTitle());
  SetTitleLine(TitleLine::MSName, QStringLiteral("Завершение работы программы"));
  SetTitleLine(TitleLine::StepName,
               QStringLiteral(
                   "Если прерван процесс поиска устройства или сохранения параметров, выход может "
                   "занять несколько минут"));
  svc_.requestEnd();
  svc_.requestCancel();
  // Set before close, so closeEvent and the running action see the exit already asked.
  svc_.exitFlag = true;
  close();
}

// ---- stopping a running action ----

void TfmMAIN::BuildStopControls() {
  // Built once and then reused; callers can rely on the pointers after this call.
  if (btStop_) return;
  const auto text = [this](const AddedText& added) { return svc_.addedText(added); };
  constexpr int kRowTop = 437, kHeight = 24;
  btStop_ = new QPushButton(text(addedtexts::kStopButton), this);
  btStop_->setObjectName("btSTOP");
  StyleButton(btStop_);
  // Where EXIT stands on a page: never where a double click on NEXT would land.
  const int width = std::max(kNavButtonWidth, btStop_->sizeHint().width());
  btStop_->setGeometry(kExitButtonRight - width, kRowTop, width, kHeight);
  connect(btStop_, &QPushButton::clicked, this, [this] { Guarded([this] { StopButtonClick(); }); });
  btStop_->hide();

  // The way-back button stands in BACK's place and is given its caption and target by ApplyStop.
  btStopBack_ = new QPushButton(text(addedtexts::kStopBack), this);
  btStopBack_->setObjectName("btSTOP_BACK");
  StyleButton(btStopBack_);
  btStopBack_->setGeometry(166, kRowTop, std::max(kNavButtonWidth, btStopBack_->sizeHint().width()),
                           kHeight);
  connect(btStopBack_, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      // The way back is ignored while anything still runs or when ApplyStop chose no target.
      if (svc_.actionsRunning > 0 || hooks_.deviceCallRunning() || stopWayBack_ == 0) return;
      HideStopControls();
      userStopped_ = false;
      // The chain is released so the step the way back starts can run.
      svc_.chainStopped = false;
      if (svc_.factory) svc_.factory->RunStep(stopWayBack_);
    });
  });
  btStopBack_->hide();

  // On the progress panel, under its gauge, over its note.
  QWidget* panel = ProgressInnerPanel ? ProgressInnerPanel : this;
  const QRect area(26, 170, 420, 84);
  stopQuestion_ = new QWidget(panel);
  stopQuestion_->setObjectName("paSTOP_QUESTION");
  SetBackground(stopQuestion_, kPageColour);
  stopQuestion_->setGeometry(area);
  stopQuestionText_ = new QLabel(text(addedtexts::kStopQuestion), stopQuestion_);
  stopQuestionText_->setGeometry(0, 0, area.width(), 48);
  stopYes_ = new QPushButton(text(addedtexts::kStopYes), stopQuestion_);
  stopYes_->setObjectName("btSTOP_YES");
  stopNo_ = new QPushButton(text(addedtexts::kStopNo), stopQuestion_);
  stopNo_->setObjectName("btSTOP_NO");
  // Yes at 240 and No at 340, right-aligned in the 420 px area under the question's two lines.
  StyleButtonAt(stopYes_, area.width() - 180, 54, 80, kHeight);
  StyleButtonAt(stopNo_, area.width() - 80, 54, 80, kHeight);
  connect(stopYes_, &QPushButton::clicked, this, [this] { Guarded([this] { AnswerStop(true); }); });
  connect(stopNo_, &QPushButton::clicked, this, [this] { Guarded([this] { AnswerStop(false); }); });
  stopQuestion_->hide();

  stopNote_ = new QLabel(panel);
  stopNote_->setObjectName("laSTOP_NOTE");
  stopNote_->setGeometry(area);
  for (QLabel* label : {stopQuestionText_, stopNote_}) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(WizardFont(14));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label, kTextColour);
    SetBackground(label, kPageColour);
  }
  stopNote_->hide();
}

void TfmMAIN::HideStopControls() {
  // Clearing asking_ also releases AwaitStopAnswer's wait.
  asking_ = false;
  for (QWidget* w : {static_cast<QWidget*>(btStop_), stopQuestion_,
                     static_cast<QWidget*>(stopNote_), static_cast<QWidget*>(btStopBack_)})
    if (w) w->hide();
}

void TfmMAIN::StopButtonClick() {
  // Repeat clicks while a stop waits, or after one, are ignored.
  if (stopPending_ || userStopped_) return;
  // While the device is written the user is asked first; otherwise the stop comes at once.
  if (DeviceWriting(svc_))
    AskStop(StopBy::Cancel);
  else
    StopWhole(StopBy::Cancel);
}

void TfmMAIN::AskStop(StopBy by) {
  // A stop that waits already: a close asked meanwhile turns it into a close at the same point.
  if (stopPending_) {
    if (by == StopBy::Close) pendingBy_ = StopBy::Close;
    return;
  }
  BuildStopControls();
  // A close question still open stays a close even when the stop button is pressed.
  if (stopQuestion_->isVisible() && askedBy_ == StopBy::Close) by = StopBy::Close;
  askedBy_ = by;
  // The question's wording is chosen from the services' current state.
  stopQuestionText_->setText(svc_.addedText(::StopQuestion(svc_)));
  stopYes_->setText(svc_.addedText(addedtexts::kStopYes));
  stopNo_->setText(svc_.addedText(addedtexts::kStopNo));
  stopNote_->hide();
  asking_ = true;
  stopQuestion_->show();
  stopQuestion_->raise();
  if (ProgressNoteLabel) ProgressNoteLabel->hide();
}

void TfmMAIN::AnswerStop(bool yes) {
  asking_ = false;
  stopQuestion_->hide();
  // No just removes the question; the action carries on.
  if (yes) StopWhole(askedBy_);
}

void TfmMAIN::AwaitStopAnswer() {
  if (!asking_) return;
  svc_.writeLog(
      "The write has ended while the user is asked whether to stop: the next step "
      "waits for the answer");
  // A nested event loop, polled every 20 ms, holds the chain's caller here while the window still
  // takes the answer, and ends on an answer or an exit.
  QEventLoop answered;
  QTimer watch;
  connect(&watch, &QTimer::timeout, &answered, [&] {
    if (!asking_ || svc_.exitFlag) answered.quit();
  });
  watch.start(20);
  answered.exec();
}

void TfmMAIN::StopWhole(StopBy by) {
  // AskStop may still turn this into a close while it waits.
  pendingBy_ = by;
  stopPending_ = true;
  // The stop button stays disabled until ApplyStop.
  btStop_->setEnabled(false);
  if (DeviceWriting(svc_)) {
    ShowStopNote(svc_.addedText(::StopWaitingText(svc_)));
    svc_.writeLog("Stop asked while the device is being written: it comes once the write ends");
  }
  // Both stops keep one rule: the whole write under way goes out, then no step runs.
  StopWhenWhole(svc_, [this](DeviceLeft left) { ApplyStop(left); });
}

void TfmMAIN::ApplyStop(DeviceLeft left) {
  stopPending_ = false;
  btStop_->setEnabled(true);
  svc_.chainStopped = true;
  const ::StopNote said = ::StoppedNote(svc_, left);
  svc_.writeLog("The user stopped the action: " + said.logged);
  const QString text = said.shown;
  if (pendingBy_ == StopBy::Close) {
    closing_ = true;
    // Marked as said so the close below does not speak again: the stop's note is shown instead.
    lastWordsSaid_ = true;
    HideStopControls();
    // The action sees the stop at once; the last word and the close run from the event loop.
    svc_.requestEnd();
    svc_.requestCancel();
    svc_.exitFlag = true;
    // The text is copied into the lambda, since this function returns before it runs.
    QTimer::singleShot(0, this, [this, text] {
      Guarded([this, &text] {
        if (hooks_.message) hooks_.message(QStringLiteral("Сообщение"), text);
        // closing_ is set, so imCloseClick closes without asking again.
        imCloseClick();
      });
    });
    return;
  }
  svc_.requestCancel();
  userStopped_ = true;
  btStop_->hide();
  // The gauge stood for the work now stopped: its percent would read as a transfer cut there.
  for (QWidget* progress : {static_cast<QWidget*>(Gauge_), static_cast<QWidget*>(PercentLabel)})
    if (progress) progress->hide();
  ShowStopNote(text);
  // A reset, mode switch or transfer since the last page makes what that page said of the device
  // untrue: the way back takes that page's own way back.
  const bool changed = svc_.chain.ChangedSincePage() && lastPageWayBack_ != 0;
  stopWayBack_ = changed ? lastPageWayBack_ : lastPageId_;
  btStopBack_->setText(
      changed ? lastPageWayBackCaption_
              : svc_.addedText(lastPageIsMenu_ ? addedtexts::kStopMenu : addedtexts::kStopBack));
  btStopBack_->resize(std::max(kNavButtonWidth, btStopBack_->sizeHint().width()),
                      btStopBack_->height());
  // Disabled until stopWatch_ finds nothing running.
  btStopBack_->setEnabled(false);
  btStopBack_->show();
  btStopBack_->raise();
  stopWatch_.start();
}

void TfmMAIN::ShowStopNote(const QString& text) {
  stopNote_->setText(text);
  stopNote_->show();
  stopNote_->raise();
  if (ProgressNoteLabel) ProgressNoteLabel->hide();
}

void TfmMAIN::SayLastWords() {
  // Never in service mode, and at most once.
  if (lastWordsSaid_ || ServiceMode()) return;
  lastWordsSaid_ = true;
  // A close that stops a running action speaks as a stop; one on a page, or the scenario's own
  // exit, only where no page has told the chain's result yet.
  const bool stopping = svc_.actionsRunning > 0 && !svc_.exitFlag;
  const ChainWords said = ClosingWords(svc_.chain, svc_.addedText, stopping);
  if (said.shown.isEmpty()) return;
  svc_.writeLog("The wizard is closed: " + said.logged);
  if (hooks_.message) hooks_.message(QStringLiteral("Сообщение"), said.shown);
}

void TfmMAIN::imHelpClick() {
  // The About window is sized from this window on its first call only.
  TfmAbout& about = TfmAbout::Instance(programDir_, size());
  // Placed 137 px right and 33 px down from the main window's corner, over its page area.
  about.move(x() + 137, y() + 33);
  // The scenario names the page as a Windows path (html\about.htm).
  about.ShowPage(programDir_ + hooks_.getText("About.htm").replace('\\', '/'),
                 hooks_.getText("fmAboutTitle"));
}

void TfmMAIN::closeEvent(QCloseEvent* event) {
  // Once shutdown has run, a later close is accepted at once, including each retry from the timer
  // below.
  if (shutdownDone_) {
    event->accept();
    return;
  }
  // Closing while the device is being written asks first, and then waits for the write's end.
  if (!closing_ && !ServiceMode() && DeviceWriting(svc_)) {
    event->ignore();
    AskStop(StopBy::Close);
    return;
  }
  // Safe on every retry: it speaks only once.
  SayLastWords();
  // Whatever closes the window, a running action ends at its next wait or cancel check.
  svc_.requestCancel();
  // The shutdown rolls back and frees what the running call still uses: it runs once it returns,
  // and nothing runs after it.
  if (hooks_.deviceCallRunning()) {
    svc_.exitFlag = true;
    event->ignore();
    if (!closeQueued_) {
      closeQueued_ = true;
      auto* retry = new QTimer(this);
      connect(retry, &QTimer::timeout, this, [this, retry] {
        if (hooks_.deviceCallRunning()) return;
        retry->deleteLater();
        closeQueued_ = false;
        close();
      });
      retry->start(100);
    }
    return;
  }
  // Set first, so a close asked during the rollback below is accepted at once.
  shutdownDone_ = true;
  if (!ServiceMode()) {
    try {
      hooks_.setDeviceWebSessionTimeout();
    } catch (...) {
      // The device may be gone already; leaving must not wait on it.
    }
    svc_.exitFlag = true;
    Guarded([this] {
      // A short cancellable pause comes before the PC changes are rolled back.
      if (hooks_.cancellableSleep) hooks_.cancellableSleep(300);
      hooks_.rollbackPcChanges();
    });
    // Run in its own guard, so a rollback error does not keep the start page from opening.
    Guarded([this] { hooks_.openStartPage(); });
  }
  svc_.exitFlag = true;
  // Expanded pages can hold passwords and keys, so each registered file is deleted.
  for (const QString& path : temporaryFiles_) QFile::remove(path);
  tiGauge.stop();
  if (splash_) splash_->close();
  // The wizard ends with its main window: a window still open (the About window) must not keep
  // the process, and its lock, alive.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->close();
  event->accept();
}

bool TfmMAIN::eventFilter(QObject* watched, QEvent* event) {
  // The pages see the right mouse button as the left one.
  if (Browser_ && watched == Browser_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons reach the page unchanged.
    if (mouse->button() != Qt::RightButton) return false;
    QMouseEvent left(event->type(), mouse->position(), mouse->globalPosition(), Qt::LeftButton,
                     event->type() == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                     mouse->modifiers());
    QCoreApplication::sendEvent(watched, &left);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only left presses act on the title widgets; others pass through.
    if (mouse->button() != Qt::LeftButton) return false;
    if (watched == imClose) {
      Guarded([this] { imCloseClick(); });
      return true;
    }
    if (watched == imHelp) {
      Guarded([this] { imHelpClick(); });
      return true;
    }
    // The borderless window moves with the mouse on its title bar.
    if (windowHandle()) windowHandle()->startSystemMove();
    // Every left press on the title widgets is consumed.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
