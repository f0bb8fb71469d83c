#pragma once
// The About window: borderless, with the skin's title bar, dragged by its title.

#include <QWidget>

class QLabel;
class QTextBrowser;

class TfmAbout : public QWidget {
  Q_OBJECT
 public:
  static TfmAbout& Instance(const QString& programDir);
  void ShowPage(const QString& path, const QString& title);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TfmAbout(const QString& programDir);
  QLabel *imTop, *imClose, *imDog, *laTitle;
  QWidget *paWB, *paWB2;
  QTextBrowser* browser;
};
