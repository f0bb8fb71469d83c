#pragma once
// Shared by the Kestrum tests and benchmark: a temporary registry with Kestrum.so registered by
// the registration tool, object creation by programmatic identifier, and simulated devices.

#include "Libraries/Kestrum/IOvTelnetE.h"

#include "tools/devsim/ConsoleServer.h"
#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "tests/Platform/win/TempFolder.h"
#include "tests/BuildPaths.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kestrum_test {

// Runs the registration tool as a process against the registry folder in the environment.
inline int RunRegsvr32(const std::string& arguments) {
  std::string command = std::string(build_paths::kRegsvr32) + " " + arguments + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A temporary registry for this process, with the runtime initialised on the calling thread.
class RegistryScope {
 public:
  RegistryScope() {
    ::setenv("ROUTELYNX_REGISTRY", folder.Path().c_str(), 1);
    platform::com::CoInitialize(nullptr);
  }
  ~RegistryScope() {
    platform::com::CoUninitialize();
    ::unsetenv("ROUTELYNX_REGISTRY");
  }
  TempFolder folder;
};

// Creates the session object by programmatic identifier; empty when that fails.
template <class Interface = kestrum::IOvTelnetE>
platform::com::ComPtr<Interface> CreateByProgId(const char16_t* progId,
                                                platform::com::HRESULT* error = nullptr) {
  platform::com::CLSID clsid{};
  platform::com::HRESULT hr = platform::com::CLSIDFromProgID(progId, &clsid);
  platform::com::ComPtr<Interface> object;
  if (platform::com::SUCCEEDED(hr))
    hr = platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                                         Interface::iid, object.PutVoid());
  if (error) *error = hr;
  return object;
}

inline devsim::DeviceProfile DeviceProfile(const std::string& text) {
  return devsim::DeviceProfile::Parse(text);
}

// A device with the given login style and a few commands; starts on 127.0.0.1 at a free port.
inline std::string StandardProfile(const std::string& deviceSection) {
  return "[device]\n" + deviceSection +
         "\n[command show version]\nreply = Product model : R-5300\nreply = Firmware version : "
         "V2.0(AB.1)\n"
         "[command drop]\naction = drop\n"
         "[command exit]\naction = close\n";
}

// Points a session at a running device.
inline void AimAt(kestrum::IOvTelnetE* session, const devsim::ConsoleServer& device) {
  platform::com::Bstr host(u"127.0.0.1");
  session->put_HostIP(host.get());
  session->put_HostPort(device.Port());
}

}  // namespace kestrum_test
