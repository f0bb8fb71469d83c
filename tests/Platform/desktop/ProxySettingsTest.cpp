// The desktop's proxy settings switched to a direct connection: GNOME's mode through the real
// GSettings (its key-file store in a private XDG_CONFIG_HOME, the schemas of the system or none,
// a settings service on a bus that never answers), KDE's kioslaverc fixtures of the running
// account and of other accounts, and the password file's accounts.
//
// GLib keeps its settings store and its folders for the whole process, so each GSettings case
// runs in a child process of its own with the environment it names.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <pwd.h>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/desktop/ProxySettings.h"
#include "Platform/process/ChildProcess.h"

namespace fs = std::filesystem;
using platform::desktop::AccountProxies;
using platform::desktop::ProxySetting;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "desktop-proxy-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text, mode_t mode = 0644) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  ::chmod(file.c_str(), mode);
}

std::string Describe(const ProxySetting& s) {
  std::ostringstream out;
  out << "found=" << s.found << " previous=" << s.previous << " direct=" << s.direct
      << " changed=" << s.changed;
  return out.str();
}

struct ChildRun {
  bool ended = false;  // the child finished its work within the test's bound
  std::map<std::string, std::string> lines;
};

// Runs work in a child process with these variables set (an empty value unsets one); its lines
// "name: text" come back through a pipe. A child still running after the bound is killed.
ChildRun InChild(const std::map<std::string, std::string>& environment,
                 const std::function<std::map<std::string, std::string>()>& work,
                 std::chrono::seconds bound = std::chrono::seconds(30)) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    for (const auto& [name, value] : environment) {
      if (value.empty())
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::string text;
    for (const auto& [name, line] : work()) text += name + ": " + line + "\n";
    text += "end: yes\n";
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t put = ::write(pipeFds[1], text.data() + done, text.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string text;
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    pollfd wait{pipeFds[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ChildRun run;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) run.lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  run.ended = run.lines.count("end") == 1;
  return run;
}

// The GSettings key-file store of a private XDG_CONFIG_HOME.
fs::path KeyFile(const fs::path& config) { return config / "glib-2.0" / "settings" / "keyfile"; }

// A child's environment: its own folders, the key-file store, and the system's schemas or none.
std::map<std::string, std::string> Environment(const TempDir& dir, bool schemas) {
  fs::create_directories(dir.Path() / "empty-data");
  fs::create_directories(dir.Path() / "home");
  return {{"HOME", (dir.Path() / "home").string()},
          {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
          {"XDG_RUNTIME_DIR", dir.Path().string()},
          {"GSETTINGS_BACKEND", "keyfile"},
          {"GSETTINGS_SCHEMA_DIR", ""},
          {"DBUS_SESSION_BUS_ADDRESS", ""},
          {"SUDO_UID", ""},
          {"PKEXEC_UID", ""},
          {"XDG_DATA_DIRS", schemas ? "/usr/share" : (dir.Path() / "empty-data").string()}};
}

std::map<std::string, std::string> SwitchCurrentAccount(std::chrono::milliseconds bound) {
  const AccountProxies proxies = platform::desktop::SetDirectForCurrentAccount(bound);
  return {{"gnome", Describe(proxies.gnome)},
          {"gnome problem", proxies.gnome.problem},
          {"kde", Describe(proxies.kde)},
          {"kde problem", proxies.kde.problem},
          {"direct", proxies.Direct() ? "yes" : "no"}};
}

const char* const kKdeFixture =
    "[$Version]\nupdate_info=kioslave.upd:esildap\n\n[Proxy Settings]\nNoProxyFor=localhost\n"
    "ProxyType=1\nhttpProxy=http://proxy.example.invalid 3128\n\n[Cache "
    "Settings]\nMaxCacheAge=604800\n";

struct CurrentCase {
  const char* name;
  bool schemas;                           // the system's GNOME schemas are there
  std::optional<std::string> gnomeStore;  // the key file's text before, none for no file
  std::optional<std::string> kde;         // kioslaverc's text before, none for no file
  std::string gnome, kdeAfter;            // Describe() of each setting after
  std::string keyFileAfter;               // a text the key file holds after ("" no check)
  std::optional<std::string> kdeFileAfter;
  bool direct;
};

void PrintTo(const CurrentCase& c, std::ostream* out) { *out << c.name; }

class CurrentAccount : public ::testing::TestWithParam<CurrentCase> {};

TEST_P(CurrentAccount, SwitchesWhatItFindsAndSaysWhatItFound) {
  if (!fs::exists("/usr/share/glib-2.0/schemas/org.gnome.system.proxy.gschema.xml"))
    GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
  const CurrentCase& c = GetParam();
  TempDir dir;
  const fs::path config = dir.Path() / "config";
  fs::create_directories(config);
  if (c.gnomeStore) WriteText(KeyFile(config), *c.gnomeStore);
  if (c.kde) WriteText(config / "kioslaverc", *c.kde, 0640);
  const ChildRun run = InChild(Environment(dir, c.schemas),
                               [] { return SwitchCurrentAccount(std::chrono::seconds(10)); });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.lines.at("gnome"), c.gnome) << run.lines.at("gnome problem");
  EXPECT_EQ(run.lines.at("kde"), c.kdeAfter) << run.lines.at("kde problem");
  EXPECT_EQ(run.lines.at("direct"), c.direct ? "yes" : "no");
  if (!c.keyFileAfter.empty()) {
    EXPECT_NE(ReadText(KeyFile(config)).find(c.keyFileAfter), std::string::npos)
        << ReadText(KeyFile(config));
  }
  if (c.kdeFileAfter) {
    EXPECT_EQ(ReadText(config / "kioslaverc"), *c.kdeFileAfter);
    struct stat info {};
    ASSERT_EQ(::stat((config / "kioslaverc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the file keeps its mode";
  }
}

std::string KdeFixtureDirect() {
  std::string text = kKdeFixture;
  text.replace(text.find("ProxyType=1"), 11, "ProxyType=0");
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentAccount,
    ::testing::Values(CurrentCase{"ManualGnomeAndKdeProxy", true, "[system/proxy]\nmode='manual'\n",
                                  kKdeFixture, "found=1 previous=manual direct=1 changed=1",
                                  "found=1 previous=1 direct=1 changed=1", "mode='none'",
                                  KdeFixtureDirect(), true},
                      CurrentCase{"AutomaticGnomeAlone", true,
                                  "[system/proxy]\nmode='auto'\nautoconfig-url='http://wpad/x'\n",
                                  std::nullopt, "found=1 previous=auto direct=1 changed=1",
                                  "found=0 previous= direct=0 changed=0",
                                  "autoconfig-url='http://wpad/x'", std::nullopt, true},
                      CurrentCase{"GnomeAlreadyDirect", true, std::nullopt, std::nullopt,
                                  "found=1 previous=none direct=1 changed=0",
                                  "found=0 previous= direct=0 changed=0", "", std::nullopt, true},
                      CurrentCase{"KdeWithoutItsGroup", false, std::nullopt, "[General]\nName=x\n",
                                  "found=0 previous= direct=0 changed=0",
                                  "found=1 previous= direct=1 changed=1", "",
                                  "[General]\nName=x\n\n[Proxy Settings]\nProxyType=0\n", true},
                      CurrentCase{"NeitherDesktop", false, std::nullopt, std::nullopt,
                                  "found=0 previous= direct=0 changed=0",
                                  "found=0 previous= direct=0 changed=0", "", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A kioslaverc that is a link is left alone, and so is the file it points to.
TEST(CurrentAccountKde, ALinkedFileIsNotFollowed) {
  TempDir dir;
  const fs::path config = dir.Path() / "config";
  WriteText(dir.Path() / "elsewhere", kKdeFixture);
  fs::create_directories(config);
  fs::create_symlink(dir.Path() / "elsewhere", config / "kioslaverc");
  const ChildRun run = InChild(Environment(dir, false),
                               [] { return SwitchCurrentAccount(std::chrono::seconds(10)); });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.lines.at("kde"), "found=1 previous= direct=0 changed=0");
  EXPECT_NE(run.lines.at("kde problem").find("symbolic link"), std::string::npos);
  EXPECT_EQ(run.lines.at("direct"), "no");
  EXPECT_EQ(ReadText(dir.Path() / "elsewhere"), kKdeFixture);
}

// A settings service whose bus takes the connection and never answers: the call comes back
// within its bound and says so; the key file is not touched.
TEST(CurrentAccountGnome, ASettingsServiceThatDoesNotAnswerIsNotWaitedFor) {
  if (!fs::exists("/usr/share/glib-2.0/schemas/org.gnome.system.proxy.gschema.xml"))
    GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
  TempDir dir;
  const fs::path socketPath = dir.Path() / "bus";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  // The system's proxy schema with a default of "manual", so that a write is asked for.
  const fs::path schemas = dir.Path() / "schemas";
  fs::create_directories(schemas);
  for (const char* file : {"org.gnome.system.proxy.gschema.xml", "org.gnome.desktop.enums.xml"})
    fs::copy_file(fs::path("/usr/share/glib-2.0/schemas") / file, schemas / file);
  WriteText(schemas / "50_manual.gschema.override", "[org.gnome.system.proxy]\nmode='manual'\n");
  const auto compiled = platform::process::RunProcess(
      {{"glib-compile-schemas", schemas.string()}, {}}, std::chrono::seconds(30));
  ASSERT_TRUE(compiled.IsOk() && compiled.value().exitCode == 0)
      << (compiled.IsOk() ? compiled.value().output : compiled.Status().Message());
  std::map<std::string, std::string> environment = Environment(dir, false);
  environment["GSETTINGS_SCHEMA_DIR"] = schemas.string();
  environment["GSETTINGS_BACKEND"] = "dconf";
  environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socketPath.string();
  const ChildRun run = InChild(environment, [] {
    const AccountProxies proxies =
        platform::desktop::SetDirectForCurrentAccount(std::chrono::milliseconds(1500));
    return std::map<std::string, std::string>{{"gnome", Describe(proxies.gnome)},
                                              {"gnome problem", proxies.gnome.problem},
                                              {"direct", proxies.Direct() ? "yes" : "no"}};
  });
  ::close(listener);
  ASSERT_TRUE(run.ended) << "the call came back";
  EXPECT_EQ(run.lines.at("gnome"), "found=1 previous=manual direct=0 changed=0");
  EXPECT_NE(run.lines.at("gnome problem").find("did not answer within 1500 ms"), std::string::npos)
      << run.lines.at("gnome problem");
  EXPECT_EQ(run.lines.at("direct"), "no");
}

// KDE's file with the proxy type set to direct: every other line stays as it was.
TEST(KdeFile, OnlyTheProxyTypeOfItsGroupChanges) {
  struct Case {
    const char* name;
    std::string before, after, previous;
  };
  const Case cases[] = {
      {"key in its group", "[Proxy Settings]\nProxyType=1\nhttpProxy=http://p 3128\n",
       "[Proxy Settings]\nProxyType=0\nhttpProxy=http://p 3128\n", "1"},
      {"line ends CR LF", "[General]\r\nA=1\r\n[Proxy Settings]\r\nProxyType=2\r\n",
       "[General]\r\nA=1\r\n[Proxy Settings]\r\nProxyType=0\r\n", "2"},
      {"blanks and flags", "[Proxy Settings]\nProxyType[$e] = 4\n",
       "[Proxy Settings]\nProxyType=0\n", "4"},
      {"the same key of another group stays", "[Other]\nProxyType=5\n[Proxy Settings]\nX=1\n",
       "[Other]\nProxyType=5\n[Proxy Settings]\nProxyType=0\nX=1\n", ""},
      {"the last of two counts", "[Proxy Settings]\nProxyType=1\n[Proxy Settings]\nProxyType=3\n",
       "[Proxy Settings]\nProxyType=0\n[Proxy Settings]\nProxyType=0\n", "3"},
      {"no group, no last line end", "[General]\nA=1",
       "[General]\nA=1\n\n[Proxy Settings]\nProxyType=0\n", ""},
      {"empty file", "", "[Proxy Settings]\nProxyType=0\n", ""},
      {"already direct", "[Proxy Settings]\nProxyType=0\n", "[Proxy Settings]\nProxyType=0\n", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string previous = "stale";
    EXPECT_EQ(platform::desktop::WithDirectProxyType(c.before, previous), c.after);
    EXPECT_EQ(previous, c.previous);
  }
}

// Another account's kioslaverc: written only where it is a regular file of that account, reached
// without a link, and then with its owner and mode kept.
TEST(OtherAccount, OnlyItsOwnFileIsWritten) {
  struct Case {
    const char* name;
    bool file, linkedFolder, otherOwner;
    std::string kde;  // Describe() after
    bool direct, unchanged;
  };
  const Case cases[] = {
      {"its own file", true, false, false, "found=1 previous=1 direct=1 changed=1", true, false},
      {"no kioslaverc", false, false, false, "found=0 previous= direct=0 changed=0", false, true},
      {"a file of someone else", true, false, true, "found=1 previous= direct=0 changed=0", false,
       true},
      {"its folder a link", true, true, false, "found=0 previous= direct=0 changed=0", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path home = dir.Path() / "home";
    const fs::path config = c.linkedFolder ? dir.Path() / "elsewhere" : home / ".config";
    fs::create_directories(home);
    fs::create_directories(config);
    if (c.linkedFolder) fs::create_symlink(config, home / ".config");
    if (c.file) WriteText(config / "kioslaverc", kKdeFixture, 0600);
    const platform::desktop::Account account{"alice", c.otherOwner ? ::getuid() + 1 : ::getuid(),
                                             home.string()};
    const AccountProxies proxies = platform::desktop::SetDirectForAccount(account);
    EXPECT_FALSE(proxies.gnome.found) << "another session's GNOME settings are out of reach";
    EXPECT_EQ(Describe(proxies.kde), c.kde) << proxies.kde.problem;
    EXPECT_EQ(proxies.Direct(), c.direct);
    if (c.file) {
      EXPECT_EQ(ReadText(config / "kioslaverc") == kKdeFixture, c.unchanged);
      struct stat info {};
      ASSERT_EQ(::stat((config / "kioslaverc").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0600u);
      EXPECT_EQ(info.st_uid, ::getuid());
    }
    for (const auto& entry : fs::directory_iterator(config))
      EXPECT_EQ(entry.path().filename(), "kioslaverc") << "no file left beside it";
  }
}

// The accounts of people with a home folder, the running one left out.
TEST(OtherAccounts, PeopleWithAHomeFromThePasswordFile) {
  TempDir dir;
  fs::create_directories(dir.Path() / "alice");
  fs::create_directories(dir.Path() / "carol");
  const std::string own = std::to_string(::getuid());
  const fs::path passwd = dir.Path() / "passwd";
  WriteText(passwd,
            "root:x:0:0:root:/root:/bin/bash\n"
            "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
            "alice:x:1000:1000::" +
                (dir.Path() / "alice").string() +
                ":/bin/bash\n"
                "bob:x:1001:1001::" +
                (dir.Path() / "bob").string() +
                ":/bin/bash\n"
                "self:x:" +
                own + ":" + own + "::" + (dir.Path() / "carol").string() +
                ":/bin/bash\n"
                "carol:x:1002:1002::" +
                (dir.Path() / "carol").string() +
                ":/bin/bash\n"
                "nobody:x:65534:65534::" +
                (dir.Path() / "alice").string() + ":/bin/false\n");
  std::vector<std::string> names;
  for (const auto& account : platform::desktop::OtherAccounts(passwd.string()))
    names.push_back(account.name + " " + std::to_string(account.uid));
  std::vector<std::string> expected = {"alice 1000", "carol 1002"};
  if (::getuid() == 1000 || ::getuid() == 1002)
    std::erase_if(expected, [&](const std::string& n) { return n.ends_with(" " + own); });
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(platform::desktop::OtherAccounts((dir.Path() / "none").string()).empty());
}

// Every account of the password file the wizard may reach: the running one's GNOME mode, another
// account's kioslaverc (written as root, its owner kept), and an account without either, which
// makes the whole false while the others are still switched.
TEST(AllAccounts, EveryAccountReachedAndOneWithoutSettings) {
  if (::geteuid() != 0) GTEST_SKIP() << "writing another account's file needs root";
  if (!fs::exists("/usr/share/glib-2.0/schemas/org.gnome.system.proxy.gschema.xml"))
    GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
  TempDir dir;
  const fs::path config = dir.Path() / "config";
  WriteText(KeyFile(config), "[system/proxy]\nmode='manual'\n");
  const fs::path alice = dir.Path() / "alice", bob = dir.Path() / "bob";
  WriteText(alice / ".config" / "kioslaverc", kKdeFixture, 0600);
  fs::create_directories(bob);
  ASSERT_EQ(::chown((alice / ".config" / "kioslaverc").c_str(), 4242, 4242), 0);
  const fs::path passwd = dir.Path() / "passwd";
  WriteText(passwd, "alice:x:4242:4242::" + alice.string() + ":/bin/bash\n" +
                        "bob:x:4243:4243::" + bob.string() + ":/bin/bash\n");
  const ChildRun run = InChild(Environment(dir, true), [&passwd] {
    std::map<std::string, std::string> lines;
    for (const AccountProxies& proxies :
         platform::desktop::SetDirect(true, std::chrono::seconds(10), passwd.string())) {
      const std::string name = proxies.account.uid == ::getuid() ? "own" : proxies.account.name;
      lines[name + " gnome"] = Describe(proxies.gnome);
      lines[name + " kde"] = Describe(proxies.kde);
      lines[name + " direct"] = proxies.Direct() ? "yes" : "no";
    }
    return lines;
  });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.lines.at("own gnome"), "found=1 previous=manual direct=1 changed=1");
  EXPECT_EQ(run.lines.at("own direct"), "yes");
  EXPECT_EQ(run.lines.at("alice gnome"), "found=0 previous= direct=0 changed=0");
  EXPECT_EQ(run.lines.at("alice kde"), "found=1 previous=1 direct=1 changed=1");
  EXPECT_EQ(run.lines.at("alice direct"), "yes");
  EXPECT_EQ(run.lines.at("bob kde"), "found=0 previous= direct=0 changed=0");
  EXPECT_EQ(run.lines.at("bob direct"), "no") << "an account without the settings";
  EXPECT_EQ(ReadText(alice / ".config" / "kioslaverc"), KdeFixtureDirect());
  struct stat info {};
  ASSERT_EQ(::stat((alice / ".config" / "kioslaverc").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4242u) << "the file stays alice's";
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_NE(ReadText(KeyFile(config)).find("mode='none'"), std::string::npos);
  EXPECT_FALSE(fs::exists(bob / ".config")) << "nothing is made for an account without it";
}

// A user id no account of this machine has, for an account of a test's own password file.
uid_t FreeUid() {
  uid_t uid = 4250;
  while (::getpwuid(uid)) ++uid;
  return uid;
}

// In a child of InChild: the test's password file mounted over /etc/passwd in a mount namespace
// of the child's own, so that the system's name service (its source "files") knows the test's
// accounts and no others; the machine's own file stays as it is. Empty when done; else
// "unavailable: ..." where this machine gives no mount namespaces, or what failed.
std::string NameServiceKnows(const fs::path& passwd) {
  if (::unshare(CLONE_NEWNS) != 0)
    return (errno == EPERM ? "unavailable: " : "") + std::string("unshare: ") + strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("private mounts: ") + strerror(errno);
  if (::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
    return std::string("bind mount: ") + strerror(errno);
  return {};
}

// In a child of InChild, after NameServiceKnows: a user record of systemd's user database (a
// drop-in in /run/userdb, on a /run of the child's own), a source of the name service beside the
// password file as LDAP, SSSD or systemd-homed are. True when the name service of this machine
// reads such records (the system's getent finds the account).
bool UserDatabaseKnows(const std::string& name, uid_t uid, const std::string& home) {
  if (::mount("none", "/run", "tmpfs", 0, "mode=0755") != 0) return false;
  const std::string id = std::to_string(uid);
  WriteText(fs::path("/run/userdb") / (name + ".user"),
            "{\"userName\":\"" + name + "\",\"uid\":" + id + ",\"gid\":" + id +
                ",\"homeDirectory\":\"" + home + "\",\"disposition\":\"regular\"}\n");
  std::error_code error;
  fs::create_symlink(name + ".user", fs::path("/run/userdb") / (id + ".user"), error);
  const auto found =
      platform::process::RunProcess({.argv = {"getent", "passwd", id}}, std::chrono::seconds(10));
  return found.IsOk() && found.value().exitCode == 0;
}

// The desktop user who started the wizard through sudo or pkexec: only a plain number naming
// another account that the system's name service knows with an absolute home folder (an
// account of a directory service too: the lookup is the name service's, not the password
// file's), and only while the wizard runs as root. Root is never that user.
TEST(InvokingAccount, OnlyAPlainNumberOfAnotherAccountTheNameServiceKnows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts for the user who started it";
  TempDir dir;
  const uid_t uid = FreeUid();
  const std::string id = std::to_string(uid);
  const fs::path passwd = dir.Path() / "passwd";
  WriteText(passwd, "root:x:0:0:root:/root:/bin/sh\ntester:x:" + id + ":" + id +
                        "::/home/tester:/bin/sh\nhomeless:x:" + std::to_string(uid + 1) +
                        ":1::relative:/bin/sh\n");
  const struct {
    std::string sudo, pkexec;
    bool found;
  } cases[] = {
      {"", "", false},
      {id, "", true},
      {"", id, true},
      {id, "1", true},  // sudo's first
      {id + ";id", "", false},
      {" " + id, "", false},
      {"-1", "", false},
      {"0", "", false},  // root: the account running the wizard
      {"99999999999", "", false},
      {std::to_string(uid + 1), "", false},  // no absolute home folder
      {std::to_string(uid + 2), "", false},  // unknown to the name service
  };
  const ChildRun run = InChild({}, [&] {
    std::map<std::string, std::string> lines;
    lines["namespace"] = NameServiceKnows(passwd);
    if (!lines["namespace"].empty()) return lines;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      for (const auto& [name, value] :
           {std::pair{"SUDO_UID", cases[i].sudo}, std::pair{"PKEXEC_UID", cases[i].pkexec}}) {
        if (!value.empty())
          ::setenv(name, value.c_str(), 1);
        else
          ::unsetenv(name);
      }
      const auto account = platform::desktop::InvokingAccount();
      lines[std::to_string(i)] =
          account ? account->name + " " + std::to_string(account->uid) + " " + account->home : "";
    }
    // An account of the user database alone, in no password file.
    lines["directory"] = "unavailable";
    if (UserDatabaseKnows("dirtester", uid + 3, "/home/dirtester")) {
      ::setenv("SUDO_UID", std::to_string(uid + 3).c_str(), 1);
      const auto account = platform::desktop::InvokingAccount();
      lines["directory"] = account ? account->name + " " + account->home : "";
    }
    return lines;
  });
  ASSERT_TRUE(run.ended);
  if (run.lines.at("namespace").starts_with("unavailable: "))
    GTEST_SKIP() << run.lines.at("namespace");
  ASSERT_EQ(run.lines.at("namespace"), "");
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(run.lines.at(std::to_string(i)),
              cases[i].found ? "tester " + id + " /home/tester" : "")
        << cases[i].sudo << " / " << cases[i].pkexec;
  // Checked where this machine's name service reads systemd's user records (libnss-systemd).
  if (run.lines.at("directory") != "unavailable") {
    EXPECT_EQ(run.lines.at("directory"), "dirtester /home/dirtester");
  }
}

// A test account with a home and a session of its own: the system's account "nobody" (the bus
// daemon wants an account of the system), named "tester" with a home of the test's own in the
// password file the name service reads in the wizard's process (NameServiceKnows); a private
// session bus (dbus-daemon run as the account) at runtimeRoot/<uid>/bus, and GNOME's mode in its
// home's key-file store.
class DesktopUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another account needs root";
    if (!fs::exists("/usr/share/glib-2.0/schemas/org.gnome.system.proxy.gschema.xml"))
      GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) GTEST_SKIP() << "the system has no account \"nobody\"";
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
    ::chmod(dir_.Path().c_str(), 0755);
    home_ = dir_.Path() / "home";
    runtime_ = dir_.Path() / "run";
    WriteText(KeyFile(home_ / ".config"), "[system/proxy]\nmode='manual'\n");
    fs::create_directories(runtime_ / std::to_string(uid_));
    ::chmod((runtime_ / std::to_string(uid_)).c_str(), 0700);
    for (const fs::path& own : {home_, home_ / ".config", home_ / ".config" / "glib-2.0",
                                home_ / ".config" / "glib-2.0" / "settings",
                                KeyFile(home_ / ".config"), runtime_ / std::to_string(uid_)})
      ASSERT_EQ(::chown(own.c_str(), uid_, gid_), 0) << own;
    passwd_ = dir_.Path() / "passwd";
    WriteText(passwd_, "root:x:0:0:root:/root:/bin/sh\ntester:x:" + std::to_string(uid_) + ":" +
                           std::to_string(gid_) + "::" + home_.string() + ":/bin/sh\n");
    const fs::path passwd = passwd_;
    const ChildRun probe = InChild({}, [passwd] {
      return std::map<std::string, std::string>{{"namespace", NameServiceKnows(passwd)}};
    });
    if (probe.ended && probe.lines.at("namespace").starts_with("unavailable: "))
      GTEST_SKIP() << probe.lines.at("namespace");
  }
  void TearDown() override {
    if (bus_ > 0) platform::process::StopProcess(bus_);
  }

  // The account's session bus, started as the account; true once its socket is there.
  bool StartBus() {
    const auto started = platform::process::StartProcess(
        {{"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
          "--clear-groups", "--", "dbus-daemon", "--session", "--nofork", "--nopidfile",
          "--address=unix:path=" + Bus().string()},
         {}});
    if (!started.IsOk()) return false;
    bus_ = started.value();
    for (int i = 0; i < 200 && !fs::exists(Bus()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(Bus());
  }
  fs::path Bus() const { return runtime_ / std::to_string(uid_) / "bus"; }

  // SetDirect as the wizard started by the account through sudo, with the account known to the
  // name service: each account's lines ("namespace": what NameServiceKnows said).
  ChildRun SwitchAsStartedBy(const std::string& sudoUid) {
    std::map<std::string, std::string> environment = Environment(dir_, true);
    environment["SUDO_UID"] = sudoUid;
    const fs::path passwd = passwd_;
    const std::string runtime = runtime_.string();
    return InChild(environment, [passwd, runtime] {
      std::map<std::string, std::string> lines;
      lines["namespace"] = NameServiceKnows(passwd);
      if (!lines["namespace"].empty()) return lines;
      int index = 0;
      for (const AccountProxies& proxies :
           platform::desktop::SetDirect(false, std::chrono::seconds(20), "/dev/null", runtime)) {
        const std::string at = std::to_string(index++);
        lines[at + " account"] = proxies.account.name;
        lines[at + " gnome"] = Describe(proxies.gnome);
        lines[at + " gnome problem"] = proxies.gnome.problem;
      }
      return lines;
    });
  }

  TempDir dir_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  fs::path home_, runtime_, passwd_;
  pid_t bus_ = -1;
};

// The wizard runs as root; the desktop user who started it gets GNOME's mode switched in that
// user's own store, written as that user, and comes first.
TEST_F(DesktopUser, TheUserWhoStartedTheWizardIsSwitchedAsThatUser) {
  ASSERT_TRUE(StartBus());
  const ChildRun run = SwitchAsStartedBy(std::to_string(uid_));
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.lines.at("namespace"), "");
  EXPECT_EQ(run.lines.at("0 account"), "tester");
  EXPECT_EQ(run.lines.at("0 gnome"), "found=1 previous=manual direct=1 changed=1")
      << run.lines.at("0 gnome problem");
  EXPECT_EQ(run.lines.at("1 account"), platform::desktop::CurrentAccount().name)
      << "then the account running the wizard";
  EXPECT_NE(ReadText(KeyFile(home_ / ".config")).find("mode='none'"), std::string::npos)
      << ReadText(KeyFile(home_ / ".config"));
  struct stat info {};
  ASSERT_EQ(::stat(KeyFile(home_ / ".config").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, uid_) << "written by the user, not by root";
}

// Without the user's session bus nothing is written, and the problem says so; a bus socket that
// is not the user's own is no session of the user.
TEST_F(DesktopUser, WithoutTheUsersOwnSessionBusNothingIsWritten) {
  for (const bool foreignSocket : {false, true}) {
    SCOPED_TRACE(foreignSocket ? "a socket of root's" : "no bus");
    if (foreignSocket) {
      const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Bus().c_str());
      ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(listener);
    }
    const ChildRun run = SwitchAsStartedBy(std::to_string(uid_));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.lines.at("namespace"), "");
    EXPECT_EQ(run.lines.at("0 account"), "tester");
    EXPECT_EQ(run.lines.at("0 gnome"), "found=0 previous= direct=0 changed=0");
    EXPECT_NE(run.lines.at("0 gnome problem").find("no session bus of tester"), std::string::npos)
        << run.lines.at("0 gnome problem");
    EXPECT_NE(ReadText(KeyFile(home_ / ".config")).find("mode='manual'"), std::string::npos);
  }
}

}  // namespace
