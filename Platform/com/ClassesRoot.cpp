#include "Platform/com/ClassesRoot.h"

#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

namespace platform::com::classes_root {

namespace {

// A registry on the folder the environment names now: tests change it between cases.
platform::win::Registry openRegistry() {
  return platform::win::Registry(platform::win::Registry::FolderFromEnvironment());
}

constexpr platform::win::Hive kHive = platform::win::Hive::ClassesRoot;

// The changes held back by changeTogether on this thread, or null.
thread_local std::vector<platform::win::RegistryChange>* heldBack = nullptr;

void holdBack(platform::win::RegistryChange::Kind kind, std::string_view key,
              platform::win::RegistryValue value = {}) {
  heldBack->push_back({kind, kHive, platform::win::SplitKeyPath(key), std::move(value)});
}

}  // namespace

std::optional<std::string> readString(std::string_view key, std::string_view name) {
  try {
    platform::win::Registry registry = openRegistry();
    auto handle = registry.OpenReadOnly(kHive, key);
    if (!handle || !handle->ValueExists(name)) return std::nullopt;
    return handle->ReadString(name);
  } catch (const platform::win::RegistryError&) {
    return std::nullopt;
  }
}

bool keyExists(std::string_view key) {
  try {
    return openRegistry().KeyExists(kHive, key);
  } catch (const platform::win::RegistryError&) {
    return false;
  }
}

void writeString(std::string_view key, std::string_view name, std::string_view value) {
  if (heldBack) {
    holdBack(
        platform::win::RegistryChange::Kind::SetValue, key,
        {std::string(name), static_cast<std::uint32_t>(platform::win::RegistryValueType::String),
         platform::win::EncodeStringData(value)});
    return;
  }
  platform::win::Registry registry = openRegistry();
  auto handle = registry.Open(kHive, key, true);
  if (!handle) throw platform::win::RegistryError("Failed to open key '" + std::string(key) + "'");
  handle->WriteString(name, value);
}

void createKey(std::string_view key) {
  if (heldBack) return holdBack(platform::win::RegistryChange::Kind::CreateKey, key);
  platform::win::Registry registry = openRegistry();
  if (!registry.Open(kHive, key, true))
    throw platform::win::RegistryError("Failed to create key '" + std::string(key) + "'");
}

void deleteTree(std::string_view key) {
  if (heldBack) {
    if (platform::win::SplitKeyPath(key).empty())
      throw platform::win::RegistryError("Failed to delete key: a hive cannot be deleted");
    return holdBack(platform::win::RegistryChange::Kind::DeleteKey, key);
  }
  openRegistry().DeleteKey(kHive, key);
}

void changeTogether(const std::function<void()>& changes) {
  std::vector<platform::win::RegistryChange> collected;
  heldBack = &collected;
  try {
    changes();
  } catch (...) {
    heldBack = nullptr;
    throw;
  }
  heldBack = nullptr;
  if (!collected.empty()) openRegistry().ApplyChanges(collected, "HKEY_CLASSES_ROOT");
}

}  // namespace platform::com::classes_root
