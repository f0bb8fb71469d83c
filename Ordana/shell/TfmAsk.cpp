/*
 * A modal, frameless message box built once and reused for every question. Ask sizes the dialog so
 * the message fits and then calls Execute. Execute titles the box from the device-name source,
 * fills in the message and the button captions, hides any button whose caption is empty, runs the
 * dialog and returns which button closed it. showEvent spreads the buttons evenly each time the
 * box appears, and a left press on the title bar drags the window.
 */
#include "Ordana/shell/TfmAsk.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "Ordana/shell/WizardLook.h"

namespace {

// A function-local static shared by all calls; until SetDeviceNameSource replaces it, it reports
// no device.
std::function<std::optional<QString>()>& DeviceNameSource() {
  static std::function<std::optional<QString>()> source = [] { return std::optional<QString>(); };
  return source;
}

// The title bar's height, the message's room at its sides and above it, and the band of the
// buttons with their top inside it.
constexpr int kTitleHeight = 22;
// The message starts 21 px from the left and 16 px from the top; buttons sit 6 px into a 36 px
// band at the bottom.
constexpr int kMessageLeft = 21;
constexpr int kMessageTop = 16;
constexpr int kButtonBand = 36;
constexpr int kButtonTop = 6;

}  // namespace

void TfmAsk::SetDeviceNameSource(std::function<std::optional<QString>()> source) {
  DeviceNameSource() = std::move(source);
}

TfmAsk& TfmAsk::Instance() {
  // Created on first use and never destroyed.
  static TfmAsk* form = new TfmAsk();  // lives until the program ends
  return *form;
}

TfmAsk::TfmAsk() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("fmAsk");
  setModal(true);
  resize(487, 160);
  SetBackground(this, kPageColour);
  Panel3 = new QWidget(this);
  SetBackground(Panel3, QColor(190, 190, 190));
  Shape1 = new QWidget(Panel3);
  SetBackground(Shape1, QColor(190, 190, 190));
  Image1 = new QLabel(Shape1);
  laCaption = new QLabel(Shape1);
  laCaption->setTextFormat(Qt::PlainText);
  laCaption->setFont(WizardFont(16, true));
  SetTextColour(laCaption, Qt::white);
  laCaption->move(21, 3);
  Panel4 = new QWidget(Panel3);
  SetBackground(Panel4, kPageColour);
  laMes = new QLabel(Panel4);
  laMes->setTextFormat(Qt::PlainText);  // messages can quote device names and network names
  laMes->setWordWrap(true);
  laMes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StyleWizardFont(laMes);
  laMes->move(kMessageLeft, kMessageTop);
  Panel1 = new QWidget(Panel4);
  sbOK = new QPushButton(Panel1);
  sbCancel = new QPushButton(Panel1);
  for (QPushButton* b : {sbOK, sbCancel}) {
    b->setFont(WizardFont(16, true));
    SetTextColour(b, kTextColour);
    b->setCursor(Qt::PointingHandCursor);
    // Neither button becomes the dialog's default, so Enter does not answer the question for the
    // user.
    b->setAutoDefault(false);
    b->resize(150, 24);
  }
  // Answer is set before the dialog closes; closing by any other means keeps the false that
  // Execute stores first.
  connect(sbOK, &QPushButton::clicked, this, [this] {
    Answer = true;
    accept();
  });
  connect(sbCancel, &QPushButton::clicked, this, [this] {
    Answer = false;
    reject();
  });
  for (QWidget* w : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(Image1),
                     static_cast<QWidget*>(laCaption)})
    w->installEventFilter(this);
}

bool TfmAsk::Ask(const QString& caption, const QString& message, const QString& okCaption,
                 const QString& cancelCaption, int width, int height) {
  // The message keeps the room below it that it has above it: a message longer than the box
  // makes the box taller.
  laMes->setText(message);
  // Example: width 410 gives a text width of 368. A 60 px message needs 22+16+60+16−6+36 = 144, so
  // a requested 200 stands; a 150 px message needs 234, which replaces it.
  const int textWidth = width - 2 * kMessageLeft;
  const int textHeight = laMes->heightForWidth(textWidth);
  height = std::max(
      height, kTitleHeight + kMessageTop + textHeight + kMessageTop - kButtonTop + kButtonBand);
  resize(width, height);
  Panel3->setGeometry(0, 0, width, height);
  Shape1->setGeometry(1, 1, width - 2, kTitleHeight - 1);
  Panel4->setGeometry(1, kTitleHeight, width - 2, height - kTitleHeight);
  // The button band is pinned to the bottom of the page panel.
  Panel1->setGeometry(0, Panel4->height() - kButtonBand, Panel4->width(), kButtonBand);
  // The message takes the room down to the buttons' top less 16 px; e.g. height 200 puts the band
  // at 142 and makes the message 116 px tall.
  laMes->setGeometry(kMessageLeft, kMessageTop, textWidth,
                     Panel1->y() + kButtonTop - 2 * kMessageTop);
  return Execute(caption, message, okCaption, cancelCaption);
}

bool TfmAsk::Execute(const QString&, const QString& message, const QString& okCaption,
                     const QString& cancelCaption) {
  // Reset first, so an answer from an earlier question cannot carry over.
  Answer = false;
  // The title names the device being set up; the caption argument is not shown.
  const std::optional<QString> device = DeviceNameSource()();
  laCaption->setText(device ? QStringLiteral("Orvek Routelynx - Настройка ") + *device
                            : QStringLiteral("Orvek Routelynx"));
  laCaption->adjustSize();
  laMes->setText(message);
  sbOK->setText(okCaption);
  // A hidden button keeps its place; PlaceButtons still spreads both.
  sbOK->setVisible(!okCaption.isEmpty());
  sbCancel->setText(cancelCaption);
  sbCancel->setVisible(!cancelCaption.isEmpty());
  // exec blocks in its own event loop until one of the buttons, or anything else, closes the
  // dialog.
  exec();
  return Answer;
}

void TfmAsk::PlaceButtons() {
  // Three equal gaps around the two buttons, e.g. 487 px with two 150 px buttons gives 62: OK at
  // 62, Cancel at 274.
  const int left = (width() - sbOK->width() - sbCancel->width()) / 3;
  sbOK->move(left, kButtonTop);
  sbCancel->move(2 * left + sbOK->width(), kButtonTop);
}

void TfmAsk::showEvent(QShowEvent* event) {
  // Placed on every show, after Ask has resized the dialog.
  PlaceButtons();
  QDialog::showEvent(event);
}

bool TfmAsk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (windowHandle()) windowHandle()->startSystemMove();
    // The press is consumed, so the title widgets themselves never see it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
