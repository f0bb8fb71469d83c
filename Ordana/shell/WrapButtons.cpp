/*
 * Check boxes and radio buttons share one painter. Each paintEvent fills a style option and passes
 * the style's indicator element, indicator rectangle and label spacing. The painter draws the
 * indicator, then the caption wrapped in the rest of the width. A click anywhere in the control's
 * rectangle toggles it.
 */
#include "Ordana/shell/WrapButtons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The indicator where the style puts it, the caption word-wrapped beside it, vertically centred.
void PaintWrapped(QAbstractButton& button, QStyleOptionButton option,
                  QStyle::PrimitiveElement indicator, QStyle::SubElement indicatorRect,
                  QStyle::PixelMetric spacing) {
  QStylePainter painter(&button);
  const QString text = option.text;
  // The caption is drawn here rather than by the style, so the option passed to the style carries
  // no text.
  option.text.clear();
  const QRect box = button.style()->subElementRect(indicatorRect, &option, &button);
  QStyleOptionButton indicatorOption = option;
  indicatorOption.rect = box;
  painter.drawPrimitive(indicator, indicatorOption);
  // The caption starts after the indicator plus the style's spacing; an indicator ending at x=12
  // with spacing 4 gives left 17.
  const int left = box.right() + 1 + button.style()->pixelMetric(spacing, &option, &button);
  const QRect textRect(left, 0, button.width() - left, button.height());
  painter.setFont(button.font());
  painter.setPen(button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
  if (button.hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(&button);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // The focus frame hugs the wrapped text, clipped to the caption area.
    focus.rect = textRect.intersected(painter.boundingRect(textRect, flags, text));
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace

void WrapCheckBox::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintWrapped(*this, option, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
               QStyle::PM_CheckBoxLabelSpacing);
}

// The whole rectangle counts, including wrapped caption lines below the indicator.
bool WrapCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void WrapRadioButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintWrapped(*this, option, QStyle::PE_IndicatorRadioButton, QStyle::SE_RadioButtonIndicator,
               QStyle::PM_RadioButtonLabelSpacing);
}

bool WrapRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }
