#pragma once
// The Wi-Fi settings text file the user may keep as a reminder: it holds the network key, so it
// goes only into the user's own desktop folder and is readable by its owner only.

#include <filesystem>
#include <string>

class TSetup;

// Writes text as the file TSetup::WlanSettingsFileName names in the state's desktop folder,
// replacing an older one atomically (a link in its place is replaced, never followed); the path
// written. Throws std::runtime_error when the desktop folder is not an existing folder, and
// std::system_error when the file cannot be written; nothing is written then.
std::filesystem::path SaveWlanSettingsFile(const TSetup& state, const std::string& text);
