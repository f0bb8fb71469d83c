#pragma once
// The network list of TS_WAN_WLAN_List that also offers a box for a new network of the device's
// own, ticked and locked when the survey found nothing.

#include "Ordana/steps/wifi/TS_WAN_WLAN_List.h"

class TS_WAN_WLAN_List_New : public TS_WAN_WLAN_List {
 public:
  using TS_WAN_WLAN_List::TS_WAN_WLAN_List;

 protected:
  bool OffersNewNetwork() const override { return true; }
};
