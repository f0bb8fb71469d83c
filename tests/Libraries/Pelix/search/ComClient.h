#pragma once
// A client of the registered servers, as the wizard is one: a temporary registry with Pelix.so and
// Kestrum.so registered by the registration tool, a temporary host folder for the search files,
// and objects created by programmatic identifier. The registry and host folder the process used
// before (a program-wide registry of a test environment) are in use again when it ends.

#include "Libraries/Pelix/server/PelixInterfaces.h"

#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/process/ChildProcess.h"
#include "tests/BuildPaths.h"
#include "tests/ServersOnScale.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pelix::search::testing {

class RegisteredServers {
 public:
  explicit RegisteredServers(double timeScale = 1)
      : previousRegistry_(Environment("ROUTELYNX_REGISTRY")),
        previousHost_(Environment("ROUTELYNX_PELIX_HOST_DIR")) {
    char registry[] = "/tmp/pelix-search-registry-XXXXXX";
    registry_ = mkdtemp(registry);
    char host[] = "/tmp/pelix-search-host-XXXXXX";
    host_ = mkdtemp(host);
    setenv("ROUTELYNX_REGISTRY", registry_.c_str(), 1);
    setenv("ROUTELYNX_PELIX_HOST_DIR", host_.c_str(), 1);
    std::string kestrum = build_paths::kKestrum;
    if (timeScale < 1) {
      char servers[] = "/tmp/pelix-search-servers-XXXXXX";
      servers_ = mkdtemp(servers);
      kestrum = servers_on_scale::KestrumOnScale(servers_, timeScale);
    }
    registered_ = Register(build_paths::kPelix) && Register(kestrum.c_str());
    // The rig's device carries a test prefix; the maker's own table stays as it is. The rig's
    // veth pc0 stands in for the PC's wired card.
    std::ofstream(host_ + "/Pelix.ini")
        << "[Maker]\nExtraMacPrefixes=02:52:4C\n[Links]\npc0=wired\n"
        << (timeScale < 1 ? servers_on_scale::TimingSection(timeScale) : "");
  }
  ~RegisteredServers() {
    Restore("ROUTELYNX_REGISTRY", previousRegistry_);
    Restore("ROUTELYNX_PELIX_HOST_DIR", previousHost_);
    std::error_code ignored;
    std::filesystem::remove_all(registry_, ignored);
    std::filesystem::remove_all(host_, ignored);
    if (!servers_.empty()) std::filesystem::remove_all(servers_, ignored);
  }
  bool Registered() const { return registered_; }
  std::string HostFile(const std::string& name) const { return host_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  static bool Register(const char* path) {
    platform::process::ProcessRequest request;
    request.argv = {build_paths::kRegsvr32, "/s", path};
    auto out = platform::process::RunProcess(request, std::chrono::seconds(30));
    return out && out.value().exitCode == 0;
  }
  std::optional<std::string> previousRegistry_;
  std::optional<std::string> previousHost_;
  std::string registry_;
  std::string host_;
  std::string servers_;  // the Kestrum.so registered on a time scale, with its settings
  bool registered_ = false;
};

template <class I>
platform::com::ComPtr<I> CreateByProgId(const char16_t* progId) {
  platform::com::CLSID clsid{};
  platform::com::ComPtr<I> object;
  if (platform::com::CLSIDFromProgID(progId, &clsid) == platform::com::S_OK)
    platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER, I::iid,
                                    object.PutVoid());
  return object;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every byte the simulated console received, in order, as its journal file escapes them.
inline std::string JournalBytes(const std::string& path) {
  std::istringstream lines(ReadFile(path));
  std::string line, bytes;
  while (std::getline(lines, line)) {
    const auto first = line.find('"');
    if (first != std::string::npos && line.size() > first + 1 && line.back() == '"')
      bytes += line.substr(first + 1, line.size() - first - 2);
  }
  return bytes;
}

inline std::string Text(const platform::com::Bstr& text) {
  return platform::com::NarrowLatin1(text.get(), 4096).value_or("?");
}

}  // namespace pelix::search::testing
