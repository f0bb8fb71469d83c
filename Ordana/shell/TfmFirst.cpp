#include "Ordana/shell/TfmFirst.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <stdexcept>

#include "Ordana/shell/WizardLook.h"

namespace {

// The splash's picture, stretched over the splash. It keeps the file's compressed bytes and
// decodes them only to paint: the painted window keeps its pixels, so a decoded picture (and a
// stretched copy, as a label with scaled contents keeps) would only add to the start's memory.
class SplashPicture : public QWidget {
 public:
  SplashPicture(const QString& path, QWidget* parent) : QWidget(parent) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) bytes_ = file.readAll();
    QBuffer buffer(&bytes_);
    QImageReader reader(&buffer);
    if (bytes_.isEmpty() || !reader.canRead() || !reader.size().isValid())
      throw std::runtime_error("Cannot load the picture " + path.toStdString());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QImage picture = QImage::fromData(bytes_);
    if (picture.isNull()) return;
    QPainter(this).drawImage(
        0, 0, picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }

 private:
  QByteArray bytes_;
};

}  // namespace

TfmFirst::TfmFirst(const QString& programDir, const QRect& mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("fmFirst");
  SetBackground(this, Qt::white);
  setFixedSize(mainWindow.isValid() ? mainWindow.size() : QSize(630, 377));
  imField = new SplashPicture(programDir + "/images/field1.jpg", this);
  imField->setGeometry(rect());
  if (mainWindow.isValid())
    move(mainWindow.topLeft());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  ti.setInterval(3000);
  ti.setSingleShot(true);
  connect(&ti, &QTimer::timeout, this, [this] { close(); });
}
