// The yardstick of the wizard's start: a Qt window and nothing else, shown as the wizard shows its
// main window. It writes "shown" on its output once the window's first show has been handled, as
// the wizard writes its banner once its first page is up.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.resize(630, 476);
  window.show();
  QTimer::singleShot(0, &window, [] {
    std::puts("shown");
    std::fflush(stdout);
  });
  return app.exec();
}
