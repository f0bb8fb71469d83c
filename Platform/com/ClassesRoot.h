#pragma once
// The few registry operations the component runtime needs, all in HKEY_CLASSES_ROOT of the
// registry folder the environment names (so tests can point it at a temporary folder).
// Internal to the runtime.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com::classes_root {

// The key's string value `name` ("" is the default value); nullopt when the key or value is
// missing.
std::optional<std::string> ReadString(std::string_view key, std::string_view name = {});
bool KeyExists(std::string_view key);
// Creates the key when needed and writes a string value. Throws platform::RegistryError on failure.
void WriteString(std::string_view key, std::string_view name, std::string_view value);
void CreateKey(std::string_view key);
// Deletes the key and everything below it; nothing happens when it is missing.
void DeleteTree(std::string_view key);

// Runs `changes`, holding back the writes, key creations and deletions it makes through this
// namespace on this thread, and then applies them in one registry write: all of them or none.
// Reads inside do not see the held-back changes. Throws platform::RegistryError on failure.
void ChangeTogether(const std::function<void()>& changes);

}  // namespace platform::com::classes_root
