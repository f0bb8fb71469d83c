// Thread initialisation, class look-up in a temporary registry, and the registration tool's
// failures (its success paths run against a real server in the Kestrum tests).

#include "Platform/com/ComRuntime.h"
#include "Platform/win/Registry.h"
#include "tests/Platform/win/TempFolder.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace runtime_test {

using namespace platform::com;

namespace {

// The braced text in the registry keys below is this class id's form, as CLSIDFromProgID resolving
// to kClass shows.
inline constexpr CLSID kClass = {0x0A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// Each test gets its own empty temporary registry folder, named through an environment variable,
// and an initialised thread; TearDown undoes both in reverse order.
class ComRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ROUTELYNX_REGISTRY", registry.Path().c_str(), 1);
    CoInitialize(nullptr);
  }
  void TearDown() override {
    CoUninitialize();
    ::unsetenv("ROUTELYNX_REGISTRY");
  }
  // Opens the key under the classes root, creating it when the third argument is true, and writes
  // its default value, the one with the empty name.
  void Write(const std::string& key, const std::string& value) {
    platform::win::Registry(registry.Path())
        .Open(platform::win::Hive::ClassesRoot, key, true)
        ->WriteString("", value);
  }

  TempFolder registry;
};

int RunTool(const std::string& arguments) {
  // Output is discarded; only the exit code matters to the tests that use this helper.
  std::string command = std::string(build_paths::kRegsvr32) + " " + arguments + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  // A run that ended by a signal, rather than a normal exit, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ComThreadInitialisation, CountsPerThread) {
  // Initialisation is counted per thread: the second call answers S_FALSE, and two CoUninitialize
  // calls are needed before the thread reads as uninitialised.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  bool otherThreadInitialised = true;
  // A new thread starts uninitialised, whatever the main thread did.
  std::thread([&] { otherThreadInitialised = IsThreadInitialized(); }).join();
  EXPECT_FALSE(otherThreadInitialised);
  CoUninitialize();
  EXPECT_TRUE(IsThreadInitialized());
  CoUninitialize();
  EXPECT_FALSE(IsThreadInitialized());
}

TEST_F(ComRuntime, CreationNeedsAnInitialisedThread) {
  HRESULT onOtherThread = S_OK;
  std::thread([&] {
    void* object = nullptr;
    // The fixture initialised only the main thread, so creation on this thread is refused.
    onOtherThread = CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
  }).join();
  EXPECT_EQ(onOtherThread, CO_E_NOTINITIALIZED);
}

TEST_F(ComRuntime, ResolvesProgIdsDirectlyAndThroughCurVer) {
  Write("Sample.Thing.1\\CLSID", "{0A0B0C0D-1111-2222-0102-030405060708}");
  // Sample.Thing has no CLSID key of its own; it resolves through CurVer to Sample.Thing.1.
  Write("Sample.Thing\\CurVer", "Sample.Thing.1");
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Sample.Thing.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kClass);
  clsid = {};
  EXPECT_EQ(CLSIDFromProgID(u"Sample.Thing", &clsid), S_OK);
  EXPECT_EQ(clsid, kClass);
  EXPECT_EQ(CLSIDFromProgID(u"Sample.Other", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(u"{0A0B0C0D-1111-2222-0102-030405060708}", &clsid), S_OK);
}

// The checks come in order: no key, then a relative path, then a file writable by others are
// refused; a file that passes the check but is not a library fails to load; a real library without
// entry points gives CO_E_ERRORINDLL.
TEST_F(ComRuntime, RefusesUnregisteredClassesAndUntrustedServerFiles) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);

  const std::string key = "CLSID\\{0A0B0C0D-1111-2222-0102-030405060708}\\InprocServer32";
  Write(key, "relative/Server.so");
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), E_ACCESSDENIED);

  // A server file that others may change is never loaded.
  std::string writable = (registry.Path() / "Server.so").string();
  WriteText(writable, "not a library");
  ::chmod(writable.c_str(), 0666);
  Write(key, writable);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), E_ACCESSDENIED);

  ::chmod(writable.c_str(), 0644);
  // With 0644 the file passes the check and is opened, but it is not a library, so the load fails.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);

  Write(key, build_paths::kPlainLibrary);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_ERRORINDLL);
  // On failure, the out pointer is left null.
  EXPECT_EQ(object, nullptr);
}

TEST_F(ComRuntime, RegistrationToolReportsItsFailuresByExitCode) {
  // Exit 1 is for usage errors: no file, an unknown switch, or two files. Exit 3 means the file
  // cannot be loaded, and 4 means it has no entry points.
  EXPECT_EQ(RunTool(""), 1);
  EXPECT_EQ(RunTool("/s"), 1);
  EXPECT_EQ(RunTool(std::string("/x ") + build_paths::kPlainLibrary), 1);
  EXPECT_EQ(RunTool("/s one.so two.so"), 1);
  EXPECT_EQ(RunTool("/s " + (registry.Path() / "missing.so").string()), 3);
  EXPECT_EQ(RunTool(std::string("/s ") + build_paths::kRegsvr32), 3);  // not a library
  EXPECT_EQ(RunTool(std::string("/s ") + build_paths::kPlainLibrary), 4);
  // Switches are accepted with '-' and in upper case as well as '/'.
  EXPECT_EQ(RunTool(std::string("-S -U ") + build_paths::kPlainLibrary), 4);
}

// What the tool prints and its exit code, run from `folder`.
int RunToolIn(const std::string& folder, const std::string& arguments, std::string& output) {
  // cd first so that a bare file name resolves inside the folder; stderr is merged so the reason
  // can be searched.
  std::string command =
      "cd '" + folder + "' && " + build_paths::kRegsvr32 + " " + arguments + " 2>&1";
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose returns the child's wait status, which is decoded the same way as in RunTool.
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Registration takes only a file that creation would load: the same check refuses it before it is
// loaded, with the reason. The library has no server entry points, so a file past the check
// gives 4.
TEST_F(ComRuntime, RegistrationRefusesAFileThatCreationWouldRefuse) {
  const struct {
    const char* name;
    mode_t mode;
    bool ownedByNobody;
    bool relative;
    int exitCode;
    const char* reason;
  } cases[] = {
      {"group-writable.so", 0775, false, false, 6, "writable by group or others"},
      {"other-owned.so", 0755, true, false, 6, "owned by another user"},
      {"relative.so", 0755, false, true, 6, "not absolute"},
      {"good.so", 0755, false, false, 4, "entry-point"},
  };
  // May be null on systems without that account; the case that needs it is then skipped.
  const passwd* nobody = ::getpwnam("nobody");
  for (const auto& c : cases) {
    // chown to another user needs an effective uid of 0, so this case runs only as root.
    if (c.ownedByNobody && (!nobody || ::geteuid() != 0))
      continue;  // only root can give a file away
    const std::string file = (registry.Path() / c.name).string();
    std::filesystem::copy_file(build_paths::kPlainLibrary, file);
    ::chmod(file.c_str(), c.mode);
    if (c.ownedByNobody) {
      ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    std::string output;
    // The relative case passes the bare name, which resolves in the folder because of the cd.
    EXPECT_EQ(RunToolIn(registry.Path().string(), c.relative ? c.name : file, output), c.exitCode)
        << c.name;
    EXPECT_NE(output.find(c.reason), std::string::npos) << c.name << ": " << output;
    std::string reason;
    // The library check agrees with the tool: it refuses exactly the cases where the tool exits 6.
    EXPECT_EQ(IsTrustedServerFile(c.relative ? c.name : file, &reason), c.exitCode != 6) << c.name;
  }
}

}  // namespace runtime_test
