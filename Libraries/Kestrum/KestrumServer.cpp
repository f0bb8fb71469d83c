// Kestrum.so: the component server with the telnet session object.

#include "Libraries/Kestrum/COvTelnetE.h"
#include "Platform/com/ServerModule.h"
#include "Platform/com/ServerShell.h"
#include "Platform/win/TimeScale.h"

#include <filesystem>

namespace {

// The server's settings file, Kestrum.ini beside the server library; [Timing] TimeScale there
// shortens the sessions' own pauses (see COvTelnetE::SetTimeScale).
platform::win::TimeScale SessionTimeScale() {
  const std::string module = platform::com::ThisModulePath();
  if (module.empty()) return {};
  return platform::win::TimeScale::Load(std::filesystem::path(module).parent_path() /
                                        "Kestrum.ini");
}

// Each session reads the settings file when it is created.
platform::com::HRESULT CreateSession(const platform::com::IID& iid, void** object) noexcept {
  if (!object) return platform::com::E_POINTER;
  *object = nullptr;
  platform::win::TimeScale scale;
  try {
    scale = SessionTimeScale();
  } catch (...) {
    // No settings: every pause as written.
  }
  kestrum::COvTelnetE* instance = kestrum::COvTelnetE::Create<kestrum::COvTelnetE>();
  if (!instance) return platform::com::E_OUTOFMEMORY;
  instance->SetTimeScale(scale);
  const platform::com::HRESULT hr = instance->QueryInterface(iid, object);
  instance->Release();
  return hr;
}

const platform::com::ServerClass kClasses[] = {
    {&kestrum::CLSID_OvTelnetE, "OvTelnetE", &CreateSession},
};

const platform::com::ServerInterface kInterfaces[] = {
    {&kestrum::IID_IOvTelnetE, "IOvTelnetE"},
    {&kestrum::DIID__IOvTelnetEEvents, "_IOvTelnetEEvents"},
};

const platform::com::ServerDescription kServer = {
    "Kestrum",
    &kestrum::APPID_Kestrum,
    &kestrum::LIBID_KestrumLib,
    "Kestrum 1.0 Type Library",
    kClasses,
    kInterfaces,
};

}  // namespace

const platform::com::ServerDescription& platform::com::ComponentServer() { return kServer; }
