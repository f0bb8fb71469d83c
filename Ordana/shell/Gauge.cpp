/*
 * Draws a borderless bar whose filled width follows the progress between the minimum and the
 * maximum. Each setter keeps the progress inside that range and asks for a repaint.
 */
#include "Ordana/shell/Gauge.h"

#include <QPainter>
#include <algorithm>

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::SetMaximum(int max) {
  max_ = std::max(max, min_);
  // A lower maximum pulls the progress down with it, so the percentage never passes 100.
  progress_ = std::min(progress_, max_);
  update();
}

void Gauge::SetProgress(int progress) {
  progress_ = std::clamp(progress, min_, max_);
  update();
}

void Gauge::SetColours(const QColor& fore, const QColor& back) {
  fore_ = fore;
  back_ = back;
  update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  // The span is at least 1, so when max equals min the fill is empty instead of dividing by zero.
  const int span = std::max(1, max_ - min_);
  const int done = std::clamp(progress_ - min_, 0, span);
  // Example: width 200, range 0 to 100, progress 25 fills 200 * 25 / 100 = 50 pixels.
  p.fillRect(QRect(0, 0, width() * done / span, height()), fore_);
}
