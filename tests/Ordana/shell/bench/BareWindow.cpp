// The yardstick of the wizard's start: a Qt window and nothing else, shown as the wizard shows its
// main window. It writes "shown" on its output once the window's first show has been handled, as
// the wizard writes its banner once its first page is up. With the argument "text" the window
// also draws one line of text, so the text rendering the wizard needs (fonts, shaping) is counted
// on both sides.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.resize(630, 476);
  const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
  if (withText) {
    auto* line = new QLabel(QStringLiteral("Мастер настройки Routelynx"), &window);
    line->move(20, 20);
  }
  window.show();
  QTimer::singleShot(0, &window, [&window, withText] {
    if (withText) window.repaint();  // the glyphs drawn, not only measured
    std::puts("shown");
    std::fflush(stdout);
  });
  return app.exec();
}
