// What a server's registration writes, and that writing it again as it stands leaves the hive
// file alone (the wizard registers its servers at every start).

#include "Platform/com/ServerRegistration.h"
#include "Platform/win/Registry.h"
#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace platform::com;

namespace {

inline constexpr CLSID kClass = {0x0A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr GUID kAppId = {0x1A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr GUID kLibrary = {0x2A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr IID kInterface = {0x3A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// One class named Probe; its ProgID key appears below as "Sample.Probe", the server name and the
// class name joined.
const ServerClass kClasses[] = {{&kClass, "Probe", nullptr}};
const ServerInterface kInterfaces[] = {{&kInterface, "IProbe"}};
// The type library is described as 1.0, which the TypeLib key checked below carries as its version
// level.
const ServerDescription kServer = {"Sample", &kAppId,    &kLibrary, "Sample 1.0 Type Library",
                                   kClasses, kInterfaces};

// If stat fails, the zero-initialised struct is returned. The inode is what matters: a hive file
// written anew gets a new inode.
struct stat HiveStat(const TempFolder& folder) {
  struct stat info {};
  ::stat((folder / "HKEY_CLASSES_ROOT.reg").c_str(), &info);
  return info;
}

}  // namespace

TEST(ServerRegistration, WritesEverythingAndLeavesAnUnchangedHiveAlone) {
  TempFolder folder;
  ::setenv("ROUTELYNX_REGISTRY", folder.Path().c_str(), 1);
  ASSERT_EQ(RegisterServer(kServer, "/opt/sample/Sample.so"), S_OK);
  platform::win::Registry registry(folder.Path());
  const char* const keys[] = {"AppID\\{1A0B0C0D-1111-2222-0102-030405060708}",
                              "Sample.Probe\\CurVer",
                              "CLSID\\{0A0B0C0D-1111-2222-0102-030405060708}\\Programmable",
                              "TypeLib\\{2A0B0C0D-1111-2222-0102-030405060708}\\1.0\\HELPDIR",
                              "Interface\\{3A0B0C0D-1111-2222-0102-030405060708}\\TypeLib"};
  for (const char* key : keys)
    EXPECT_TRUE(registry.KeyExists(platform::win::Hive::ClassesRoot, key)) << key;
  // InprocServer32's default value is the path exactly as given to RegisterServer.
  EXPECT_EQ(registry
                .OpenReadOnly(platform::win::Hive::ClassesRoot,
                              "CLSID\\{0A0B0C0D-1111-2222-0102-030405060708}\\InprocServer32")
                ->ReadString(""),
            "/opt/sample/Sample.so");

  const struct stat before = HiveStat(folder);
  ASSERT_EQ(RegisterServer(kServer, "/opt/sample/Sample.so"), S_OK);
  // The same description and path leave the hive file untouched, so its inode is unchanged.
  EXPECT_EQ(HiveStat(folder).st_ino, before.st_ino) << "the same registration rewrote the hive";
  ASSERT_EQ(RegisterServer(kServer, "/opt/other/Sample.so"), S_OK);
  // A changed path makes registration replace the hive file, which gets a new inode.
  EXPECT_NE(HiveStat(folder).st_ino, before.st_ino);
  ::unsetenv("ROUTELYNX_REGISTRY");
}
