/*
 * Keeps the wizard's remembered values as registry values under kParamsKey in HKEY_LOCAL_MACHINE,
 * one subkey per topic. Readers open their subkey through OpenForReading and writers through
 * OpenForWriting, which throws RegistryError when the key cannot be opened for writing. The
 * powerline MAC and device access key lists are numbered values with a count. WriteNumberedList
 * replaces a whole list in one ApplyChanges batch, and readers bound their loops with ListLength.
 * Access keys and the network key pass through EncodeText and DecodeText, and the parameterless
 * port-mapping pair works on the global Setup's current device.
 */
#include "Ordana/engine/RegistryStore.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/engine/TXML.h"

#include "Platform/win/RegistryText.h"
#include "Platform/win/TextConv.h"

#include <QString>

#include <algorithm>
#include <cstring>

using platform::win::Hive;
using platform::win::Registry;
using platform::win::RegistryError;
using platform::win::RegistryKey;

namespace {

constexpr const char* kPowerlineKey = "VRX718S\\HPAV";

// SubKey("SIP") gives SOFTWARE\OrvekRoutelynxParams\SIP; every key opened in this file is built
// this way.
std::string SubKey(const std::string& name) {
  std::string key(kParamsKey);
  key += '\\';
  key += name;
  return key;
}

// Creates a missing key. Without the rights to write, fails as the first
// write would, naming the value it was to write.
std::unique_ptr<RegistryKey> OpenForWriting(Registry& registry, const std::string& name,
                                            const std::string& firstValue) {
  auto key = registry.Open(Hive::LocalMachine, SubKey(name), true);
  if (!key) throw RegistryError("Failed to set data for '" + firstValue + "'");
  return key;
}

std::unique_ptr<RegistryKey> OpenForReading(Registry& registry, const std::string& name) {
  return registry.OpenReadOnly(Hive::LocalMachine, SubKey(name));
}

int32_t ReadCount(const RegistryKey& key, const char* name) {
  try {
    // A negative stored count becomes 0, as does a missing value or one that cannot be read as a
    // number.
    return key.ValueExists(name) ? std::max(key.ReadInt(name), 0) : 0;
  } catch (const RegistryError&) {
    return 0;
  }
}

std::string Numbered(const char* prefix, int32_t index) { return prefix + std::to_string(index); }

// The index of a value named prefix followed by a decimal number, or -1.
int64_t NumberedIndex(const std::string& name, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  // The name must be the prefix, in any case, plus one to ten characters; ten digits stay far
  // inside int64_t, so the loop cannot overflow.
  if (name.size() <= length || name.size() > length + 10 ||
      !platform::win::EqualsIgnoreCase(name.substr(0, length), prefix))
    return -1;
  int64_t index = 0;
  for (std::size_t i = length; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    index = index * 10 + (name[i] - '0');
  }
  // The to_string round trip rejects leading zeros: MAC7 gives 7, MAC07 gives -1, and mac3 gives
  // 3.
  return std::to_string(index) == name.substr(length) ? index : -1;
}

// How many numbered values a list reader visits: the stored count, but not
// beyond the last value that is there, so a damaged count cannot make it
// read or delete billions of missing values.
int32_t ListLength(const RegistryKey& key, const char* countName, const char* prefix) {
  const int32_t count = ReadCount(key, countName);
  int64_t end = 0;
  // end is one past the highest numbered value present: with COUNT 5 but only MAC0 and MAC1 the
  // length is 2, and with COUNT 1 over MAC0 to MAC3 it is 1.
  for (const auto& name : key.ValueNames()) end = std::max(end, NumberedIndex(name, prefix) + 1);
  return static_cast<int32_t>(std::min<int64_t>(count, end));
}

// Replaces the numbered list prefix0..prefixN-1 with the given items, deleting
// every value of the old, possibly longer, list first.
// The list goes to the hive in one write, not one per value: a long one costs a single rewrite,
// and a reader never sees the count without its values.
void WriteNumberedList(Registry& registry, const char* countName, const char* prefix,
                       const std::vector<std::string>& items) {
  // Opening for writing first creates the key. Without the rights it throws, naming countName,
  // before any change is built.
  auto key = OpenForWriting(registry, kPowerlineKey, countName);
  const int32_t oldCount = ListLength(*key, countName, prefix);
  const std::vector<std::string> path = platform::win::SplitKeyPath(SubKey(kPowerlineKey));
  using Change = platform::win::RegistryChange;
  const auto change = [&](Change::Kind kind, std::string name, uint32_t type,
                          std::vector<uint8_t> data) {
    return Change{kind, Hive::LocalMachine, path, {std::move(name), type, std::move(data)}};
  };
  std::vector<Change> changes;
  // Deletions cover the old list up to its bounded length and come before the new count and values
  // in the same batch.
  for (int32_t i = 0; i < oldCount; ++i)
    changes.push_back(change(Change::Kind::DeleteValue, Numbered(prefix, i), 0, {}));
  const auto count = static_cast<uint32_t>(items.size());
  // The count is stored as a DWORD in little-endian byte order: three items give the bytes 3, 0,
  // 0, 0.
  changes.push_back(change(Change::Kind::SetValue, countName,
                           static_cast<uint32_t>(platform::win::RegistryValueType::Dword),
                           {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                            static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)}));
  for (std::size_t i = 0; i < items.size(); ++i)
    changes.push_back(change(Change::Kind::SetValue, Numbered(prefix, static_cast<int32_t>(i)),
                             static_cast<uint32_t>(platform::win::RegistryValueType::String),
                             platform::win::EncodeStringData(items[i])));
  registry.ApplyChanges(changes, key->Path());
}

