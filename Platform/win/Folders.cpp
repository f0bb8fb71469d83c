/*
 * Finds the folders the program works in: its executable's folder, the user's desktop and the
 * temporary folder. Each lookup tries environment variables first, then system records, then a
 * fixed default. ProgramFolder, DesktopFolder and TemporaryFolder fall back to the current folder
 * or a fixed path rather than returning an empty one.
 */
#include "Platform/win/Folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace platform::win {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path HomeFolder() {
  std::string home = Environment("HOME");
  // When HOME is unset or empty, the password entry of the real user gives the home folder; when
  // neither yields one, "/" is used.
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid())) home = entry->pw_dir;
  }
  return home.empty() ? std::filesystem::path("/") : std::filesystem::path(home);
}

// XDG_DESKTOP_DIR="$HOME/Desktop" from user-dirs.dirs, with $HOME expanded; empty when absent.
std::filesystem::path DesktopFromUserDirs(const std::filesystem::path& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  const std::filesystem::path file =
      (config.empty() ? home / ".config" : std::filesystem::path(config)) / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string prefix = "XDG_DESKTOP_DIR=\"";
  while (std::getline(in, line)) {
    // Only lines of the form prefix, value, closing quote are taken. The size check stops a line
    // that is the bare prefix from using the prefix's own quote as the closing one.
    if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"')
      continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // For example, "$HOME/Desktop" becomes home plus "/Desktop". A relative value that does not
    // start with $HOME is ignored, and the search goes on to later lines.
    if (value.starts_with("$HOME")) return home.string() + value.substr(5);
    if (value.starts_with("/")) return value;
  }
  return {};
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path ProgramFolder() {
  const std::string overridden = Environment("ROUTELYNX_PROGRAM_DIR");
  if (!overridden.empty()) return overridden;
  const auto folder = ExecutableFolder();
  return folder.empty() ? std::filesystem::current_path() : folder;
}

std::filesystem::path DesktopFolder() {
  const std::string overridden = Environment("XDG_DESKTOP_DIR");
  if (!overridden.empty()) return overridden;
  const auto home = HomeFolder();
  const auto fromUserDirs = DesktopFromUserDirs(home);
  return fromUserDirs.empty() ? home / "Desktop" : fromUserDirs;
}

std::filesystem::path TemporaryFolder() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace platform::win
