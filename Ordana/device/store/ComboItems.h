#pragma once
// What the stores offer for a choice list, in order, and the one place that puts such a list
// into a combo box.

#include <QString>
#include <QVariant>

#include <vector>

class QComboBox;

struct ComboItem {
  QString Text;
  QVariant Payload;
};

void FillComboBox(QComboBox& combo, const std::vector<ComboItem>& items);
