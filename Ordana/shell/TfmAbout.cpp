/*
 * A borderless About window built once and kept for the rest of the run. The constructor lays the
 * skin's title strip, its dog and close icons and a title over two nested page-coloured panels
 * holding a text browser. ShowPage sets the title, loads a local page and brings the window up. An
 * event filter on the title widgets closes the window on a left press of the close icon and starts
 * a system move on any other.
 */
#include "Ordana/shell/TfmAbout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QWindow>

#include "Ordana/shell/WizardLook.h"

TfmAbout& TfmAbout::Instance(const QString& programDir, const QSize& mainWindow) {
  // Built on the first call only, so later arguments, the size included, are ignored.
  static TfmAbout* form = new TfmAbout(programDir, mainWindow);  // lives until the program ends
  return *form;
}

TfmAbout::TfmAbout(const QString& programDir, const QSize& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("fmAbout");
  SetBackground(this, QColor(190, 190, 190));
  // Smaller than the main window, over whose page area it opens.
  if (mainWindow.isValid())
    resize(mainWindow.width() - 150, mainWindow.height() - 45);
  else
    resize(481, 372);
  imTop = new QLabel(this);
  imClose = new QLabel(this);
  imDog = new QLabel(this);
  LoadPicture(imTop, programDir + "/images/top.jpg");
  LoadPicture(imClose, programDir + "/images/closeico.jpg");
  LoadPicture(imDog, programDir + "/images/dogico.jpg");
  // The title strip spans the window's width and keeps its picture's height, stretched to fit.
  imTop->setGeometry(0, 0, width(), imTop->height());
  imTop->setScaledContents(true);
  // The dog icon is centred vertically in the title strip, and the close icon sits at the right
  // edge at the same height.
  imDog->move(1, (imTop->height() - imDog->height()) / 2);
  imClose->move(width() - imClose->width() - 2, imDog->y());
  imClose->setCursor(Qt::PointingHandCursor);
  laTitle = new QLabel(this);
  laTitle->setFont(WizardFont(15, true));
  SetTextColour(laTitle, Qt::white);
  laTitle->move(21, 4);
  paWB = new QWidget(this);
  // The page area fills the window under the title strip with a 1 px border, and the browser sits
  // 10 px inside it.
  paWB->setGeometry(1, imTop->height() + 1, width() - 2, height() - imTop->height() - 2);
  SetBackground(paWB, kPageColour);
  paWB2 = new QWidget(paWB);
  paWB2->setGeometry(10, 10, paWB->width() - 20, paWB->height() - 20);
  SetBackground(paWB2, kPageColour);
  browser = new QTextBrowser(paWB2);
  browser->setGeometry(paWB2->rect());
  browser->setFrameShape(QFrame::NoFrame);
  browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetBackground(browser, kPageColour);
  // Raised so the title widgets stay above the page panels; the filter makes them react to the
  // mouse.
  for (QLabel* l : {imTop, imDog, laTitle, imClose}) {
    l->raise();
    l->installEventFilter(this);
  }
}

void TfmAbout::ShowPage(const QString& path, const QString& title) {
  laTitle->setText(title);
  laTitle->adjustSize();
  browser->setSource(QUrl::fromLocalFile(path));
  show();
  raise();
}

bool TfmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == imClose)
      close();
    else if (windowHandle())
      windowHandle()->startSystemMove();
    // The left press is consumed so it does not reach the label as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
