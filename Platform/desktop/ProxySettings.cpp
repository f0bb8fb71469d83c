/*
 * Switches the desktop proxy of one or more accounts to direct, in GNOME's GSettings key
 * org.gnome.system.proxy mode (set to none) and in KDE's ProxyType in kioslaverc (set to 0).
 * SetDirect handles the account that invoked a root run through SUDO_UID or PKEXEC_UID, by running
 * gsettings as that account on its session bus. It then handles this process's account, with
 * GSettings in-process on a bounded worker thread, and, when asked, other accounts from a passwd
 * file, for KDE only. Each result records whether settings were found, the previous value, whether
 * they are now direct or were changed, and a problem text. Every write is confirmed by reading
 * back, or is made with a temporary file renamed into place.
 */
#include "Platform/desktop/ProxySettings.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "Platform/process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::desktop {

namespace {

// GNOME's value none and KDE's ProxyType 0 are the values treated as direct throughout.
constexpr const char* kGnomeSchema = "org.gnome.system.proxy";
constexpr const char* kGnomeKey = "mode";
constexpr const char* kGnomeDirect = "none";
constexpr const char* kKdeFile = "kioslaverc";
constexpr const char* kKdeGroup = "[Proxy Settings]";
constexpr const char* kKdeKey = "ProxyType";
// A kioslaverc larger than this is no settings file of KDE's: it is left alone.
constexpr std::size_t kLargestKdeFile = 1024 * 1024;
// The accounts of people on Debian (login.defs UID_MIN and the top of the range it hands out).
constexpr uid_t kFirstPersonUid = 1000;
constexpr uid_t kLastPersonUid = 59999;

// Builds text such as "kioslaverc cannot be read: Permission denied" from an errno value the
// caller saved.
std::string Errno(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Owns one descriptor and closes it on scope exit, so each early return in SetKde releases the
// folder, source and temporary file; -1 means none.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// ---- GNOME ----

// What the GSettings worker learned, shared with the caller that may stop waiting for it.
struct GnomeProgress {
  // Guards setting, which the worker fills step by step while the caller may copy it after giving
  // up waiting.
  std::mutex mutex;
  ProxySetting setting;
};

// unique_ptr deleter that drops a GObject reference with g_object_unref instead of calling delete.
template <class T>
struct GUnref {
  void operator()(T* object) const { g_object_unref(object); }
};

// Runs on the worker thread. It checks the schema and key and refuses a memory-only backend. It
// records the old mode and writes none only when the mode differs and the key is writable, then
// reads back to confirm.
void SetGnome(GnomeProgress& progress) {
  // Each change is applied under the mutex, so a caller that stops waiting copies the state
  // between whole steps, never in the middle of one.
  const auto report = [&progress](const auto& change) {
    std::lock_guard lock(progress.mutex);
    change(progress.setting);
  };
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source ? g_settings_schema_source_lookup(source, kGnomeSchema, TRUE) : nullptr;
  if (!schema || !g_settings_schema_has_key(schema, kGnomeKey)) {
    if (schema) g_settings_schema_unref(schema);
    report([](ProxySetting& s) { s.problem = "no GNOME proxy settings (org.gnome.system.proxy)"; });
    return;
  }
  std::unique_ptr<GSettingsBackend, GUnref<GSettingsBackend>> backend(
      g_settings_backend_get_default());
  // Without a settings store GIO keeps values in memory only: nothing would last.
  if (!backend || std::strcmp(G_OBJECT_TYPE_NAME(backend.get()), "GMemorySettingsBackend") == 0) {
    g_settings_schema_unref(schema);
    report([](ProxySetting& s) {
      s.problem = "no settings store for the desktop (GSettings keeps values in memory only)";
    });
    return;
  }
  std::unique_ptr<GSettings, GUnref<GSettings>> settings(
      g_settings_new_full(schema, backend.get(), nullptr));
  // The GSettings object keeps its own reference to the schema, so the lookup's reference is
  // dropped here.
  g_settings_schema_unref(schema);
  const auto read = [&settings] {
    gchar* value = g_settings_get_string(settings.get(), kGnomeKey);
    std::string text = value ? value : "";
    g_free(value);
    return text;
  };
  // found and previous are reported before any write, so a later failure or a timeout still tells
  // what the mode was.
  const std::string previous = read();
  report([&previous](ProxySetting& s) {
    s.found = true;
    s.previous = previous;
  });
  // Already none: direct without writing, and changed stays false.
  if (previous == kGnomeDirect) {
    report([](ProxySetting& s) { s.direct = true; });
    return;
  }
  if (!g_settings_is_writable(settings.get(), kGnomeKey)) {
    report([](ProxySetting& s) { s.problem = "the proxy mode is locked"; });
    return;
  }
  if (!g_settings_set_string(settings.get(), kGnomeKey, kGnomeDirect)) {
    report([](ProxySetting& s) { s.problem = "the settings refused the value"; });
    return;
  }
  // Flushes pending writes to the backend so that the read-back below sees what was stored.
  g_settings_sync();
  // Read once more: a store that could not keep the value gives the old one back.
  if (read() == kGnomeDirect)
    report([](ProxySetting& s) { s.direct = s.changed = true; });
  else
    report([](ProxySetting& s) { s.problem = "the settings store did not keep the value"; });
}

// Runs SetGnome on a detached thread and waits at most bound; the shared pointers keep the
// progress and the promise alive for the worker after this function returns.
ProxySetting SetGnomeBounded(std::chrono::milliseconds bound) {
  auto progress = std::make_shared<GnomeProgress>();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // The worker owns what it shares; a service that never answers leaves it waiting on its own.
  std::thread([progress, done] {
    SetGnome(*progress);
    done->set_value();
  }).detach();
  const bool inTime = finished.wait_for(bound) == std::future_status::ready;
  std::lock_guard lock(progress->mutex);
  ProxySetting setting = progress->setting;
  // Past the bound, found and previous stay as reported so far, but direct and changed are
  // cleared; with a bound of 3000 ms the problem reads "...did not answer within 3000 ms".
  if (!inTime) {
    setting.direct = setting.changed = false;
    setting.problem = "the desktop's settings service did not answer within " +
                      std::to_string(bound.count()) + " ms";
  }
  return setting;
}

// ---- GNOME of another account, as that account ----

// A user id as SUDO_UID and PKEXEC_UID give it: digits alone, within the type.
std::optional<uid_t> PlainUid(const char* text) {
  // More than ten characters is refused before any arithmetic, so the 64-bit sum cannot overflow:
  // ten digits reach at most 9999999999.
  if (!text || !*text || std::strlen(text) > 10) return std::nullopt;
  unsigned long long value = 0;
  for (const char* at = text; *at; ++at) {
    if (*at < '0' || *at > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(*at - '0');
  }
  // The all-ones value and anything above it are refused; with a 32-bit uid_t, "4294967295" and
  // "9999999999" both fail.
  if (value >= static_cast<unsigned long long>(static_cast<uid_t>(-1))) return std::nullopt;
  return static_cast<uid_t>(value);
}

// The account of the user id as the system's name service knows it (the password file, or a
// directory service such as LDAP, SSSD or systemd-homed): only one with a name and an absolute
// home folder.
std::optional<Account> AccountOfUid(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  int error = 0;
  // A record larger than the buffer asks for a larger one (ERANGE), up to a bound.
  while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < 1024 * 1024)
    buffer.resize(buffer.size() * 2);
  if (error != 0 || !found) return std::nullopt;
  // An account without a name, or whose home is not absolute, is refused, since paths are built
  // from the home.
  if (!found->pw_name || !*found->pw_name || !found->pw_dir || found->pw_dir[0] != '/')
    return std::nullopt;
  return Account{found->pw_name, found->pw_uid, found->pw_dir, found->pw_gid};
}

// A value as gsettings prints it ('manual'), without its quotes.
std::string GsettingsValue(std::string text) {
  // Keeps the first line, then strips one pair of single quotes: "'manual'\n" becomes manual,
  // while "true\n" stays true.
  text = std::string(text.begin(), std::find(text.begin(), text.end(), '\n'));
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    text = text.substr(1, text.size() - 2);
  return text;
}

std::string FirstLine(const std::string& text) {
  const std::string line(text.begin(), std::find(text.begin(), text.end(), '\n'));
  // Gives a one-line problem text from a program's error output, or "no message" when its first
  // line is empty.
  return line.empty() ? std::string("no message") : line;
}

// ---- KDE ----

std::string LineEnd(const std::string& line) {
  // Returns the line's own ending so a rewritten line keeps the file's style: "\r\n", "\n", or
  // empty for a last line that has none.
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
  if (!line.empty() && line.back() == '\n') return "\n";
  return "";
}

std::string Trimmed(const std::string& text) {
  // Strips spaces, tabs and line ends on both sides; blank text gives an empty string.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The key of a line "Key[$flags]=value", without its flags; empty for no key line.
std::string KeyOf(const std::string& line, std::string& value) {
  // E.g. "ProxyType[$i] = 1" gives key ProxyType and value 1; a line without '=' gives an empty
  // key and leaves value unchanged.
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return {};
  std::string key = Trimmed(line.substr(0, equals));
  const std::size_t flags = key.find('[');
  if (flags != std::string::npos) key = Trimmed(key.substr(0, flags));
  value = Trimmed(line.substr(equals + 1));
  return key;
}

// Makes ProxyType 0 in kioslaverc inside configDir, refusing anything that is not a regular file
// of the account of at most 1 MiB. Every later open, create and rename goes through the folder
// descriptor, so the folder checked is the folder written.
ProxySetting SetKde(const std::string& configDir, const Account& account, bool ownAccount) {
  ProxySetting setting;
  // Another account's folders are that account's: a link there is not followed.
  Fd dir(::open(configDir.c_str(),
                O_RDONLY | O_DIRECTORY | O_CLOEXEC | (ownAccount ? 0 : O_NOFOLLOW)));
  if (dir.get() < 0) {
    setting.problem = errno == ENOENT
                          ? std::string("no kioslaverc")
                          : Errno("the folder " + configDir + " cannot be opened", errno);
    return setting;
  }
  // O_NOFOLLOW makes a linked kioslaverc fail with ELOOP, and O_NONBLOCK keeps a FIFO from
  // blocking the open before fstat rejects it.
  Fd file(::openat(dir.get(), kKdeFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT) {
      setting.problem = "no kioslaverc";
      return setting;
    }
    // found is set because something is there, even though it cannot be used.
    setting.found = true;
    setting.problem = error == ELOOP ? std::string("kioslaverc is a symbolic link: left alone")
                                     : Errno("kioslaverc cannot be read", error);
    return setting;
  }
  struct stat info {};
  // fstat on the open descriptor checks the very file that will be read, not the path.
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    setting.problem = "kioslaverc is no regular file: left alone";
    return setting;
  }
  setting.found = true;
  // Only a file owned by the target account is changed.
  if (info.st_uid != account.uid) {
    setting.problem = "kioslaverc belongs to another user: left alone";
    return setting;
  }
  if (static_cast<std::size_t>(info.st_size) > kLargestKdeFile) {
    setting.problem = "kioslaverc is too large for a settings file: left alone";
    return setting;
  }
  std::string text;
  char buffer[8192];
  for (ssize_t got; (got = ::read(file.get(), buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      setting.problem = Errno("kioslaverc cannot be read", errno);
      return setting;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    // The size is checked again while reading, because the file can grow after fstat.
    if (text.size() > kLargestKdeFile) {
      setting.problem = "kioslaverc is too large for a settings file: left alone";
      return setting;
    }
  }
  // Fills previous from the text; a previous value of "0" means already direct, so nothing is
  // written and changed stays false.
  const std::string written = WithDirectProxyType(text, setting.previous);
  if (setting.previous == "0") {
    setting.direct = true;
    return setting;
  }
  // A new file beside it, then renamed over it: the old one stays whole until the new one is.
  std::mt19937_64 random(std::random_device{}());
  // The temporary name starts with a dot, sits in the same folder so the rename stays within one
  // file system, and ends in a random number below 1000000000.
  const std::string temporary =
      std::string(".") + kKdeFile + ".routelynx-" + std::to_string(random() % 1000000000ULL);
  // O_EXCL with O_NOFOLLOW only ever creates a new file: an existing file or link of that name
  // makes the open fail.
  Fd out(::openat(dir.get(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 07777));
  if (out.get() < 0) {
    setting.problem = Errno("kioslaverc cannot be written", errno);
    return setting;
  }
  // Saves errno before unlinkat can change it, then removes the temporary file, so a failure
  // leaves only the untouched original.
  const auto fail = [&](const std::string& what) {
    const int error = errno;
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    setting.problem = Errno(what, error);
    return setting;
  };
  std::size_t done = 0;
  // write may take fewer bytes than offered; the loop resumes at done, and a zero-byte or failed
  // write aborts.
  while (done < written.size()) {
    const ssize_t put = ::write(out.get(), written.data() + done, written.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return fail("kioslaverc cannot be written");
    done += static_cast<std::size_t>(put);
  }
  // It stays the account's own file, with its mode.
  if ((::geteuid() == 0 && ::fchown(out.get(), info.st_uid, info.st_gid) != 0) ||
      ::fchmod(out.get(), info.st_mode & 07777) != 0)
    return fail("kioslaverc's owner cannot be kept");
  // The data reaches the disk before the rename makes it the live file.
  if (::fsync(out.get()) != 0) return fail("kioslaverc cannot be synced");
  if (::renameat(dir.get(), temporary.c_str(), dir.get(), kKdeFile) != 0)
    return fail("kioslaverc cannot be replaced");
  ::fsync(dir.get());
  setting.direct = setting.changed = true;
  return setting;
}

std::string OwnConfigDir(const Account& account) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only as an absolute path; otherwise home/.config is used.
  if (config && config[0] == '/') return config;
  return account.home + "/.config";
}

}  // namespace

bool AccountProxies::Direct() const {
  // False when neither desktop's settings were found; otherwise each one found must be direct,
  // e.g. GNOME direct and no kioslaverc gives true.
  if (!gnome.found && !kde.found) return false;
  return (!gnome.found || gnome.direct) && (!kde.found || kde.direct);
}

// Splits the text into lines that keep their endings and sets every ProxyType inside any [Proxy
// Settings] group to 0. With no such key it adds ProxyType=0 after the first [Proxy Settings]
// header, or appends a new group at the end.
std::string WithDirectProxyType(const std::string& text, std::string& previous) {
  previous.clear();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  bool inGroup = false, keyFound = false;
  // lines.size() stands for "no [Proxy Settings] header seen".
  std::size_t firstHeader = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (!line.empty() && line.front() == '[') {
      // Any header ends the current group; a repeated [Proxy Settings] header opens it again.
      inGroup = line == kKdeGroup;
      if (inGroup && firstHeader == lines.size()) firstHeader = i;
      continue;
    }
    std::string value;
    if (!inGroup || KeyOf(line, value) != kKdeKey) continue;
    // The last one counts, as KDE reads it.
    previous = value;
    keyFound = true;
    // Flags on the key are dropped when the line is rewritten: "ProxyType[$i]=1\r\n" becomes
    // "ProxyType=0\r\n".
    lines[i] = std::string(kKdeKey) + "=0" + LineEnd(lines[i]);
  }
  if (!keyFound) {
    // A header that is the last line without an ending gets "\n" first, so the inserted key starts
    // on its own line with the header's ending.
    if (firstHeader < lines.size()) {
      const std::string end =
          LineEnd(lines[firstHeader]).empty() ? "\n" : LineEnd(lines[firstHeader]);
      if (LineEnd(lines[firstHeader]).empty()) lines[firstHeader] += end;
      lines.insert(lines.begin() + static_cast<long>(firstHeader) + 1,
                   std::string(kKdeKey) + "=0" + end);
    } else {
      // The last line is ended and a blank line separates the new group unless the text was empty;
      // empty text yields "[Proxy Settings]\nProxyType=0\n".
      if (!lines.empty() && LineEnd(lines.back()).empty()) lines.back() += "\n";
      if (!lines.empty()) lines.push_back("\n");
      lines.push_back(std::string(kKdeGroup) + "\n");
      lines.push_back(std::string(kKdeKey) + "=0\n");
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

Account CurrentAccount() {
  // Uses the real uid and gid; if the lookup fails the name is the uid in digits, and home comes
  // only from HOME, which when absolute overrides the entry in any case.
  Account account;
  account.uid = ::getuid();
  account.gid = ::getgid();
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(account.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    account.name = found->pw_name;
    account.home = found->pw_dir;
  } else {
    account.name = std::to_string(account.uid);
  }
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') account.home = home;
  return account;
}

// Reads the given passwd-format file itself, keeping accounts with uid 1000 to 59999, other than
// the real uid, whose home is an existing folder.
std::vector<Account> OtherAccounts(const std::string& passwdFile) {
  std::vector<Account> accounts;
  std::FILE* file = std::fopen(passwdFile.c_str(), "re");
  if (!file) return accounts;
  const uid_t own = ::getuid();
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // The loop ends at end of file or at the first entry that cannot be read, keeping the accounts
  // read before it.
  while (::fgetpwent_r(file, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    if (found->pw_uid < kFirstPersonUid || found->pw_uid > kLastPersonUid || found->pw_uid == own)
      continue;
    struct stat info {};
    if (!found->pw_dir || found->pw_dir[0] != '/' || ::stat(found->pw_dir, &info) != 0 ||
        !S_ISDIR(info.st_mode))
      continue;
    accounts.push_back(Account{found->pw_name, found->pw_uid, found->pw_dir, found->pw_gid});
  }
  std::fclose(file);
  return accounts;
}

std::optional<Account> InvokingAccount() {
  // Only when running as root. The first variable that is set decides, and a malformed value,
  // root, or the real uid gives no account instead of trying the next variable.
  if (::geteuid() != 0) return std::nullopt;
  for (const char* variable : {"SUDO_UID", "PKEXEC_UID"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::optional<uid_t> uid = PlainUid(value);
    if (!uid || *uid == 0 || *uid == ::getuid()) return std::nullopt;
    return AccountOfUid(*uid);
  }
  return std::nullopt;
}

// Changes GNOME's setting of another account by running gdbus and gsettings as that account
// against its own session bus, with one deadline for all the runs.
ProxySetting SetGnomeAsAccount(const Account& account, std::chrono::milliseconds bound,
                               const std::string& runtimeRoot) {
  namespace process = platform::process;
  ProxySetting setting;
  // With runtimeRoot /run/user and uid 1000 these are /run/user/1000 and /run/user/1000/bus.
  const std::string runtime = runtimeRoot + "/" + std::to_string(account.uid);
  const std::string bus = runtime + "/bus";
  // The account's own folder and socket, never a link someone else laid there.
  struct stat info {};
  // lstat does not follow links, and both the folder and the socket must belong to the account.
  if (::lstat(runtime.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != account.uid) {
    setting.problem = "no desktop session of " + account.name + " (" + runtime + ")";
    return setting;
  }
  if (::lstat(bus.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != account.uid) {
    setting.problem = "no session bus of " + account.name + " (" + bus + ")";
    return setting;
  }
  // The account's user and group, no other group, and an environment of its own: nothing of this
  // process's account reaches the programs but how settings are stored.
  std::vector<std::string> asAccount = {"setpriv",
                                        "--reuid=" + std::to_string(account.uid),
                                        "--regid=" + std::to_string(account.gid),
                                        "--clear-groups",
                                        "--",
                                        "env",
                                        "-i",
                                        "HOME=" + account.home,
                                        "USER=" + account.name,
                                        "LOGNAME=" + account.name,
                                        "PATH=/usr/bin:/bin",
                                        "XDG_RUNTIME_DIR=" + runtime,
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus};
  for (const char* name : {"GSETTINGS_BACKEND", "GSETTINGS_SCHEMA_DIR", "XDG_DATA_DIRS"}) {
    const char* value = std::getenv(name);
    if (value && *value) asAccount.push_back(std::string(name) + "=" + value);
  }
  // Each run gets only what remains of the deadline: a 5000 ms bound with 1200 ms spent leaves
  // 3800 ms.
  const auto until = std::chrono::steady_clock::now() + bound;
  bool late = false;
  const auto run = [&](std::vector<std::string> command) -> std::optional<process::ProcessOutput> {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // late records that the deadline, not the program, ended the attempt, so failed reports a
    // timeout instead of the program's message.
    if (left.count() <= 0) {
      late = true;
      return std::nullopt;
    }
    std::vector<std::string> argv = asAccount;
    argv.insert(argv.end(), command.begin(), command.end());
    // A session of its own: the account's programs hold no terminal the wizard was started from.
    const auto done =
        process::RunProcess({.argv = argv, .errorsApart = true, .ownSession = true}, left);
    // A program that could not be started gives no output, so failed reports only its own text.
    if (!done.IsOk()) return std::nullopt;
    if (done.value().timedOut) {
      late = true;
      return std::nullopt;
    }
    return done.value();
  };
  const auto failed = [&](const std::string& what,
                          const std::optional<process::ProcessOutput>& output) {
    if (late)
      setting.problem = "the desktop session of " + account.name + " did not answer within " +
                        std::to_string(bound.count()) + " ms";
    else
      setting.problem = what + (output ? ": " + FirstLine(output->errors) : std::string());
    setting.direct = setting.changed = false;
    return setting;
  };
  // GetId shows that the bus answers this account before any setting is touched.
  const auto bus_answer =
      run({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
           "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetId"});
  if (!bus_answer || bus_answer->exitCode != 0)
    return failed("the session bus of " + account.name + " does not answer", bus_answer);
  const std::vector<std::string> get = {"gsettings", "get", kGnomeSchema, kGnomeKey};
  const auto before = run(get);
  if (!before || before->exitCode != 0)
    return failed("no GNOME proxy settings (org.gnome.system.proxy)", before);
  setting.found = true;
  setting.previous = GsettingsValue(before->output);
  if (setting.previous == kGnomeDirect) {
    setting.direct = true;
    return setting;
  }
  const auto writable = run({"gsettings", "writable", kGnomeSchema, kGnomeKey});
  if (!writable || writable->exitCode != 0)
    return failed("the proxy mode cannot be read", writable);
  // gsettings writable prints true or false without quotes.
  if (GsettingsValue(writable->output) != "true") return failed("the proxy mode is locked", {});
  const auto set = run({"gsettings", "set", kGnomeSchema, kGnomeKey, kGnomeDirect});
  if (!set || set->exitCode != 0) return failed("the settings refused the value", set);
  // Read once more by another run: a store that could not keep the value gives the old one back.
  const auto after = run(get);
  if (!after || after->exitCode != 0 || GsettingsValue(after->output) != kGnomeDirect)
    return failed("the settings store did not keep the value", {});
  setting.direct = setting.changed = true;
  return setting;
}

AccountProxies SetDirectForCurrentAccount(std::chrono::milliseconds bound) {
  // GNOME in-process within the bound, and KDE in this account's config folder, where a linked
  // folder is followed.
  AccountProxies result;
  result.account = CurrentAccount();
  result.gnome = SetGnomeBounded(bound);
  result.kde = SetKde(OwnConfigDir(result.account), result.account, true);
  return result;
}

AccountProxies SetDirectForAccount(const Account& account) {
  // KDE only, always in home/.config regardless of XDG_CONFIG_HOME, and a linked folder is not
  // followed.
  AccountProxies result;
  result.account = account;
  result.gnome.problem = "GNOME's settings of another account are kept by its own session";
  result.kde = SetKde(account.home + "/.config", account, false);
  return result;
}

// Results come in order: the invoking account if any, then this process's account, then with
// allUsers each account from passwdFile except the invoking one. OtherAccounts already leaves out
// the real uid.
std::vector<AccountProxies> SetDirect(bool allUsers, std::chrono::milliseconds bound,
                                      const std::string& passwdFile,
                                      const std::string& runtimeRoot) {
  std::vector<AccountProxies> reached;
  const std::optional<Account> invoking = InvokingAccount();
  if (invoking) {
    AccountProxies proxies;
    proxies.account = *invoking;
    proxies.gnome = SetGnomeAsAccount(*invoking, bound, runtimeRoot);
    proxies.kde = SetKde(invoking->home + "/.config", *invoking, false);
    reached.push_back(std::move(proxies));
  }
  reached.push_back(SetDirectForCurrentAccount(bound));
  if (allUsers)
    for (const Account& account : OtherAccounts(passwdFile))
      if (!invoking || account.uid != invoking->uid)
        reached.push_back(SetDirectForAccount(account));
  return reached;
}

}  // namespace platform::desktop
