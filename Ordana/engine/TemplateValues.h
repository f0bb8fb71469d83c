#pragma once
// The values that HTML pages show for their "<%=KEY%>" placeholders, taken from
// the wizard state. Values made of outside data (device replies, names typed or
// scanned, provider texts) are HTML-escaped; the program's own fragments and the
// language texts stay markup.

#include "Ordana/engine/PcAdapters.h"
#include "Platform/win/Folders.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TSetup;

// The contact data of a SIP provider.
struct SipProviderContact {
  std::string www, email, phone1, phone2;
};

struct TemplateSources {
  // A language text of the scenario.
  std::function<QString(const std::string& key)> getText = [](const std::string&) {
    return QString();
  };
  // The keys about the found device and its model (named in one list in
  // TemplateValues.cpp), answered by the device layer; nullopt when it does not
  // know the key or is not built in, which shows "-".
  std::function<std::optional<QString>(const QString& key)> deviceValue = [](const QString&) {
    return std::optional<QString>();
  };
  // The SIP provider with this number in the SIP provider list; nullopt when there is none.
  std::function<std::optional<SipProviderContact>(int number)> sipProvider = [](int) {
    return std::optional<SipProviderContact>();
  };
  // The utility parameters of the chosen tariff; empty while no tariff is chosen.
  std::function<std::string()> runUtilParams = [] { return std::string(); };
  // The PC's network adapters, from the device layer's interface listing; throws (shown as "-")
  // while none is wired.
  std::function<std::vector<PcAdapter>()> pcAdapters = []() -> std::vector<PcAdapter> {
    throw std::runtime_error("no interface listing");
  };
  // What the running chain has done to the device so far, in the chain record's words (empty:
  // nothing).
  std::function<QString()> chainSoFar = [] { return QString(); };
  // The desktop folder of the user.
  std::function<std::string()> desktopFolder = [] {
    return platform::win::DesktopFolder().string();
  };
};

// The value of a placeholder; "-" for a key that matches nothing or whose value
// cannot be computed. The key is compared in upper case.
QString FillTemplate(const TSetup& setup, const QString& key, const TemplateSources& sources);

// The table of the PC's wired adapters with fixed addresses (NET_IFACE_PARAMS).
QString AdapterTable(const std::vector<PcAdapter>& adapters);

// The line rate of an ADSL reply such as "8128 kbps": the number before the first
// blank; 0 when there is none.
int AdslRate(const std::string& text);
