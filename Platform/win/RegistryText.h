#pragma once
// The in-memory form of registry hives and their regedit text layout. Used by Registry; the
// public interface is Registry.h.
#include "Platform/win/Registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

// Data as Windows keeps it: strings in UTF-16LE with their terminating NUL, dwords little-endian.
struct RegistryValue {
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

struct RegistryNode {
  std::string name;
  std::vector<RegistryValue> values;                              // in the order first written
  std::map<std::string, std::unique_ptr<RegistryNode>> children;  // by folded name

  RegistryValue* FindValue(std::string_view name);
  RegistryNode* FindChild(std::string_view name);
  RegistryNode& Child(std::string_view name);  // found or made
  void SetValue(RegistryValue value);          // keeps the stored name's case
  bool RemoveValue(std::string_view name);
  std::vector<std::string> ChildNames() const;
};

std::vector<std::uint8_t> EncodeStringData(std::string_view text);
std::string DecodeStringData(const std::vector<std::uint8_t>& data);  // up to the first NUL
std::vector<std::uint8_t> EncodeMultiStringData(const std::vector<std::string>& strings);
std::vector<std::string> DecodeMultiStringData(const std::vector<std::uint8_t>& data);

// Bounds of a key path below its hive. Windows allows 512 levels and 255 characters per key
// name; the whole path is held far below what those two allow, since every key's header line in
// a hive repeats its full path.
inline constexpr size_t kMaxKeyDepth = 512;
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxKeyPathLength = 1024;

// Splits "A\B\\C" into {"A","B","C"}; throws RegistryError on a name that the text layout cannot
// carry (control characters) or a path beyond the bounds above (characters count as UTF-16).
std::vector<std::string> SplitKeyPath(std::string_view path);

// One line's worth of a regedit file, after parsing.
struct RegistryChange {
  enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
  Kind kind;
  Hive hive;
  std::vector<std::string> path;
  RegistryValue value;  // SetValue: name, type, data; DeleteValue: name
};

// Parses a whole regedit text (UTF-8, or UTF-16LE with a byte-order mark). Throws RegistryError
// "<origin>, line N: ..." on the first fault.
std::vector<RegistryChange> ParseRegistryText(std::string_view text, std::string_view origin);

// Applies changes to hive roots indexed by Hive.
void ApplyRegistryChange(RegistryNode& root, const RegistryChange& change);

inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

// The header, then `node` (named by hive and path) and its subtree, each key as a "[...]" line,
// its values and a blank line. Empty keys are written; the hive root only when it has values.
std::string FormatRegistryText(Hive hive, const std::vector<std::string>& path,
                               const RegistryNode& node, std::string_view lineEnd);

}  // namespace platform::win
