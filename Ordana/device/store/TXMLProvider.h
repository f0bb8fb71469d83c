#pragma once
// The Internet provider database (provider.xml): countries, towns, providers and tariffs with
// names per language, filtered by what the identified device can do; a chosen tariff loads its
// channels (TPVC) and port groups, its WAN parameters or its Wi-Fi uplink into the state.

#include "Ordana/device/store/ComboItems.h"
#include "Ordana/engine/TXML.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSetup;
class IMessageBox;

struct TProvA {
  int32_t Id = 0;
  QString Name;
};

class TPVC {
 public:
  std::string ID, PVC_NAME, SERVICE_NAME, MODE, ENCAPSULATION, MULTIPLEX, VPI, VCI, WAN_IP_STATIC,
      WAN_IP, WAN_MASK, WAN_ENET_ENCAP_GATE, MAX_IDLE_TIME, NAILED_UP, NAT;
  int32_t MTU = 0;
  std::string LAN_IP, LAN_MASK, LAN_DHCP, LAN_DHCP_IP_POOL_START_ADDRESS,
      LAN_DHCP_IP_POOL_CLIENT_SIZE, LAN_DHCP_DNS1, LAN_DHCP_DNS2, GROUP_ISP, GROUP_USER_PASS,
      PC_IP_STATIC, PC_IP, PC_MASK, PC_GATE, PC_DNS_STATIC, PC_DNS1, PC_DNS2, MODULATION;
  uint8_t PVC_TYPE = 0;
  bool PORT1 = false;
  bool FLAG_STATIC_ROUTE_P = false;
  std::string STATIC_ROUTE_SUBNET_IP, STATIC_ROUTE_SUBNET_BITS, PING_ADDRESS, GET_VPI_VCI;
  bool PPPoE_pass_through = false;
  bool WWW_ORVEK = false;
  bool DONOTCHECK_INTCONN = false;
  std::vector<std::string> ScriptLines;
  std::vector<std::string> ParamLines;
};

class TPort {
 public:
  uint8_t Kind = 0;  // 0 LAN, 1 Wi-Fi, 2 USB, 3 powerline
  int32_t Number = 0;
  int32_t MapIndex = 0;
};

class TGroupPVC {
 public:
  int32_t Number = 0;
  std::vector<std::string> Names;
  std::vector<TPVC*> GroupChannels;
  bool Port1 = false;
  uint8_t PvcType = 0;
  std::vector<std::unique_ptr<TPort>> Ports;
  int32_t UsbCount = 0, WifiCount = 0, LanCount = 0, PowerlineCount = 0;

  bool HasPort(uint8_t kind) const;
};

class TXMLProvider : public TXML {
 public:
  // Loads state.ProviderFile from state.ProgramDir; throws XmlFileError naming the file.
  // messageBox shows the two "cannot read" messages; without one they go to the log.
  TXMLProvider(TSetup& state, TXMLDevice& devices, IMessageBox* messageBox = nullptr);

  std::vector<TProvA> Countries, Providers, Towns, Tariffs;
  platform::xml::XmlElement CurrentTariff;
  std::vector<std::unique_ptr<TPVC>> ChannelList;
  std::vector<std::unique_ptr<TGroupPVC>> Groups;
  std::string RunUtil, RunUtilParams;
  std::vector<std::string> StaticRouters, Subnets;
  std::string VpnServer;

  // Ordered by RATE, then name; payload: the entry's id.
  std::vector<ComboItem> FillCountries();
  std::vector<ComboItem> FillTowns(const QString& country);
  std::vector<ComboItem> FillProviders(const QString& country, const QString& town);
  std::vector<ComboItem> FillTariffs(const QString& country, const QString& town,
                                     const QString& provider);
  void CountryName(int32_t id, QString& name) const;
  void TownName(int32_t id, QString& name) const;
  void ProviderName(int32_t id, QString& name) const;
  void GetProviderLogo(const QString& country, const QString& town, const QString& provider,
                       QString& logo);
  void GetTariffLogo(const QString& country, const QString& town, const QString& provider,
                     const QString& tariff, QString& logo);
  void FindTariff(const QString& country, const QString& town, const QString& provider,
                  const QString& tariff, platform::xml::XmlElement& node);
  // Each throws ConversionError naming the tariff on a missing parameter element or a bad
  // number or Boolean; what was read before it stays (the channels read before it, say).
  void LoadChannels(const platform::xml::XmlElement& tariff);
  // A tariff's walk writes its own routes only: each of the two clears those an earlier walk left
  // (a Wi-Fi tariff names none).
  void ReadWanParams(const platform::xml::XmlElement& tariff);
  void ReadWifiUplink(const platform::xml::XmlElement& tariff);
  void PutInternetChannelFirst();
  void BuildGroups(bool byChannel);
  // Entries of the channels' group lists, each counted once (an empty entry each time).
  int CountGroups() const;
  // The PVC_TYPE of the first channel whose group list holds the group's number.
  uint8_t GroupPvcType(int32_t group) const;

  // The nine LAN settings a ROUTING channel gives the state.
  static void TakeLanSettings(const TPVC& channel, TSetup& state);
  static std::vector<std::string> SplitList(const std::string& text);
  static int MaskToBits(const std::string& mask);
  static void BitsToMask(int bits, std::string& mask);

 private:
  struct Walk;
  std::vector<platform::xml::XmlElement> Named(
      const std::vector<platform::xml::XmlElement>& parents, const char* attribute,
      const QString& name, int firstChild) const;
  QString NameOf(const platform::xml::XmlElement& element, const char* attribute) const;
  bool TariffFits(const platform::xml::XmlElement& tariff, const TDevice& device,
                  bool forTariffList) const;
  bool AnyFits(const platform::xml::XmlElement& element, int depth, const TDevice& device) const;
  TDevice CurrentRecord() const;
  std::vector<ComboItem> Fill(const std::vector<platform::xml::XmlElement>& parents, int firstChild,
                              const char* attribute, std::vector<TProvA>& entries, int depth,
                              const TDevice& device, bool tariffs);
  void Message(const QString& text) const;
  // "The tariff "name"" for the errors of a tariff's load.
  std::string TariffLabel(const platform::xml::XmlElement& tariff) const;
  template <class Load>
  void LoadTariff(const platform::xml::XmlElement& tariff, Load load);
  void ReadChannels(const platform::xml::XmlElement& tariff);
  void ReadWan(const platform::xml::XmlElement& parameters);

  TSetup& state_;
  TXMLDevice& devices_;
  IMessageBox* messageBox_;
};

extern TXMLProvider* XMLProvider;
