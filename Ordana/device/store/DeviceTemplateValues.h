#pragma once
// The page keys about the current device and its model record, as page markup: every text in
// them (the device's answers, the model database's names and versions) is HTML-escaped, so what a
// device sends shows as the characters it sent and never as a tag or link.

#include <QString>

#include <optional>

class TSetup;
class TXMLDevice;

// nullopt (shown as "-") when there is no current device or the key gives nothing.
std::optional<QString> DeviceTemplateValue(TSetup& state, TXMLDevice& database, const QString& key);
