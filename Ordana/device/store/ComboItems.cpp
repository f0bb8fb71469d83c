/*
 * Refills a combo box from a store's item list, keeping the items' order.
 */
#include "Ordana/device/store/ComboItems.h"

#include <QComboBox>

void FillComboBox(QComboBox& combo, const std::vector<ComboItem>& items) {
  combo.clear();
  for (const auto& item : items) combo.addItem(item.Text, item.Payload);
}
