/*
 * Builds in-memory tables from device.xml and answers model, firmware and command look-ups from
 * those tables. Load walks the document once. Each root child is a model; its first child is the
 * language list and its later children are firmwares, each made of sections of keyed command
 * texts. ReadRecord turns a model's attributes into a TDevice. FindModel and FindFirmware set
 * CurrentModel and CurrentFirmware and copy the found element into the state. GetCommand,
 * GetModulations, NewestFirmware and PreviousFirmware read through those pointers, so their
 * results follow state_.Model and the last model found. NeedFirmwareUpdate reads PROSHIVKA.INI and
 * sets the TargetFirmware that GetCommand looks up.
 */
#include "Ordana/device/store/TXMLDevice.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/process/Memory.h"
#include "Platform/win/IniFile.h"
#include "Ordana/engine/TextCase.h"

#include <cctype>

using namespace devicetext;

TXMLDevice* XMLDevice = nullptr;

namespace {

// The order of these names must match the integers array in ReadRecord, which pairs the two by
// index.
const char* const kIntegerFields[] = {"NUM_LAN", "NUM_WIFI", "NUM_USB", "NUM_VOIP", "NUM_PW"};

// Every attribute read here is required. Parse failures are ConversionErrors naming the field, and
// Load prefixes the model name to them.
TDevice ReadRecord(const platform::xml::XmlElement& element, const std::string& name) {
  TDevice d;
  d.ModelName = name;
  d.OfficialName = RequiredAttribute(element, "OfficialName");
  d.OfficialName2 = RequiredAttribute(element, "OfficialName2");
  int32_t* integers[] = {&d.NUM_LAN, &d.NUM_WIFI, &d.NUM_USB, &d.NUM_VOIP, &d.NUM_PW};
  for (std::size_t i = 0; i < std::size(integers); ++i)
    *integers[i] = ParseInt(RequiredAttribute(element, kIntegerFields[i]), kIntegerFields[i]);
  const std::pair<const char*, bool*> flags[] = {{"FLAG_STATIC_ROUTE_D", &d.FLAG_STATIC_ROUTE_D},
                                                 {"FLAG_SYS_REBOOT", &d.FLAG_SYS_REBOOT},
                                                 {"LINK_TYPE_ADSL", &d.LINK_TYPE_ADSL},
                                                 {"LINK_TYPE_WAN", &d.LINK_TYPE_WAN},
                                                 {"LINK_TYPE_CABLE", &d.LINK_TYPE_CABLE},
                                                 {"LINK_TYPE_DIALUP", &d.LINK_TYPE_DIALUP},
                                                 {"WLAN_SCAN", &d.WLAN_SCAN},
                                                 {"DMZ", &d.DMZ},
                                                 {"ANNEX_A", &d.ANNEX_A},
                                                 {"ANNEX_B", &d.ANNEX_B},
                                                 {"PORT_FORWARDING", &d.PORT_FORWARDING},
                                                 {"STATIC_DHCP", &d.STATIC_DHCP},
                                                 {"FIRWALL", &d.FIRWALL},
                                                 {"L2TP", &d.L2TP}};
  for (const auto& [flag, field] : flags)
    *field = ParseBool(RequiredAttribute(element, flag), flag);
  d.ORVEK_URL = RequiredAttribute(element, "ORVEK_URL");
  return d;
}

}  // namespace

// Loading happens in the constructor, so an object that exists always has its tables filled;
// otherwise construction threw.
TXMLDevice::TXMLDevice(TSetup& state) : state_(state) { Load(state.ProgramDir + state.DeviceFile); }

void TXMLDevice::Load(const std::string& file) {
  Document = platform::xml::XmlDocument::LoadFile(file);
  try {
    for (const auto& modelElement : Document.Root().Children()) {
      Model model;
      model.Element = modelElement;
      model.Name = NamespaceValue(modelElement);
      model.NameUpper = AsciiUpper(model.Name);
      try {
        model.Record = ReadRecord(modelElement, model.Name);
      } catch (const ConversionError& e) {
        throw ConversionError("model " + model.Name + ": " + e.what());
      }
      const auto children = modelElement.Children();
      // A model needs at least its language list. A model with only that child has no firmwares,
      // and SelectNewestFirmware then fails for it.
      if (children.empty()) throw ConversionError("model " + model.Name + " has no language list");
      model.FirstChildValue = NamespaceValue(children[0]);
      for (const auto& language : children[0].Children())
        model.Languages.push_back({NamespaceValue(language),
                                   AttributeOrEmpty(language, "DEVICE_FULL_NAME"),
                                   AttributeOrEmpty(language, "DEVICE_CLASS")});
      for (std::size_t f = 1; f < children.size(); ++f) {
        Firmware firmware;
        firmware.Element = children[f];
        firmware.Version = NamespaceValue(children[f]);
        // Versions are normalized once here, so FindFirmware compares plain strings.
        firmware.Normalized = NormalizeFirmware(firmware.Version);
        int32_t index = 0;
        for (const auto& sectionElement : children[f].Children()) {
          Section section;
          section.Name = NamespaceValue(sectionElement);
          section.NameUpper = AsciiUpper(section.Name);
          section.ElementNameUpper = AsciiUpper(ElementName(sectionElement));
          // Index counts every child of the firmware element in order, and GetCommand reports it
          // as the section's position.
          section.Index = index++;
          for (const auto& entry : sectionElement.Children()) {
            const std::string key = ElementName(entry);
            // Each entry keeps an uppercase copy of its key, so look-ups ignore case without
            // converting on every call.
            section.Entries.push_back({key, AsciiUpper(key), NamespaceValue(entry)});
          }
          firmware.Sections.push_back(std::move(section));
        }
        model.Firmwares.push_back(std::move(firmware));
      }
      models_.push_back(std::move(model));
    }
  } catch (const ConversionError& e) {
    throw XmlFileError(file + ": " + e.what());
  }
  // This must run after all tables are built, because it removes the elements the tables were read
  // from.
  KeepOnlyRecordElements();
}

