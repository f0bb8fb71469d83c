#pragma once
// The Windows registry over plain files: one text file per hive in a folder, in the regedit
// export layout. Several processes may share a folder; every change reaches the disk at once.
//
// Names of keys and values compare case-insensitively and keep the case they were first written
// with. A key path is a backslash-separated list of key names below the hive ("" is the hive's
// root). The unnamed (default) value has the name "".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

enum class Hive { LocalMachine, CurrentUser, ClassesRoot, Users };

// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_USERS".
std::string HiveName(Hive hive);
// Accepts the full names and HKLM, HKCU, HKCR, HKU, in any case.
std::optional<Hive> ParseHiveName(std::string_view name);

// Type codes as Windows numbers them.
enum class RegistryValueType : std::uint32_t {
  String = 1,        // REG_SZ
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,        // REG_BINARY
  Dword = 4,         // REG_DWORD
  MultiString = 7,   // REG_MULTI_SZ
};

// Damaged hive or import file (message names the file and line), a failed write
// ("Failed to set data for '<name>'"), a read of a value with another type.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryStore;

// An open key. Stays usable while other handles or processes change the hive: every call sees
// the hive as it is on disk.
class RegistryKey {
 public:
  RegistryKey(std::shared_ptr<RegistryStore> store, Hive hive, std::string path, bool writable);

  Hive GetHive() const { return hive_; }
  const std::string& Path() const { return path_; }
  bool IsWritable() const { return writable_; }

  bool ValueExists(std::string_view name) const;
  std::optional<RegistryValueType> ValueType(std::string_view name) const;
  std::vector<std::string> ValueNames() const;
  std::vector<std::string> SubKeyNames() const;

  // "" when the value is missing; RegistryError when it is not a (expandable) string.
  std::string ReadString(std::string_view name) const;
  // RegistryError when the value is missing or not a dword.
  std::int32_t ReadInt(std::string_view name) const;
  // RegistryError when the value is missing or not binary.
  std::vector<std::uint8_t> ReadBinary(std::string_view name) const;
  // RegistryError when the value is missing or not a multi-string.
  std::vector<std::string> ReadMultiString(std::string_view name) const;

  // Writes throw RegistryError("Failed to set data for '<name>'") when the key was opened
  // read-only, has been deleted, or the hive cannot be written.
  void WriteString(std::string_view name, std::string_view value);
  void WriteExpandString(std::string_view name, std::string_view value);
  void WriteInt(std::string_view name, std::int32_t value);
  void WriteBinary(std::string_view name, std::span<const std::uint8_t> value);
  void WriteMultiString(std::string_view name, const std::vector<std::string>& value);
  // False when there was no such value.
  bool DeleteValue(std::string_view name);

 private:
  std::shared_ptr<RegistryStore> store_;
  Hive hive_;
  std::string path_;
  bool writable_;
};

struct RegistryChange;  // RegistryText.h

class Registry {
 public:
  // Hive files live in `folder`; it is created (mode 0700) at the first write.
  explicit Registry(std::filesystem::path folder);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // $ROUTELYNX_REGISTRY, else /var/lib/routelynx/registry.
  static std::filesystem::path FolderFromEnvironment();
  const std::filesystem::path& Folder() const;

  // Opens for reading and writing. Null when the hive cannot be written (no rights: the
  // Windows "not an administrator"), or when the key is missing and `create` is false.
  std::unique_ptr<RegistryKey> Open(Hive hive, std::string_view path, bool create);
  // Null when the key is missing.
  std::unique_ptr<RegistryKey> OpenReadOnly(Hive hive, std::string_view path);
  bool KeyExists(Hive hive, std::string_view path);
  // Sub-key names of the key, empty when it is missing.
  std::vector<std::string> SubKeys(Hive hive, std::string_view path);
  // Deletes the key with everything below it. False when it did not exist; RegistryError when
  // it cannot be written or `path` names the hive itself.
  bool DeleteKey(Hive hive, std::string_view path);

  // Writes the key and its whole subtree to `file` in the regedit layout
  // ("Windows Registry Editor Version 5.00"). RegistryError when the key is missing.
  void ExportKey(Hive hive, std::string_view path, const std::filesystem::path& file);
  std::string ExportText(Hive hive, std::string_view path);
  // Applies a regedit file (also "REGEDIT4", "[-key]" and "name"=- deletions). The file is
  // checked whole before anything is applied; RegistryError names the file and line.
  void ImportFile(const std::filesystem::path& file);
  void ImportText(std::string_view text, std::string_view origin);
  // Applies changes as one import does: each hive they touch is written once, all of them or
  // none. `origin` names them in errors.
  void ApplyChanges(const std::vector<RegistryChange>& changes, std::string_view origin);

 private:
  std::shared_ptr<RegistryStore> store_;
};

// The process-wide registry on FolderFromEnvironment(), made at first use.
Registry& DefaultRegistry();

}  // namespace platform::win
