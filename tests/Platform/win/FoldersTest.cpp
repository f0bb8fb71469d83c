/*
 * Checks where ProgramFolder, DesktopFolder and TemporaryFolder point, changing environment
 * variables through a helper that restores them when its scope ends.
 */
#include "Platform/win/Folders.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::win;

namespace {

// Sets an environment variable for one scope and restores it after.
class ScopedEnvironment {
 public:
  // Keeps the old value, if there is one, so the destructor can put it back, or unset the name
  // when it had none; name_ is stored as a bare pointer, so the string must outlive the object.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Folders, ProgramFolderIsTheExecutablesFolderUnlessOverridden) {
  {
    // An empty ROUTELYNX_PROGRAM_DIR counts as unset, so the folder of the running executable is
    // expected.
    ScopedEnvironment unset("ROUTELYNX_PROGRAM_DIR", "");
    EXPECT_EQ(ProgramFolder(), std::filesystem::canonical("/proc/self/exe").parent_path());
  }
  ScopedEnvironment program("ROUTELYNX_PROGRAM_DIR", "/opt/program");
  EXPECT_EQ(ProgramFolder(), "/opt/program");
}

// The order checked: with no user-dirs.dirs the result is $HOME/Desktop; with that file, its
// XDG_DESKTOP_DIR line with $HOME expanded; a non-empty XDG_DESKTOP_DIR variable wins over both.
TEST(Folders, DesktopFolderFollowsXdgUserDirs) {
  TempFolder home;
  ScopedEnvironment homeVar("HOME", home.Path().string());
  ScopedEnvironment config("XDG_CONFIG_HOME", (home / "cfg").string());
  ScopedEnvironment desktop("XDG_DESKTOP_DIR", "");
  EXPECT_EQ(DesktopFolder(), home / "Desktop");
  std::filesystem::create_directories(home / "cfg");
  WriteText(home / "cfg/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n");
  EXPECT_EQ(DesktopFolder(), home / "Рабочий стол");
  ScopedEnvironment direct("XDG_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(DesktopFolder(), "/srv/desk");
}

TEST(Folders, TemporaryFolderExists) {
  EXPECT_TRUE(std::filesystem::is_directory(TemporaryFolder()));
}
