#pragma once
// The SIP provider list of the VoIP steps (providersip.xml, a fixed name in the program folder).

#include "Ordana/device/store/ComboItems.h"
#include "Ordana/engine/TXML.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TProviderSIP {
 public:
  int32_t ID_SIP = 0;
  int32_t ID_SIP_PARENT = -1;
  std::string NAME_PROVIDER;
  std::string SERVER;
  int32_t PORT = 0;
  std::string SERVER_PROXY;
  int32_t PORT_PROXY = 0;
  std::string SERVER_STUN;
  int32_t PORT_STUN = 0;
  std::string DEFAULT_DOMAIN;
  std::string SIP_WWW;
  std::string SIP_EMAIL;
  std::string SIP_PHONE_1, SIP_PHONE_2;
  std::string SIP_LOGO;
  int32_t NUM_PP = 0;
  std::string GET_REG_DATA_REF;
  bool BETAMAX = false;
  std::string DIAL_RULES_P8, DIAL_RULES_P;
};

class TXMLProviderSIP : public TXML {
 public:
  // The retail chain's SIP offer, listed only for an "R-5300 TMV" device.
  static const char* const kRetailChainProvider;

  // Loads programDir + "providersip.xml"; throws XmlFileError naming the file.
  explicit TXMLProviderSIP(const std::string& programDir);

  // Throws ConversionError on a bad number; the providers read before it stay.
  void Load();
  // Each falls back to the first provider, and gives none for an empty list.
  const TProviderSIP* GetByNumber(int32_t number) const;
  const TProviderSIP* GetById(int32_t id) const;
  const TProviderSIP* GetByName(const std::string& name) const;
  // The index of the first combo text naming a provider with that number; -1 when none.
  int FindInCombo(const std::vector<QString>& comboTexts, int32_t number) const;
  // Payload: the provider's index in Providers.
  std::vector<ComboItem> FillCombo(int32_t parent, const std::string& deviceModel) const;

  std::vector<std::unique_ptr<TProviderSIP>> Providers;

 private:
  const TProviderSIP* Fallback(const char* what) const;
};

extern TXMLProviderSIP* XMLProviderSIP;
