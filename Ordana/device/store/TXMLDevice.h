#pragma once
// The device model database (device.xml): models with their capabilities and names per language,
// and per firmware a table of console command texts in sections. The file is read and checked
// whole at construction and held as tables, so a damaged file fails the start instead of a later
// step, and look-ups cost microseconds; the parsed document is not kept beyond the elements that
// stand for a model or a firmware. Also owns the firmware list file PROSHIVKA.INI.

#include "Ordana/engine/TXML.h"

#include <cstdint>
#include <string>
#include <vector>

class TSetup;

// One model record, as GetDevice fills it.
struct TDevice {
  std::string ModelName;
  std::string OfficialName;
  std::string OfficialName2;
  std::string DEVICE_FULL_NAME;
  std::string DEVICE_CLASS;
  int32_t NUM_LAN = 0;
  int32_t NUM_WIFI = 0;
  int32_t NUM_USB = 0;
  int32_t NUM_VOIP = 0;
  int32_t NUM_PW = 0;
  bool FLAG_STATIC_ROUTE_D = false;
  bool FLAG_SYS_REBOOT = false;
  bool LINK_TYPE_ADSL = false;
  bool LINK_TYPE_WAN = false;
  bool LINK_TYPE_CABLE = false;
  bool LINK_TYPE_DIALUP = false;
  bool WLAN_SCAN = false;
  bool DMZ = false;
  bool ANNEX_A = false;
  bool ANNEX_B = false;
  bool PORT_FORWARDING = false;
  bool STATIC_DHCP = false;
  bool FIRWALL = false;
  bool L2TP = false;
  std::string ORVEK_URL;
};

class TXMLDevice : public TXML {
 public:
  struct Entry {
    std::string Key, KeyUpper, Text;
  };
  struct Section {
    std::string Name, NameUpper, ElementNameUpper;
    int32_t Index = 0;  // position among the firmware's children
    std::vector<Entry> Entries;
  };
  struct Firmware {
    std::string Version, Normalized;
    platform::xml::XmlElement Element;
    std::vector<Section> Sections;
  };
  struct Language {
    std::string Code, FullName, DeviceClass;
  };
  struct Model {
    std::string Name, NameUpper;
    platform::xml::XmlElement Element;
    TDevice Record;               // the two language fields filled per look-up
    std::string FirstChildValue;  // the language container's namespace value
    std::vector<Language> Languages;
    std::vector<Firmware> Firmwares;  // oldest first
  };

  // Loads state.DeviceFile from state.ProgramDir. Throws XmlFileError naming the file and the
  // fault when it is missing, malformed, not in the codec, or a model lacks an attribute.
  explicit TXMLDevice(TSetup& state);

  const Model* CurrentModel = nullptr;
  const Firmware* CurrentFirmware = nullptr;
  std::vector<std::string> ModelList;

  // Leaves device alone when the model is unknown. Reloads the reply constants.
  void GetDevice(const std::string& model, TDevice& device);
  // A model text with control characters, or a blank one, finds nothing. Of several models
  // containing the text the exact (case-insensitive) name wins, then the longest, then file order.
  bool FindModel(const std::string& model, platform::xml::XmlElement& node);
  bool FindModel(const std::string& model) {
    platform::xml::XmlElement node;
    return FindModel(model, node);
  }
  bool FindFirmware(const std::string& firmware, platform::xml::XmlElement& node);
  bool SelectNewestFirmware(platform::xml::XmlElement& node, std::string& version);
  // Leaves index and text alone on a miss.
  bool GetCommand(const std::string& section, const std::string& key, int32_t& index,
                  std::string& text);
  bool GetCommand(const std::string& section, const std::string& key, std::string& text) {
    int32_t index = 0;
    return GetCommand(section, key, index, text);
  }
  // For steps that branch on a miss: the text, or nullopt after logging which pair is missing.
  std::optional<std::string> FindCommand(const std::string& section, const std::string& key);
  void GetModulations(std::vector<std::string>& list);
  static std::string NormalizeFirmware(const std::string& version);
  static bool SameFirmware(const std::string& a, const std::string& b);
  // Sets the state's TargetFirmware to the model's target version (the last listed). A firmware
  // listed before it needs an update unless it is the target in another spelling.
  bool NeedFirmwareUpdate(const std::string& model, const std::string& firmware);
  void NewestFirmware(const platform::xml::XmlElement& modelNode, std::string& version) const;
  // Empty for a model with one firmware.
  void PreviousFirmware(const platform::xml::XmlElement& modelNode, std::string& version) const;
  void LoadModelList();

  const std::vector<Model>& Models() const { return models_; }

 private:
  const Model* Find(const std::string& model) const;
  void Load(const std::string& file);
  void KeepOnlyRecordElements();

  TSetup& state_;
  std::vector<Model> models_;
};

// The running program's model database (none until the main window creates it).
extern TXMLDevice* XMLDevice;