std::string EncodeDak(const std::string& key) {
  // Upper-casing before encoding makes keys that differ only in case store the same text.
  return EncodeText(QString::fromStdString(key).toUpper()).toStdString();
}

// Reads a remembered device's "ip" and "mac"; on any failure neither argument changes.
bool ReadAddressPair(RegistryKey* key, std::string& ip, std::string& mac) {
  if (!key) return false;
  try {
    // Both values are read into locals first, so a missing mac leaves ip unchanged as well.
    std::string readIp = key->ReadString("ip");
    std::string readMac = key->ReadString("mac");
    ip = std::move(readIp);
    mac = std::move(readMac);
  } catch (const RegistryError&) {
    return false;
  }
  return true;
}

}  // namespace

void RegWriteR5300TMVAddress(const std::string& ip, const std::string& mac, double time,
                             Registry& registry) {
  auto key = OpenForWriting(registry, "R5300TMV", "ip");
  key->WriteString("ip", ip);
  key->WriteString("mac", mac);
  std::uint8_t bytes[sizeof time];
  // The double is stored as its raw bytes in the machine's order; the reader accepts exactly
  // sizeof(double) bytes and reads any other size as 0.
  std::memcpy(bytes, &time, sizeof time);
  key->WriteBinary("dt", bytes);
}

bool RegReadR5300TMVAddress(std::string& ip, std::string& mac, double& time, Registry& registry) {
  auto key = OpenForReading(registry, "R5300TMV");
  // A missing key or a failed read returns false before time is touched.
  if (!ReadAddressPair(key.get(), ip, mac)) return false;
  // A missing or damaged time must not keep the wizard from starting.
  time = 0;
  try {
    const auto bytes = key->ReadBinary("dt");
    if (bytes.size() == sizeof time) std::memcpy(&time, bytes.data(), sizeof time);
  } catch (const RegistryError&) {
  }
  return true;
}

void RegWriteR5301VLAddress(const std::string& ip, const std::string& mac, Registry& registry) {
  auto key = OpenForWriting(registry, "R5301VL", "ip");
  key->WriteString("ip", ip);
  key->WriteString("mac", mac);
}

bool RegReadR5301VLAddress(std::string& ip, std::string& mac, Registry& registry) {
  return ReadAddressPair(OpenForReading(registry, "R5301VL").get(), ip, mac);
}

void RegDeleteR5301VLAddress(Registry& registry) {
  // Removes the whole R5301VL subkey, so a later RegReadR5301VLAddress returns false.
  registry.DeleteKey(Hive::LocalMachine, SubKey("R5301VL"));
}

void RegWriteDeviceListEntry(const std::string& mac, const std::string& model, Registry& registry) {
  // The lower-cased MAC is the value name, so AA:BB and aa:bb share one entry; it is also the name
  // a write failure reports.
  OpenForWriting(registry, "DeviceList", AsciiLower(mac))->WriteString(AsciiLower(mac), model);
}

void RegReadDeviceListEntry(const std::string& mac, std::string& model, Registry& registry) {
  auto key = OpenForReading(registry, "DeviceList");
  // Without the key, model keeps its value; with the key but no readable entry, model is cleared.
  if (!key) return;
  try {
    model = key->ReadString(AsciiLower(mac));
  } catch (const RegistryError&) {
    model.clear();
  }
}

void RegWritePowerlineMacs(const std::vector<std::string>& macs, Registry& registry) {
  std::vector<std::string> lower;
  for (const auto& mac : macs) lower.push_back(AsciiLower(mac));
  WriteNumberedList(registry, "COUNT", "MAC", lower);
}

void RegReadPowerlineMacs(std::vector<std::string>& macs, Registry& registry) {
  // Cleared first, so a missing key leaves an empty list rather than the caller's old one.
  macs.clear();
  auto key = OpenForReading(registry, kPowerlineKey);
  if (!key) return;
  const int32_t count = ListLength(*key, "COUNT", "MAC");
  for (int32_t i = 0; i < count; ++i) {
    try {
      // A skipped entry closes up the list, so positions in macs can differ from the registry's
      // numbers after it.
      macs.push_back(key->ReadString(Numbered("MAC", i)));
    } catch (const RegistryError&) {
      // A value of another type is skipped.
    }
  }
}

void RegWritePowerlineDaks(const std::vector<std::string>& keys, Registry& registry) {
  std::vector<std::string> encoded;
  for (const auto& key : keys) encoded.push_back(EncodeDak(key));
  WriteNumberedList(registry, "COUNT_DAK", "DAK", encoded);
}

