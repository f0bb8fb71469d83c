/*
 * Reads and writes string values and keys in the classes-root hive of a registry opened afresh for
 * each call on the folder the environment names. A thread-local pointer switches the writers from
 * immediate writes to collecting RegistryChange records. ChangeTogether sets that pointer, runs
 * the callback, clears the pointer on every path and then applies the collected batch in one call.
 * The reads turn registry errors into nullopt or false.
 */
#include "Platform/com/ClassesRoot.h"

#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

namespace platform::com::classes_root {

namespace {

// A registry on the folder the environment names now: tests change it between cases.
platform::win::Registry OpenRegistry() {
  return platform::win::Registry(platform::win::Registry::FolderFromEnvironment());
}

constexpr platform::win::Hive kHive = platform::win::Hive::ClassesRoot;

// The changes held back by changeTogether on this thread, or null.
thread_local std::vector<platform::win::RegistryChange>* heldBack = nullptr;

// Precondition: heldBack is non-null, so every caller checks it first. The key is stored split
// into its path parts, and the default value is for records that need no value.
void HoldBack(platform::win::RegistryChange::Kind kind, std::string_view key,
              platform::win::RegistryValue value = {}) {
  heldBack->push_back({kind, kHive, platform::win::SplitKeyPath(key), std::move(value)});
}

}  // namespace

std::optional<std::string> ReadString(std::string_view key, std::string_view name) {
  try {
    platform::win::Registry registry = OpenRegistry();
    auto handle = registry.OpenReadOnly(kHive, key);
    // A missing key and a missing value both give nullopt before any read is tried.
    if (!handle || !handle->ValueExists(name)) return std::nullopt;
    return handle->ReadString(name);
  } catch (const platform::win::RegistryError&) {
    // A failure while opening or reading also gives nullopt, so callers cannot tell it from a
    // missing value.
    return std::nullopt;
  }
}

bool KeyExists(std::string_view key) {
  try {
    return OpenRegistry().KeyExists(kHive, key);
  } catch (const platform::win::RegistryError&) {
    return false;
  }
}

void WriteString(std::string_view key, std::string_view name, std::string_view value) {
  // Inside ChangeTogether nothing is opened: the value is recorded as String-typed encoded data,
  // so any failure surfaces only when the batch is applied.
  if (heldBack) {
    HoldBack(
        platform::win::RegistryChange::Kind::SetValue, key,
        {std::string(name), static_cast<std::uint32_t>(platform::win::RegistryValueType::String),
         platform::win::EncodeStringData(value)});
    return;
  }
  platform::win::Registry registry = OpenRegistry();
  auto handle = registry.Open(kHive, key, true);
  if (!handle) throw platform::win::RegistryError("Failed to open key '" + std::string(key) + "'");
  handle->WriteString(name, value);
}

void CreateKey(std::string_view key) {
  if (heldBack) return HoldBack(platform::win::RegistryChange::Kind::CreateKey, key);
  platform::win::Registry registry = OpenRegistry();
  if (!registry.Open(kHive, key, true))
    throw platform::win::RegistryError("Failed to create key '" + std::string(key) + "'");
}

void DeleteTree(std::string_view key) {
  if (heldBack) {
    // Checked at once because a held-back delete would otherwise fail only at apply time. A key
    // that splits into no parts names the hive itself.
    if (platform::win::SplitKeyPath(key).empty())
      throw platform::win::RegistryError("Failed to delete key: a hive cannot be deleted");
    return HoldBack(platform::win::RegistryChange::Kind::DeleteKey, key);
  }
  OpenRegistry().DeleteKey(kHive, key);
}

void ChangeTogether(const std::function<void()>& changes) {
  // The batch lives in this frame, and heldBack points at it only while `changes` runs.
  std::vector<platform::win::RegistryChange> collected;
  heldBack = &collected;
  try {
    changes();
  } catch (...) {
    // Cleared before rethrowing so that later calls on this thread write directly and never reach
    // the destroyed vector. Nothing collected is applied.
    heldBack = nullptr;
    throw;
  }
  heldBack = nullptr;
  // An empty batch skips opening the registry.
  if (!collected.empty()) OpenRegistry().ApplyChanges(collected, "HKEY_CLASSES_ROOT");
}

}  // namespace platform::com::classes_root
