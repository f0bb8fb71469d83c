#pragma once
// A progress bar without border or text: a bar in the fore colour over the back colour.

#include <QColor>
#include <QWidget>

class Gauge : public QWidget {
  Q_OBJECT
 public:
  explicit Gauge(QWidget* parent = nullptr);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  int Progress() const { return progress_; }
  void SetMaximum(int max);
  void SetProgress(int progress);
  void SetColours(const QColor& fore, const QColor& back);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int min_ = 0, max_ = 100, progress_ = 0;
  QColor fore_{4, 179, 244}, back_{217, 228, 237};
};
