#pragma once
// The page keys about the current device and its model record.

#include <QString>

#include <optional>

class TSetup;
class TXMLDevice;

// nullopt (shown as "-") when there is no current device or the key gives nothing.
std::optional<QString> DeviceTemplateValue(TSetup& state, TXMLDevice& database, const QString& key);
