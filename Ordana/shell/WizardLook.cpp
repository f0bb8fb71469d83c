#include "Ordana/shell/WizardLook.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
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

namespace {

// The handle of a page's scroll bar, dark on the page's colour.
const QColor kScrollHandleColour(160, 160, 160);

// The bars of a scroll area on the page's colour: the style draws the handle lighter than the
// groove, so on a light page the groove below the handle looks like the handle and the bar seems
// to run against the text. A dark handle on a groove of the page's colour follows the text.
void MarkScrollBars(QAbstractScrollArea* area, const QColor& colour) {
  const QString groove = colour.name();
  area->verticalScrollBar()->setStyleSheet(
      QString("QScrollBar:vertical{background:%1;width:14px;margin:0;border:none;}"
              "QScrollBar::handle:vertical{background:%2;min-height:24px;margin:2px;"
              "border-radius:4px;}"
              "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;border:none;}"
              "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}")
          .arg(groove, kScrollHandleColour.name()));
  area->horizontalScrollBar()->setStyleSheet(
      QString("QScrollBar:horizontal{background:%1;height:14px;margin:0;border:none;}"
              "QScrollBar::handle:horizontal{background:%2;min-width:24px;margin:2px;"
              "border-radius:4px;}"
              "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;"
              "border:none;}"
              "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:none;}")
          .arg(groove, kScrollHandleColour.name()));
}

}  // namespace

// A scroll area's bars get a groove of the colour and a dark handle.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Base, colour);
  p.setColor(QPalette::Button, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) MarkScrollBars(area, colour);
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

void ShowPlainMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information,
                  caption.isEmpty() ? QStringLiteral("Orvek Routelynx") : caption, text,
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
