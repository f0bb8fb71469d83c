// Kestrum.so registered by the registration tool (run as a process) in a temporary registry, and
// created by both programmatic identifiers.

#include "tests/Libraries/Kestrum/KestrumTestSupport.h"

#include "Platform/com/ServerExports.h"
#include "Platform/win/Registry.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <locale.h>

using namespace kestrum;
using kestrum_test::RunRegsvr32;

namespace {

// Each test gets a fresh RegistryScope, so registrations never carry over between tests.
class KestrumRegistration : public ::testing::Test {
 protected:
  // Opens the registry folder anew on each call, so it reads what the tool process wrote to disk.
  bool KeyExists(const std::string& key) {
    return platform::win::Registry(scope.folder.Path())
        .KeyExists(platform::win::Hive::ClassesRoot, key);
  }
  std::string value(const std::string& key, const std::string& name = "") {
    auto handle = platform::win::Registry(scope.folder.Path())
                      .OpenReadOnly(platform::win::Hive::ClassesRoot, key);
    // "<missing>" never equals an expected value, and it reads plainly in a failure message.
    return handle ? handle->ReadString(name) : "<missing>";
  }
  // The server library as the runtime loaded it (the same handle: it is loaded once).
  void* Library() { return dlopen(build_paths::kKestrum, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD); }

  kestrum_test::RegistryScope scope;
};

const std::string kClassKey = "CLSID\\{52F373E1-C308-4E24-A1E8-B5ECDD6074E9}";

}  // namespace

TEST_F(KestrumRegistration, RegistersBothProgIdsAndCreatesByEither) {
  // The tool runs as a separate process against the same registry folder, which it finds through
  // the environment variable the scope set.
  ASSERT_EQ(RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 0);

  EXPECT_EQ(value("Kestrum.OvTelnetE.1"), "OvTelnetE Class");
  EXPECT_EQ(value("Kestrum.OvTelnetE\\CurVer"), "Kestrum.OvTelnetE.1");
  EXPECT_EQ(value(kClassKey + "\\ProgID"), "Kestrum.OvTelnetE.1");
  EXPECT_EQ(value(kClassKey + "\\VersionIndependentProgID"), "Kestrum.OvTelnetE");
  EXPECT_EQ(value(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  char resolved[PATH_MAX];
  // The server path is compared against its resolved absolute form, so the expected value does not
  // depend on how kKestrum was spelt.
  ASSERT_NE(realpath(build_paths::kKestrum, resolved), nullptr);
  EXPECT_EQ(value(kClassKey + "\\InprocServer32"), resolved);
  // The class's AppID must be the value registered under the library's AppID key.
  EXPECT_EQ(value("AppID\\Kestrum.DLL", "AppID"), value(kClassKey, "AppID"));

  for (const char16_t* progId : {kProgIdOvTelnetE, kProgIdOvTelnetE1}) {
    platform::com::CLSID clsid{};
    EXPECT_EQ(platform::com::CLSIDFromProgID(progId, &clsid), platform::com::S_OK);
    EXPECT_EQ(clsid, CLSID_OvTelnetE);
    platform::com::HRESULT hr = platform::com::E_FAIL;
    auto session = kestrum_test::CreateByProgId(progId, &hr);
    ASSERT_TRUE(session) << std::hex << hr;
    platform::com::Bstr host;
    session->get_HostIP(host.Out());
    // A created object that answers a property read shows it is usable, not merely that creation
    // returned a pointer.
    EXPECT_EQ(host.View(), u"192.168.1.1");
  }
}

TEST_F(KestrumRegistration, UnregisteringRemovesTheServersKeysButNotTheParents) {
  ASSERT_EQ(RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 0);
  ASSERT_EQ(RunRegsvr32(std::string("/u /s ") + build_paths::kKestrum), 0);
  for (const char* key : {"Kestrum.OvTelnetE", "Kestrum.OvTelnetE.1", "AppID\\Kestrum.DLL",
                          "TypeLib\\{1870E7F6-A768-4E79-BC42-16EAB0F579C2}"})
    EXPECT_FALSE(KeyExists(key)) << key;
  EXPECT_FALSE(KeyExists(kClassKey));
  // Unregistering removes only the server's own keys; the shared CLSID and AppID parents stay for
  // other servers.
  EXPECT_TRUE(KeyExists("CLSID"));
  EXPECT_TRUE(KeyExists("AppID"));

  platform::com::HRESULT hr = platform::com::S_OK;
  EXPECT_FALSE(kestrum_test::CreateByProgId(kProgIdOvTelnetE, &hr));
  // Once the ProgID is gone, lookup by name fails with CO_E_CLASSSTRING, and creation by class
  // identifier reports the class as not registered.
  EXPECT_EQ(hr, platform::com::CO_E_CLASSSTRING);
  void* object = nullptr;
  EXPECT_EQ(platform::com::CoCreateInstance(CLSID_OvTelnetE, nullptr, platform::com::CLSCTX_ALL,
                                            platform::com::IID_IUnknown, &object),
            platform::com::REGDB_E_CLASSNOTREG);
}

TEST_F(KestrumRegistration, AFailedRegistrationExitsWithFive) {
  // The registry folder cannot exist below a plain file, so every write fails.
  WriteText(scope.folder / "plain", "x");
  ::setenv("ROUTELYNX_REGISTRY", (scope.folder / "plain" / "registry").c_str(), 1);
  // The tool's exit status for a registration that fails is 5, which the test asserts.
  EXPECT_EQ(RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 5);
}

TEST_F(KestrumRegistration, CannotUnloadWhileAnObjectLives) {
  ASSERT_EQ(RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 0);
  auto session = kestrum_test::CreateByProgId(kProgIdOvTelnetE);
  ASSERT_TRUE(session);
  // Library() passes RTLD_NOLOAD, so it returns the handle the runtime already loaded and never
  // loads a second copy. DllCanUnloadNow is therefore asked about the same module that holds the
  // object.
  auto canUnload =
      reinterpret_cast<platform::com::DllCanUnloadNowFunction>(dlsym(Library(), "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  // S_FALSE while an object lives, and S_OK once the last reference is released.
  EXPECT_EQ(canUnload(), platform::com::S_FALSE);
  session.reset();
  EXPECT_EQ(canUnload(), platform::com::S_OK);
}

TEST_F(KestrumRegistration, RegistrationKeepsTheThreadsLocale) {
  // Loads nothing here; load the library below.
  ASSERT_EQ(RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 0);
  // Creating an object makes the runtime load the library in this process, which Library() needs.
  ASSERT_TRUE(kestrum_test::CreateByProgId(kProgIdOvTelnetE));
  auto registerServer = reinterpret_cast<platform::com::DllRegisterServerFunction>(
      dlsym(Library(), "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  locale_t own = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(own, static_cast<locale_t>(nullptr));
  // uselocale returns the thread's previous locale so that it can be restored afterwards.
  locale_t before = uselocale(own);
  EXPECT_EQ(registerServer(), platform::com::S_OK);
  // Calling uselocale with a null locale only queries. Registration must leave the thread's own
  // locale in place.
  EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), own);
  uselocale(before);
  freelocale(own);
}
