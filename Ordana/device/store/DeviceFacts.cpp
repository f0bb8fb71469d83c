/*
 * Answers the engine's device questions from the found device's fields and, for the official name,
 * from the model database.
 */
#include "Ordana/device/store/DeviceFacts.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"

std::string DeviceFacts::Password(const TDev& device) const { return device.Password; }

std::string DeviceFacts::ModelName(const TDev& device) const { return device.Model; }

std::string DeviceFacts::RecordModelName(const TDev& device) const {
  return device.Device.ModelName;
}

// Matches the record's model name, or the found model name when the record has none; the first
// match wins, and the result is empty if none matches.
std::string DeviceFacts::OfficialName(const TDev& device) const {
  for (const auto& model : database_.Models())
    if (model.Name == device.Device.ModelName ||
        (device.Device.ModelName.empty() && model.Name == device.Model))
      return model.Record.OfficialName;
  return {};
}
