#include "ClassesRoot.h"

#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

namespace com::classes_root {

namespace {

// A registry on the folder the environment names now: tests change it between cases.
platform::Registry openRegistry()
{
    return platform::Registry(platform::Registry::FolderFromEnvironment());
}

constexpr platform::Hive kHive = platform::Hive::ClassesRoot;

// The changes held back by changeTogether on this thread, or null.
thread_local std::vector<platform::RegistryChange>* heldBack = nullptr;

void holdBack(platform::RegistryChange::Kind kind, std::string_view key, platform::RegistryValue value = {})
{
    heldBack->push_back({kind, kHive, platform::SplitKeyPath(key), std::move(value)});
}

} // namespace

std::optional<std::string> readString(std::string_view key, std::string_view name)
{
    try {
        platform::Registry registry = openRegistry();
        auto handle = registry.OpenReadOnly(kHive, key);
        if (!handle || !handle->ValueExists(name))
            return std::nullopt;
        return handle->ReadString(name);
    } catch (const platform::RegistryError&) {
        return std::nullopt;
    }
}

bool keyExists(std::string_view key)
{
    try {
        return openRegistry().KeyExists(kHive, key);
    } catch (const platform::RegistryError&) {
        return false;
    }
}

void writeString(std::string_view key, std::string_view name, std::string_view value)
{
    if (heldBack) {
        holdBack(platform::RegistryChange::Kind::SetValue, key,
                 {std::string(name), static_cast<std::uint32_t>(platform::RegistryValueType::String),
                  platform::EncodeStringData(value)});
        return;
    }
    platform::Registry registry = openRegistry();
    auto handle = registry.Open(kHive, key, true);
    if (!handle)
        throw platform::RegistryError("Failed to open key '" + std::string(key) + "'");
    handle->WriteString(name, value);
}

void createKey(std::string_view key)
{
    if (heldBack)
        return holdBack(platform::RegistryChange::Kind::CreateKey, key);
    platform::Registry registry = openRegistry();
    if (!registry.Open(kHive, key, true))
        throw platform::RegistryError("Failed to create key '" + std::string(key) + "'");
}

void deleteTree(std::string_view key)
{
    if (heldBack) {
        if (platform::SplitKeyPath(key).empty())
            throw platform::RegistryError("Failed to delete key: a hive cannot be deleted");
        return holdBack(platform::RegistryChange::Kind::DeleteKey, key);
    }
    openRegistry().DeleteKey(kHive, key);
}

void changeTogether(const std::function<void()>& changes)
{
    std::vector<platform::RegistryChange> collected;
    heldBack = &collected;
    try {
        changes();
    } catch (...) {
        heldBack = nullptr;
        throw;
    }
    heldBack = nullptr;
    if (!collected.empty())
        openRegistry().ApplyChanges(collected, "HKEY_CLASSES_ROOT");
}

} // namespace com::classes_root
