/*
 * Gives the label click, enter and leave signals, and makes the shape a plain filled rectangle
 * that repaints when its colour changes.
 */
#include "Ordana/shell/MenuWidgets.h"

#include <QMouseEvent>
#include <QPainter>

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Fires only for a left release inside the label, so dragging off before release cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked();
}

void ClickLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit Entered();
}

void ClickLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit Left();
}

void Shape::SetColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
}
