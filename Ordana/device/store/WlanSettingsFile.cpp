#include "Ordana/device/store/WlanSettingsFile.h"

#include "Ordana/engine/TSetup.h"
#include "Platform/win/AtomicFile.h"

#include <stdexcept>

std::filesystem::path SaveWlanSettingsFile(const TSetup& state, const std::string& text) {
  const std::filesystem::path folder(state.DesktopDir);
  std::error_code error;
  if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error))
    throw std::runtime_error("the desktop folder '" + state.DesktopDir + "' is not a folder");
  const std::string name = state.WlanSettingsFileName();
  // The model name comes from the device: it must name a file in the folder, not a path.
  if (name.find('/') != std::string::npos)
    throw std::runtime_error("the Wi-Fi settings file name is not a plain name");
  const std::filesystem::path file = folder / name;
  platform::win::WritePrivateFile(file, text);
  return file;
}
