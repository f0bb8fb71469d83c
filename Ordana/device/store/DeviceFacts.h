#pragma once
// What the engine learns about the current device, answered from TDev and the model database.

#include "Ordana/engine/TSetup.h"

class TXMLDevice;

class DeviceFacts : public IDeviceFacts {
 public:
  explicit DeviceFacts(TXMLDevice& database) : database_(database) {}
  std::string Password(const TDev& device) const override;
  std::string ModelName(const TDev& device) const override;
  std::string RecordModelName(const TDev& device) const override;
  std::string OfficialName(const TDev& device) const override;

 private:
  TXMLDevice& database_;
};
