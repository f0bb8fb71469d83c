#pragma once
// The clickable text line and the flat rectangle of the menu and language pages.

#include <QColor>
#include <QLabel>
#include <QWidget>

class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void Clicked();
  void Entered();
  void Left();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// A filled rectangle without outline.
class Shape : public QWidget {
 public:
  explicit Shape(QWidget* parent, const QColor& colour) : QWidget(parent), colour_(colour) {}
  void SetColour(const QColor& colour);
  const QColor& Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};
