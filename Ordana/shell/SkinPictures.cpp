// Draws the wizard's skin pictures: a title bar, the window field with its side
// column, the splash, the icons of the title bar and the warning sign of the menus.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kBlue(1, 85, 156);
const QColor kLightBlue(53, 167, 232);
const QColor kPage(243, 243, 243);

bool Save(const QImage& image, const QString& folder, const char* name) {
  const QString path = folder + "/" + name + ".jpg";
  if (!image.save(path, "JPG", 92)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

void DrawMark(QPainter& p, const QRectF& r, const QColor& colour) {
  // The brand mark: a ring with a dot, as a router seen from above.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, r.width() / 8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(r.adjusted(r.width() / 8, r.height() / 8, -r.width() / 8, -r.height() / 8));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(r.center(), r.width() / 7, r.height() / 7);
}

QImage TitleBar() {
  QImage img(630, 21, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 21);
  g.setColorAt(0, QColor(40, 120, 190));
  g.setColorAt(1, kBlue);
  p.fillRect(img.rect(), g);
  return img;
}

QImage Field() {
  QImage img(630, 455, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(img.rect(), Qt::white);
  // Header band behind the title lines.
  QLinearGradient head(0, 0, 630, 0);
  head.setColorAt(0, QColor(228, 240, 250));
  head.setColorAt(1, Qt::white);
  p.fillRect(QRect(0, 0, 630, 140), head);
  p.fillRect(QRect(0, 138, 630, 2), kLightBlue);
  // Left column behind the provider logo and the brand lines.
  p.fillRect(QRect(0, 140, 138, 315), QColor(235, 243, 250));
  // Frame of the page area and the button row.
  p.setPen(QColor(221, 221, 223));
  p.drawRect(QRect(139, 140, 477, 263));
  p.fillRect(QRect(0, 405, 630, 50), QColor(236, 236, 238));
  p.fillRect(QRect(0, 405, 630, 1), QColor(210, 210, 214));
  DrawMark(p, QRectF(30, 40, 70, 70), kBlue);
  return img;
}

QImage Splash() {
  QImage img(630, 377, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 630, 377);
  g.setColorAt(0, QColor(40, 120, 190));
  g.setColorAt(1, kBlue);
  p.fillRect(img.rect(), g);
  DrawMark(p, QRectF(60, 120, 130, 130), Qt::white);
  p.setPen(Qt::white);
  QFont f("Liberation Sans");
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(220, 130, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, "Orvek Routelynx");
  f.setPixelSize(20);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(222, 195, 400, 40), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8("Мастер настройки"));
  return img;
}

QImage Icon(char kind) {
  QImage img(18, 18, QImage::Format_RGB32);
  img.fill(kBlue);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (kind == 'd') {
    DrawMark(p, QRectF(1, 1, 16, 16), Qt::white);
    return img;
  }
  p.setPen(QPen(Qt::white, 1.2));
  p.setBrush(QColor(30, 105, 175));
  p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
  p.setPen(QPen(Qt::white, 2));
  if (kind == 'x') {
    p.drawLine(QPointF(5.5, 5.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 5.5), QPointF(5.5, 12.5));
  } else {
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, "?");
  }
  return img;
}

QImage Animation() {
  QImage img(44, 69, QImage::Format_RGB32);
  img.fill(kPage);
  QPainter p(&img);
  DrawMark(p, QRectF(2, 14, 40, 40), kLightBlue);
  return img;
}

QImage Attention() {
  QImage img(18, 18, QImage::Format_RGB32);
  img.fill(kPage);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tri;
  tri.moveTo(9, 1);
  tri.lineTo(17, 16);
  tri.lineTo(1, 16);
  tri.closeSubpath();
  p.fillPath(tri, QColor(240, 180, 0));
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(9, 6), QPointF(9, 11));
  p.drawPoint(QPointF(9, 14));
  return img;
}

// The cells of the port grid: a 13 x 13 box, ticked or not, grey when it cannot be changed.
bool SaveCheckBox(const QString& folder, const char* name, bool ticked, bool disabled, bool blank) {
  QImage img(13, 13, QImage::Format_RGB32);
  img.fill(Qt::white);
  if (!blank) {
    QPainter p(&img);
    const QColor ink = disabled ? QColor(160, 160, 160) : QColor(51, 51, 51);
    if (disabled) p.fillRect(1, 1, 11, 11, QColor(225, 225, 225));
    p.setPen(ink);
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
      p.setPen(QPen(ink, 2));
      p.drawLine(3, 6, 5, 9);
      p.drawLine(5, 9, 10, 3);
    }
  }
  const QString path = folder + "/" + name + ".bmp";
  if (!img.save(path, "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  bool ok = Save(TitleBar(), folder, "top") && Save(Field(), folder, "field") &&
            Save(Splash(), folder, "field1") && Save(Icon('?'), folder, "helpico") &&
            Save(Icon('x'), folder, "closeico") && Save(Icon('d'), folder, "dogico") &&
            Save(Animation(), folder, "dogani") && Save(Attention(), folder, "Attention") &&
            SaveCheckBox(folder, "checkbox", true, false, false) &&
            SaveCheckBox(folder, "checkbox_", false, false, false) &&
            SaveCheckBox(folder, "checkbox_d", false, true, false) &&
            SaveCheckBox(folder, "white", false, false, true) &&
            SaveCheckBox(folder, "checkbox_dch", true, true, false);
  return ok ? 0 : 1;
}
