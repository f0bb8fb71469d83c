#include "Ordana/shell/WizardLook.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <stdexcept>

QFont WizardFont(int cellHeight, bool bold, const QString& family) {
  QFont font(family);
  // A cell height includes the internal leading; Arial's em is 2048 of its 2288 units.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight * 2048.0 / 2288.0))));
  font.setBold(bold);
  return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Base, colour);
  p.setColor(QPalette::Button, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::ButtonText, colour);
  widget->setPalette(p);
}

void StyleWizardFont(QWidget* widget) {
  widget->setFont(WizardFont(16));
  SetTextColour(widget, kTextColour);
}

void LoadPicture(QLabel* label, const QString& path, bool resizeToPicture) {
  QPixmap pixmap;
  if (!pixmap.load(path)) throw std::runtime_error("Cannot load the picture " + path.toStdString());
  label->setPixmap(pixmap);
  if (resizeToPicture) label->resize(pixmap.size());
}
