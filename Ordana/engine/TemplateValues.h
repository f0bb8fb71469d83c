#pragma once
// The values that HTML pages show for their "<%=KEY%>" placeholders, taken from
// the wizard state. Values made of outside data (device replies, names typed or
// scanned, provider texts) are HTML-escaped; the program's own fragments and the
// language texts stay markup.

#include <QString>
#include <functional>
#include <optional>
#include <string>

class TSetup;

struct TemplateSources {
  // A language text of the scenario.
  std::function<QString(const std::string& key)> getText = [](const std::string&) { return QString(); };
  // Keys about the found device, its model and the PC's adapters, answered by
  // the device layer; nullopt when it does not know the key (or is not built in).
  std::function<std::optional<QString>(const QString& key)> deviceValue = [](const QString&) {
    return std::optional<QString>();
  };
};

// The value of a placeholder; "-" for a key that matches nothing or whose value
// cannot be computed. The key is compared in upper case.
QString FillTemplate(const TSetup& setup, const QString& key, const TemplateSources& sources);

// The line rate of an ADSL reply such as "8128 kbps": the number before the first
// blank; 0 when there is none.
int AdslRate(const std::string& text);
