#pragma once
// The component servers of a test rig on the test clock: the same fraction of their own fixed
// waits (Kestrum's pacing and login silence, the search's pauses and listening windows) as the
// end-to-end walks hand them, through the servers' own settings files. Kestrum reads Kestrum.ini
// beside its library, so a rig registers a copy of the library in a folder of its own and the
// build's stays as built; Pelix reads Pelix.ini in its host folder. Time-outs that wait for a
// device's answer take no factor (see Platform/win/TimeScale.h).

#include "Platform/win/TimeScale.h"
#include "tests/BuildPaths.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>

namespace servers_on_scale {

// The walks' fraction.
inline constexpr double kRigTimeScale = 0.01;

// The settings file's section that puts a server's own waits on `scale`.
inline std::string TimingSection(double scale) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, scale);
  return "[" + std::string(platform::win::TimeScale::kSection) + "]\n" +
         platform::win::TimeScale::kKey + "=" + std::string(text, written.ptr) + "\n";
}

// A copy of Kestrum.so in `folder` with Kestrum.ini beside it on `scale`; the copy's path, to
// register. Throws when the copy cannot be made.
inline std::string KestrumOnScale(const std::filesystem::path& folder, double scale) {
  const std::filesystem::path server = folder / "Kestrum.so";
  std::filesystem::copy_file(build_paths::kKestrum, server,
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "Kestrum.ini") << TimingSection(scale);
  return server.string();
}

}  // namespace servers_on_scale
