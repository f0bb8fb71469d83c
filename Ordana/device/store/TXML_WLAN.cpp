/*
 * Keeps the state's Wi-Fi settings (security mode, SSID, key and channel) in WLAN.xml in the
 * program folder. Load takes them from the file's first record, whose names and values pass
 * through EncodeText and DecodeText. A missing file falls back to defaults chosen from the current
 * device's model, and so does a damaged file, which also stores the error text in loadFault_. Save
 * writes the state back as a single record. Both Load and Save hand the key to fileKey_.
 */
#include "Ordana/device/store/TXML_WLAN.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"

#include <array>
#include <optional>

TXML_WLAN* XmlWlan = nullptr;

namespace {

const QString kRecordName = QStringLiteral("WLAN");
const QString kMode = QStringLiteral("WLAN_REGIM");
const QString kName = QStringLiteral("WLAN_NAME");
const QString kKey = QStringLiteral("WLAN_KEY");
const QString kChannel = QStringLiteral("WLAN_CHANNEL");

constexpr int kHighestMode = 4;  // Wi-Fi off

std::optional<int> DecimalNumber(const QString& text) {
  bool ok = false;
  // Base 10; empty or non-numeric text fails and gives nullopt.
  const int value = text.toInt(&ok, 10);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// The four values of the first record, decoded; throws XmlFileError when the file or a value
// cannot be used. nullopt when the first record has another name.
std::optional<std::array<QString, 4>> ReadFirstRecord(const std::filesystem::path& file) {
  const platform::xml::XmlDocument document = platform::xml::XmlDocument::LoadFile(file);
  // Only the first child of the root counts; later records are ignored.
  const platform::xml::XmlElement record = document.Root().FirstChild();
  if (!record) return std::nullopt;
  try {
    if (DecodeText(QString::fromStdString(record.LocalName())) != kRecordName) return std::nullopt;
  } catch (const ConversionError&) {
    return std::nullopt;  // a name outside the codec names another record
  }
  std::array<QString, 4> values;
  const std::array<QString, 4> names{kMode, kName, kKey, kChannel};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Attribute names are stored encoded too, so the plain name is encoded before the lookup.
    const auto value = record.Attribute(EncodeText(names[i]).toStdString());
    if (!value) throw XmlFileError(file.string() + ": the record has no " + names[i].toStdString());
    try {
      values[i] = DecodeText(QString::fromStdString(*value));
    } catch (const ConversionError& e) {
      throw XmlFileError(file.string() + ": the " + names[i].toStdString() +
                         " of the record is damaged: " + e.what());
    }
  }
  // Checked here so that Load can dereference the mode without testing it again. A "5" or an "x"
  // rejects the whole file.
  const auto mode = DecimalNumber(values[0]);
  if (!mode || *mode < 0 || *mode > kHighestMode)
    throw XmlFileError(file.string() + ": the security mode is not a number from 0 to 4");
  return values;
}

}  // namespace

TXML_WLAN::TXML_WLAN(TSetup& setup) : setup_(setup) {}

std::filesystem::path TXML_WLAN::FileName() const { return setup_.ProgramFile("WLAN.xml"); }

void TXML_WLAN::SetDefaults() {
  // With no current device, the empty model picks the dialect.
  const std::string model = setup_.CurrentDevice ? setup_.CurrentDevice->Model : std::string();
  // A model whose dialect has wlanFactoryWpa2 gets mode 0, every other model gets 1.
  setup_.WlanSecurity = ModelDialectOf(model).wlanFactoryWpa2 ? 0 : 1;
  setup_.WlanSsid = MakeDefaultSsid().toStdString();
  setup_.WlanKey = MakeDefaultWlanKey().toStdString();
  // Only the text is set; WlanChannelNo keeps its earlier value.
  setup_.WlanChannel = "6";
}

bool TXML_WLAN::Load() {
  // Cleared so that a clean load or a missing file leaves no stale fault; only a damaged file sets
  // it.
  loadFault_.clear();
  if (!std::filesystem::exists(FileName())) {
    SetDefaults();
    return false;
  }
  std::optional<std::array<QString, 4>> values;
  try {
    values = ReadFirstRecord(FileName());
  } catch (const XmlFileError& e) {
    // Nothing of a damaged file is taken: a half-read mode or key would set up a network
    // nobody chose.
    loadFault_ = e.what();
    WriteLog(QString::fromStdString(loadFault_ + "; the default Wi-Fi settings are used"));
    SetDefaults();
    return false;
  }
  // A first record with another name, or no record at all, counts as success but leaves the state
  // untouched and applies no defaults.
  if (!values) return true;
  setup_.WlanSecurity = static_cast<uint8_t>(*DecimalNumber((*values)[0]));
  setup_.WlanSsid = (*values)[1].toStdString();
  setup_.WlanKey = (*values)[2].toStdString();
  setup_.WlanChannel = (*values)[3].toStdString();
  // The channel text is kept as read even when it is not a number. In that case, say "auto",
  // WlanChannelNo keeps its previous value.
  if (const auto channel = DecimalNumber((*values)[3])) setup_.WlanChannelNo = *channel;
  fileKey_.Set({setup_.WlanKey});
  return true;
}

void TXML_WLAN::Save() {
  // Cut from the log before the file holds it.
  fileKey_.Set({setup_.WlanKey});
  // The mode is written in decimal, so a value from 0 to 4 passes Load's range check on the next
  // read.
  WriteRecord(FileName(), kRecordName,
              {{kMode, QString::number(setup_.WlanSecurity)},
               {kName, QString::fromStdString(setup_.WlanSsid)},
               {kKey, QString::fromStdString(setup_.WlanKey)},
               {kChannel, QString::fromStdString(setup_.WlanChannel)}});
}
