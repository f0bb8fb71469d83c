#pragma once
// The two powerline forms lay their notes out by the room each text needs in the wizard's font.

#include <QFontMetrics>
#include <QLabel>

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

}  // namespace powerlineforms
