#pragma once
// The second step type of the password check: the same rule as TSA_CheckIdentedDevice.

#include "Ordana/steps/search/TSA_CheckIdentedDevice.h"

class TSA_CheckIdentedDevice2 : public TSA_CheckIdentedDevice {
 public:
  using TSA_CheckIdentedDevice::TSA_CheckIdentedDevice;
};