void RegWritePowerlineDakRecords(const std::vector<std::unique_ptr<TDAK>>& keys,
                                 Registry& registry) {
  std::vector<std::string> plain;
  // Only each record's Key text reaches the registry.
  for (const auto& dak : keys) plain.push_back(dak->Key);
  RegWritePowerlineDaks(plain, registry);
}

void RegReadPowerlineDaks(std::vector<std::string>& keys, Registry& registry) {
  keys.clear();
  auto key = OpenForReading(registry, kPowerlineKey);
  if (!key) return;
  const int32_t count = ListLength(*key, "COUNT_DAK", "DAK");
  for (int32_t i = 0; i < count; ++i) {
    try {
      // A value that is not a string, or that fails to decode, is left out and the list closes up.
      keys.push_back(
          DecodeText(QString::fromStdString(key->ReadString(Numbered("DAK", i)))).toStdString());
    } catch (const RegistryError&) {
    } catch (const ConversionError&) {
    }
  }
}

bool RegReadPowerlineEncrypt(Registry& registry) {
  auto key = OpenForReading(registry, kPowerlineKey);
  try {
    // Any non-zero ENCRYPT is true; a missing key, a missing value or an unreadable one is false.
    return key && key->ValueExists("ENCRYPT") && key->ReadInt("ENCRYPT") != 0;
  } catch (const RegistryError&) {
    return false;
  }
}

void RegWritePowerlineEncrypt(bool value, Registry& registry) {
  OpenForWriting(registry, kPowerlineKey, "ENCRYPT")->WriteInt("ENCRYPT", value ? 1 : 0);
}

void RegReadPowerlineNmk(std::string& nmk, const std::string& defaultNmk, Registry& registry) {
  // The default is set first, so both a missing key and a missing value give defaultNmk; read and
  // decode errors are not caught here.
  nmk = defaultNmk;
  auto key = OpenForReading(registry, kPowerlineKey);
  if (!key || !key->ValueExists("NMK")) return;
  // A damaged key is reported to the caller rather than read as the open network's key.
  nmk = DecodeText(QString::fromStdString(key->ReadString("NMK"))).toStdString();
}

void RegWritePowerlineNmk(const std::string& nmk, Registry& registry) {
  OpenForWriting(registry, kPowerlineKey, "NMK")
      ->WriteString("NMK", EncodeText(QString::fromStdString(nmk)).toStdString());
}

uint8_t RegReadPortMapping(const std::string& model, Registry& registry) {
  auto key = OpenForReading(registry, model);
  try {
    // The cast keeps only the low eight bits, so a stored 300 reads as 44 and -1 as 255.
    return key && key->ValueExists("PortMapping")
               ? static_cast<uint8_t>(key->ReadInt("PortMapping"))
               : 0;
  } catch (const RegistryError&) {
    return 0;
  }
}

void RegWritePortMapping(const std::string& model, uint8_t iptvConnector, Registry& registry) {
  OpenForWriting(registry, model, "PortMapping")->WriteInt("PortMapping", iptvConnector);
}

namespace {
// The model name of the wizard state's current device; empty without one.
std::string CurrentModelName() {
  if (!Setup || !Setup->CurrentDevice || !Setup->DeviceFacts) return {};
  return Setup->DeviceFacts->ModelName(*Setup->CurrentDevice);
}
}  // namespace

void RegReadPortMapping(Registry& registry) {
  if (!Setup) return;
  // Reset before the lookup, so a state without a model, or a model without a stored port, ends
  // with 0.
  Setup->IptvConnector = 0;
  const std::string model = CurrentModelName();
  if (!model.empty()) Setup->IptvConnector = RegReadPortMapping(model, registry);
}

void RegWritePortMapping(Registry& registry) {
  const std::string model = CurrentModelName();
  // A non-empty model comes only from an existing Setup, so Setup is dereferenced only when it
  // exists.
  if (!model.empty()) RegWritePortMapping(model, Setup->IptvConnector, registry);
}

void RegWriteSipProviderCodes(const std::string& p8, const std::string& p, Registry& registry) {
  // The key is opened reporting P8, the first value written; P follows.
  auto key = OpenForWriting(registry, "SIP", "P8");
  key->WriteString("P8", p8);
  key->WriteString("P", p);
}

void RegReadSipProviderCodes(std::string& p8, std::string& p, Registry& registry) {
  auto key = OpenForReading(registry, "SIP");
  // Both values must exist before either is read, and both are read into locals, so a half-stored
  // pair changes neither argument.
  if (!key || !key->ValueExists("P8") || !key->ValueExists("P")) return;
  try {
    std::string readP8 = key->ReadString("P8");
    std::string readP = key->ReadString("P");
    p8 = std::move(readP8);
    p = std::move(readP);
  } catch (const RegistryError&) {
  }
}

std::string GetProgramFilesDir(Registry& registry) {
  auto key =
      registry.OpenReadOnly(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
  try {
    // A missing key or a failed read gives an empty string.
    return key ? key->ReadString("ProgramFilesDir") : std::string();
  } catch (const RegistryError&) {
    return {};
  }
}
