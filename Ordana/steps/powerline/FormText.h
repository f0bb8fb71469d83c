#pragma once
// The powerline forms lay their notes out by the room each text needs in the wizard's font, and
// style their inputs as the wizard's pages do.

#include <QFontMetrics>
#include <QLabel>

#include "Ordana/shell/WizardLook.h"

#include <algorithm>

namespace powerlineforms {

// Sets the label's height to what its word-wrapped text needs at its width (at least minimum);
// the label's bottom.
inline int FitHeight(QLabel& label, int minimum = 0) {
  const QRect needed =
      QFontMetrics(label.font())
          .boundingRect(QRect(0, 0, label.width(), 10000),
                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label.text());
  label.resize(label.width(), std::max(minimum, needed.height() + 2));
  return label.y() + label.height();
}

// An edit, list or drop-down list in the wizard's font on the white of the pages' inputs: the
// form's own page colour would otherwise show through it and make it look shut.
inline void StyleInput(QWidget& input) {
  StyleWizardFont(&input);
  SetBackground(&input, Qt::white);
}

}  // namespace powerlineforms
