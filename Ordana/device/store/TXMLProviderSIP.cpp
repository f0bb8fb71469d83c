/*
 * Loads the SIP provider records of providersip.xml and answers lookups over them. The constructor
 * only opens the document, so Load must run before any lookup; until then Providers is empty and
 * every lookup gives nullptr. Load turns each child of the root into one TProviderSIP.
 * GetByNumber, GetById and GetByName scan Providers in order and fall back to the first entry.
 * FindInCombo matches a provider number against combo texts, and FillCombo lists one parent's
 * providers, each with its index in Providers as payload.
 */
#include "Ordana/device/store/TXMLProviderSIP.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/engine/TextCase.h"

using namespace devicetext;

TXMLProviderSIP* XMLProviderSIP = nullptr;

const char* const TXMLProviderSIP::kRetailChainProvider = "Евросеть";

TXMLProviderSIP::TXMLProviderSIP(const std::string& programDir) {
  Document = platform::xml::XmlDocument::LoadFile(programDir + "providersip.xml");
}

void TXMLProviderSIP::Load() {
  // Cleared first, so a second Load replaces the list instead of appending to it.
  Providers.clear();
  // Numeric fields must be present and parse as integers, and the attribute name travels with any
  // error; text fields read as empty when absent.
  const auto integer = [](const platform::xml::XmlElement& e, const char* name) {
    return ParseInt(RequiredAttribute(e, name), name);
  };
  for (const auto& e : Document.Root().Children()) {
    auto p = std::make_unique<TProviderSIP>();
    p->ID_SIP = integer(e, "ID_SIP");
    p->ID_SIP_PARENT = integer(e, "ID_SIP_PARENT");
    p->NAME_PROVIDER = AttributeOrEmpty(e, "NAME_PROVIDER");
    p->SERVER = AttributeOrEmpty(e, "SERVER");
    p->PORT = integer(e, "PORT");
    p->SERVER_PROXY = AttributeOrEmpty(e, "SERVER_PROXY");
    p->PORT_PROXY = integer(e, "PORT_PROXY");
    p->SERVER_STUN = AttributeOrEmpty(e, "SERVER_STUN");
    p->PORT_STUN = integer(e, "PORT_STUN");
    p->DEFAULT_DOMAIN = AttributeOrEmpty(e, "DEFAULT_DOMAIN");
    p->SIP_WWW = AttributeOrEmpty(e, "SIP_WWW");
    p->SIP_EMAIL = AttributeOrEmpty(e, "SIP_EMAIL");
    p->SIP_PHONE_1 = AttributeOrEmpty(e, "SIP_PHONE_1");
    p->SIP_PHONE_2 = AttributeOrEmpty(e, "SIP_PHONE_2");
    p->SIP_LOGO = AttributeOrEmpty(e, "SIP_LOGO");
    p->NUM_PP = integer(e, "NUM_PP");
    p->GET_REG_DATA_REF = AttributeOrEmpty(e, "GET_REG_DATA_REF");
    // BETAMAX is required like the numbers and is parsed as a Boolean.
    p->BETAMAX = ParseBool(RequiredAttribute(e, "BETAMAX"), "BETAMAX");
    p->DIAL_RULES_P8 = AttributeOrEmpty(e, "DIAL_RULES_P8");
    p->DIAL_RULES_P = AttributeOrEmpty(e, "DIAL_RULES_P");
    Providers.push_back(std::move(p));
  }
}

const TProviderSIP* TXMLProviderSIP::Fallback(const char* what) const {
  // An empty list gives nullptr and writes no log line.
  if (Providers.empty()) return nullptr;
  // The first provider stands in, as the steps expect; a log line shows it happened.
  WriteLogLine(QString("SIP provider ") + what + " not found; the first one is used");
  return Providers.front().get();
}

const TProviderSIP* TXMLProviderSIP::GetByNumber(int32_t number) const {
  // The first match in file order wins when several providers share a number.
  for (const auto& p : Providers)
    if (p->NUM_PP == number) return p.get();
  // The temporary string lives until the end of the full expression, so c_str stays valid for the
  // whole Fallback call, log line included.
  return Fallback(("number " + std::to_string(number)).c_str());
}

const TProviderSIP* TXMLProviderSIP::GetById(int32_t id) const {
  for (const auto& p : Providers)
    if (p->ID_SIP == id) return p.get();
  return Fallback(("id " + std::to_string(id)).c_str());
}

const TProviderSIP* TXMLProviderSIP::GetByName(const std::string& name) const {
  for (const auto& p : Providers)
    if (p->NAME_PROVIDER == name) return p.get();
  return Fallback(("\"" + name + "\"").c_str());
}

int TXMLProviderSIP::FindInCombo(const std::vector<QString>& comboTexts, int32_t number) const {
  // Every provider with that number is tried in order, and for each one every combo text. Example:
  // number 3 held by "abc", with texts {"x", "ABC"}, gives 1.
  for (const auto& p : Providers) {
    if (p->NUM_PP != number) continue;
    const std::string name = AsciiUpper(p->NAME_PROVIDER);
    for (std::size_t i = 0; i < comboTexts.size(); ++i)
      if (AsciiUpper(comboTexts[i].toStdString()) == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<ComboItem> TXMLProviderSIP::FillCombo(int32_t parent,
                                                  const std::string& deviceModel) const {
  // The payload index refers to the current Providers, so a later Load invalidates it.
  std::vector<ComboItem> items;
  for (std::size_t i = 0; i < Providers.size(); ++i) {
    const auto& p = *Providers[i];
    if (p.ID_SIP_PARENT != parent) continue;
    // The retail chain's entry is dropped for every device model other than exactly "R-5300 TMV".
    if (p.NAME_PROVIDER == kRetailChainProvider && deviceModel != "R-5300 TMV") continue;
    items.push_back({QString::fromStdString(p.NAME_PROVIDER), static_cast<int>(i)});
  }
  return items;
}
