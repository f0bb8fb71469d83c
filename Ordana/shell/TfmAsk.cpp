#include "Ordana/shell/TfmAsk.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "Ordana/shell/WizardLook.h"

namespace {

std::function<std::optional<QString>()>& DeviceNameSource() {
  static std::function<std::optional<QString>()> source = [] { return std::optional<QString>(); };
  return source;
}

}  // namespace

void TfmAsk::SetDeviceNameSource(std::function<std::optional<QString>()> source) {
  DeviceNameSource() = std::move(source);
}

TfmAsk& TfmAsk::Instance() {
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
  laMes->move(21, 16);
  Panel1 = new QWidget(Panel4);
  sbOK = new QPushButton(Panel1);
  sbCancel = new QPushButton(Panel1);
  for (QPushButton* b : {sbOK, sbCancel}) {
    b->setFont(WizardFont(16, true));
    SetTextColour(b, kTextColour);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    b->resize(150, 24);
  }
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
  resize(width, height);
  Panel3->setGeometry(0, 0, width, height);
  Shape1->setGeometry(1, 1, width - 2, 21);
  Panel4->setGeometry(1, 22, width - 2, height - 22);
  Panel1->setGeometry(0, Panel4->height() - 36, Panel4->width(), 36);
  return Execute(caption, message, okCaption, cancelCaption);
}

bool TfmAsk::Execute(const QString&, const QString& message, const QString& okCaption,
                     const QString& cancelCaption) {
  Answer = false;
  // The title names the device being set up; the caption argument is not shown.
  const std::optional<QString> device = DeviceNameSource()();
  laCaption->setText(device ? QStringLiteral("Orvek Routelynx - Настройка ") + *device
                            : QStringLiteral("Orvek Routelynx"));
  laCaption->adjustSize();
  laMes->setText(message);
  laMes->resize(width() - 2 * laMes->x(), height() - laMes->y() - 40 - 22);
  sbOK->setText(okCaption);
  sbOK->setVisible(!okCaption.isEmpty());
  sbCancel->setText(cancelCaption);
  sbCancel->setVisible(!cancelCaption.isEmpty());
  exec();
  return Answer;
}

void TfmAsk::PlaceButtons() {
  const int left = (width() - sbOK->width() - sbCancel->width()) / 3;
  sbOK->move(left, 6);
  sbCancel->move(2 * left + sbOK->width(), 6);
}

void TfmAsk::showEvent(QShowEvent* event) {
  PlaceButtons();
  QDialog::showEvent(event);
}

bool TfmAsk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (windowHandle()) windowHandle()->startSystemMove();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