// The tables hold all the wizard reads of the file; of the document only the model and firmware
// elements stay, as the handles FindModel and FindFirmware give out. The rest is most of a parsed
// document several times the file's size, held for the whole run.
void TXMLDevice::KeepOnlyRecordElements() {
  for (const auto& model : models_) {
    auto children = model.Element.Children();
    // children[0] is the language list already copied into Languages; the firmware children are
    // kept as handles.
    if (!children.empty()) children[0].Remove();  // the language list
    for (const auto& firmware : model.Firmwares)
      for (auto& section : firmware.Element.Children()) section.Remove();
  }
  // Asks the process to hand the memory freed by the removals back to the system.
  platform::process::ReturnFreeMemory();
}

const TXMLDevice::Model* TXMLDevice::Find(const std::string& model) const {
  // The model text is trimmed and uppercased. An exact name returns at once; otherwise the longest
  // name containing the text wins, and the strict > keeps the earlier of equal lengths. For
  // example, "720" against "R-720" and "R-720W" picks "R-720W".
  const std::string wanted = AsciiUpper(Trim(model));
  if (wanted.empty() || HasControlCharacter(wanted)) return nullptr;
  const Model* best = nullptr;
  for (const auto& candidate : models_) {
    if (candidate.NameUpper == wanted) return &candidate;
    if (candidate.NameUpper.find(wanted) != std::string::npos &&
        (!best || candidate.NameUpper.size() > best->NameUpper.size()))
      best = &candidate;
  }
  return best;
}

bool TXMLDevice::FindModel(const std::string& model, platform::xml::XmlElement& node) {
  const Model* found = Find(model);
  if (!found) {
    // On a miss the node is cleared but CurrentModel keeps the previously found model.
    node = {};
    return false;
  }
  CurrentModel = found;
  node = found->Element;
  state_.ModelNode = node;
  return true;
}

void TXMLDevice::GetDevice(const std::string& model, TDevice& device) {
  // FindModel sets CurrentModel; a miss returns with device untouched.
  if (!FindModel(model)) return;
  device = CurrentModel->Record;
  // The language fields are cleared so that a language missing from the list leaves them empty
  // rather than carrying over the values of an earlier record.
  device.DEVICE_FULL_NAME.clear();
  device.DEVICE_CLASS.clear();
  for (const auto& language : CurrentModel->Languages)
    if (EqualNoCase(language.Code, CurrentLanguage)) {
      device.DEVICE_FULL_NAME = language.FullName;
      device.DEVICE_CLASS = language.DeviceClass;
      break;
    }
  try {
    // Any exception from LoadReplyConstants is discarded, so it does not reach the caller after
    // the record has been filled.
    LoadReplyConstants(*this);
  } catch (...) {
  }
}

bool TXMLDevice::FindFirmware(const std::string& firmware, platform::xml::XmlElement& node) {
  // node is cleared first, so it is empty on every miss. CurrentFirmware keeps its old value then,
  // and the model always comes from state_.Model, not from an argument.
  node = {};
  if (!FindModel(state_.Model)) return false;
  // Versions that differ only in spaces or letter case compare equal once normalized.
  const std::string wanted = NormalizeFirmware(firmware);
  for (const auto& candidate : CurrentModel->Firmwares)
    if (candidate.Normalized == wanted) {
      CurrentFirmware = &candidate;
      node = candidate.Element;
      state_.FirmwareNode = node;
      return true;
    }
  return false;
}

bool TXMLDevice::SelectNewestFirmware(platform::xml::XmlElement& node, std::string& version) {
  if (!FindModel(state_.Model) || CurrentModel->Firmwares.empty()) return false;
  // The last firmware in file order counts as the newest.
  CurrentFirmware = &CurrentModel->Firmwares.back();
  node = CurrentFirmware->Element;
  version = CurrentFirmware->Version;
  return true;
}

