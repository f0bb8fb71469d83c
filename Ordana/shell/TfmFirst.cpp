#include "Ordana/shell/TfmFirst.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "Ordana/shell/WizardLook.h"

TfmFirst::TfmFirst(const QString& programDir, const QRect& mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("fmFirst");
  SetBackground(this, Qt::white);
  setFixedSize(mainWindow.isValid() ? mainWindow.size() : QSize(630, 377));
  imField = new QLabel(this);
  imField->setGeometry(rect());
  LoadPictureScaled(imField, programDir + "/images/field1.jpg");
  if (mainWindow.isValid())
    move(mainWindow.topLeft());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  ti.setInterval(3000);
  ti.setSingleShot(true);
  connect(&ti, &QTimer::timeout, this, [this] { close(); });
}
