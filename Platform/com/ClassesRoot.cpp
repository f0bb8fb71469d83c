#include "ClassesRoot.h"

#include "Platform/win/Registry.h"

namespace com::classes_root {

namespace {

// A registry on the folder the environment names now: tests change it between cases.
platform::Registry openRegistry()
{
    return platform::Registry(platform::Registry::FolderFromEnvironment());
}

constexpr platform::Hive kHive = platform::Hive::ClassesRoot;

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
    platform::Registry registry = openRegistry();
    auto handle = registry.Open(kHive, key, true);
    if (!handle)
        throw platform::RegistryError("Failed to open key '" + std::string(key) + "'");
    handle->WriteString(name, value);
}

void createKey(std::string_view key)
{
    platform::Registry registry = openRegistry();
    if (!registry.Open(kHive, key, true))
        throw platform::RegistryError("Failed to create key '" + std::string(key) + "'");
}

void deleteTree(std::string_view key)
{
    openRegistry().DeleteKey(kHive, key);
}

} // namespace com::classes_root
