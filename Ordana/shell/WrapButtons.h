#pragma once
// Check boxes and radio buttons whose caption wraps onto further lines within the
// control's width, as the pages' captions expect; Qt's own ones keep to one line.

#include <QCheckBox>
#include <QRadioButton>

class WrapCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

class WrapRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};