bool TXMLDevice::GetCommand(const std::string& section, const std::string& key, int32_t& index,
                            std::string& text) {
  platform::xml::XmlElement node;
  // Every look-up re-resolves the model and TargetFirmware from the state, so changing either
  // takes effect on the next call.
  if (!FindFirmware(state_.TargetFirmware, node)) return false;
  const std::string sectionUpper = AsciiUpper(section), keyUpper = AsciiUpper(key);
  for (const auto& s : CurrentFirmware->Sections) {
    // Only the first section with a matching name is searched; a miss in it returns false, and
    // later sections of the same name are not consulted.
    if (s.NameUpper != sectionUpper) continue;
    for (const auto& entry : s.Entries)
      if (entry.KeyUpper == keyUpper) {
        index = s.Index;
        text = entry.Text;
        return true;
      }
    return false;
  }
  return false;
}

std::optional<std::string> TXMLDevice::FindCommand(const std::string& section,
                                                   const std::string& key) {
  std::string text;
  if (GetCommand(section, key, text)) return text;
  WriteLogLine(QString::fromStdString("No command " + section + "/" + key + " for " + state_.Model +
                                      " " + state_.TargetFirmware));
  return std::nullopt;
}

void TXMLDevice::GetModulations(std::vector<std::string>& list) {
  list.clear();
  platform::xml::XmlElement node;
  if (FindFirmware(state_.TargetFirmware, node))
    for (const auto& s : CurrentFirmware->Sections)
      if (s.ElementNameUpper == "MODULATIONS") {
        for (const auto& entry : s.Entries) list.push_back(entry.Text);
        return;
      }
  // "multimode" is the only entry when the firmware is not found or has no MODULATIONS section; an
  // empty MODULATIONS section gives an empty list.
  list.push_back("multimode");
}

// The text is split at the first '(', ')' and '|', spaces are dropped, and the four pieces are
// uppercased and joined with '-'. "V3.40(AB.1) | c0" gives "V3.40-AB.1--C0". "1.2", which has no
// markers, gives "---1.2". Markers out of order yield empty pieces.
std::string TXMLDevice::NormalizeFirmware(const std::string& version) {
  const auto position = [&](char c) { return version.find(c); };
  const std::size_t n = version.size();
  const std::size_t a = position('('), b = position(')'), c = position('|');
  // 1-based positions with 0 for "absent", as the piece rules are written.
  const auto pos = [](std::size_t p) -> long {
    return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
  };
  const auto piece = [&](long from, long to) {
    std::string out;
    // The i >= 1 test skips index 0, which piece is asked for when a marker is absent at the
    // start.
    for (long i = from; i <= to && i <= static_cast<long>(n); ++i)
      if (i >= 1 && version[i - 1] != ' ') out += version[i - 1];
    return out;
  };
  const long pa = pos(a), pb = pos(b), pc = pos(c);
  return AsciiUpper(piece(1, pa - 1) + "-" + piece(pa + 1, pb - 1) + "-" + piece(pb + 1, pc - 1) +
                    "-" + piece(pc + 1, static_cast<long>(n)));
}

bool TXMLDevice::SameFirmware(const std::string& a, const std::string& b) {
  return NormalizeFirmware(a) == NormalizeFirmware(b);
}

bool TXMLDevice::NeedFirmwareUpdate(const std::string& model, const std::string& firmware) {
  const std::string fw = Trim(firmware), name = Trim(model);
  if (fw.empty() || name.empty()) return false;
  // The section is named by the trimmed model. Its values are read in file order, and a missing
  // file or section both give no lines, which is logged and answered with false.
  const auto lines =
      platform::win::IniFile(state_.ProgramDir + "PROSHIVKA.INI").ReadSectionValues(name);
  if (lines.empty()) {
    const std::string deviceModel = state_.CurrentDevice ? state_.CurrentDevice->Model : name;
    const QString text = Lang ? Lang->GetText("ErrorPROSHIVKAINI") : QString("ErrorPROSHIVKAINI");
    WriteLog("[012] " + text + " " + QString::fromStdString(deviceModel));
    return false;
  }
  // The target is stored before comparing, so later GetCommand calls use the target's command
  // tables whatever this returns.
  const std::string& target = lines.back().second;
  state_.TargetFirmware = target;
  // The list runs oldest first and decides alone: a device on the target, in whatever spelling,
  // is never flashed again; one on any other listed version is updated.
  if (SameFirmware(fw, target)) return false;
  // A version that matches none of the listed ones needs no update.
  for (const auto& line : lines)
    if (SameFirmware(fw, line.second)) return true;
  return false;
}

void TXMLDevice::NewestFirmware(const platform::xml::XmlElement&, std::string& version) const {
  // The element argument is not read; the answer comes from CurrentModel as set by the last
  // FindModel.
  version = CurrentModel && !CurrentModel->Firmwares.empty()
                ? CurrentModel->Firmwares.back().Version
                : std::string();
}

void TXMLDevice::PreviousFirmware(const platform::xml::XmlElement&, std::string& version) const {
  version = CurrentModel && CurrentModel->Firmwares.size() >= 2
                ? CurrentModel->Firmwares[CurrentModel->Firmwares.size() - 2].Version
                : std::string();
}

void TXMLDevice::LoadModelList() {
  // Rebuilt from scratch in file order on each call.
  ModelList.clear();
  for (const auto& model : models_) ModelList.push_back(model.Name);
}
