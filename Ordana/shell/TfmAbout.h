#pragma once
// The About window: borderless, with the skin's title bar, dragged by its title.

#include <QWidget>

class QLabel;
class QTextBrowser;

class TfmAbout : public QWidget {
  Q_OBJECT
 public:
  // The first call creates the window, sized from the main window's size when one is given.
  static TfmAbout& Instance(const QString& programDir, const QSize& mainWindow = QSize());
  void ShowPage(const QString& path, const QString& title);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TfmAbout(const QString& programDir, const QSize& mainWindow);
  QLabel *imTop, *imClose, *imDog, *laTitle;
  QWidget *paWB, *paWB2;
  QTextBrowser* browser;
};
