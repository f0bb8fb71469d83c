/*
 * Keeps fixed static slots, each holding the two namespace names, their kernel identities, the
 * helper pids and the work folder of one lab. A signal handler or exit hook can then kill
 * everything and remove it using raw system calls and hand-written string routines.
 * RegisterNamespaces claims a slot before the namespaces exist, and the Note functions fill it in
 * afterwards. RemoveRegisteredNamespaces or CleanupAll frees the slot. The sweeps remove
 * namespaces and folders whose embedded pid no longer runs, and the ready descriptor is a one-shot
 * hand-shake for helper children.
 */
#include "tests/netlab/LabInternals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace netlab {
namespace {

// At most sixteen labs at once per process; RegisterNamespaces returns -1 after that.
constexpr int kSlots = 16;
// RegisterHelper drops a pid without notice once all 64 entries are taken, so CleanupAll would not
// kill that helper.
constexpr int kHelpers = 64;
constexpr int kNameSize = 64;
constexpr int kPathSize = 4096;
constexpr const char* kWorkPrefix = "netlab-";

struct Slot {
  // Read by the signal handler; RegisterNamespaces sets it only after the other fields are filled.
  volatile sig_atomic_t used = 0;
  char names[2][kNameSize] = {};
  // readlink text of /proc/<pid>/ns/net for a process inside, e.g. "net:[4026532301]"
  char identities[2][kNameSize] = {};
  volatile pid_t helpers[kHelpers] = {};
  char work[kPathSize] = {};
};

Slot slots[kSlots];
// Zero until InstallCleanupHandlers runs, and getpid never returns zero, so CleanupAll does
// nothing before then.
pid_t ownerPid = 0;
// -1 means no hand-shake is pending.
int readyFd = -1;

// Small async-signal-safe string helpers.
void CopyText(char* to, const char* from, size_t size) {
  size_t i = 0;
  // Copies at most size-1 characters and always terminates, so size must be at least 1; with size
  // 4, "abcdef" becomes "abc".
  for (; from[i] && i + 1 < size; ++i) to[i] = from[i];
  to[i] = '\0';
}

void AppendText(char* to, const char* from, size_t size) {
  size_t n = 0;
  while (to[n]) ++n;
  // size - n is the room left, so the existing text must be shorter than size.
  CopyText(to + n, from, size - n);
}

bool SameText(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

void NamespacePath(char* out, size_t size, const char* name) {
  CopyText(out, kNamespaceFolder, size);
  AppendText(out, "/", size);
  AppendText(out, name, size);
}

// A record of getdents64.
struct Entry {
  unsigned long long inode;
  long long next;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Removes a file or a folder with all it holds; async-signal-safe. Entries removed while the
// folder is read may hide others from that reading, so it is read again until it is empty.
void RemoveTreeAt(int folder, const char* name, int depth) {
  // Files and links go at once, and ENOENT counts as done; a folder fails here and is emptied
  // below.
  if (unlinkat(folder, name, 0) == 0 || errno == ENOENT) return;
  // Deeper trees are left in place, and the final folder removal then fails.
  if (depth < 32) {
    const int fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      alignas(8) char buffer[2048];
      for (int pass = 0; pass < 16; ++pass) {
        bool found = false;
        // Each pass rereads from the start, because removals may have hidden entries from the
        // previous reading.
        lseek(fd, 0, SEEK_SET);
        for (long n; (n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;) {
          for (long offset = 0; offset < n;) {
            const auto* e = reinterpret_cast<const Entry*>(buffer + offset);
            // Advances by the record length, since names make records of varying size.
            offset += e->length;
            if (SameText(e->name, ".") || SameText(e->name, "..")) continue;
            found = true;
            RemoveTreeAt(fd, e->name, depth + 1);
          }
        }
        if (!found) break;
      }
      close(fd);
    }
  }
  unlinkat(folder, name, AT_REMOVEDIR);
}

void KillProcessesWithIdentity(const char* identity) {
  if (!identity[0]) return;
  const int dir = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char buffer[8192];
  const pid_t self = getpid();
  while (true) {
    const long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long offset = 0; offset < n;) {
      const auto* e = reinterpret_cast<const Entry*>(buffer + offset);
      offset += e->length;
      long long pid = 0;
      bool numeric = e->name[0] != '\0';
      for (const char* c = e->name; *c && numeric; ++c) {
        // The cap keeps pid from overflowing: a name long enough to exceed it counts as
        // non-numeric.
        numeric = *c >= '0' && *c <= '9' && pid < (1LL << 40);
        pid = pid * 10 + (*c - '0');
      }
      // Skips this process so the handler does not kill itself when it runs inside the namespace.
      if (!numeric || pid == self) continue;
      char path[64] = "/proc/";
      AppendText(path, e->name, sizeof path);
      AppendText(path, "/ns/net", sizeof path);
      char link[kNameSize] = {};
      const ssize_t len = readlink(path, link, sizeof link - 1);
      if (len > 0 && SameText(link, identity)) kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  close(dir);
}

void DeleteNamespace(const char* name, const char* identity) {
  KillProcessesWithIdentity(identity);
  char path[128];
  NamespacePath(path, sizeof path, name);
  // The namespace file is a mount point, so it is detached before the file can be unlinked.
  umount2(path, MNT_DETACH);
  unlink(path);
}

void CleanupAll() {
  if (getpid() != ownerPid) return;  // a forked child never removes its parent's lab
  for (auto& slot : slots) {
    if (!slot.used) continue;
    for (auto& pid : slot.helpers) {
      if (pid > 0) kill(pid, SIGKILL);
    }
    for (int i = 0; i < 2; ++i) DeleteNamespace(slot.names[i], slot.identities[i]);
    if (slot.work[0]) RemoveTreeAt(AT_FDCWD, slot.work, 0);
    slot.used = 0;
  }
}

void OnSignal(int sig) {
  CleanupAll();
  // Restores the default action and raises again, so the process ends with the original signal's
  // status.
  signal(sig, SIG_DFL);
  raise(sig);
}

bool IdentityOf(const char* path, char* out, size_t size) {
  struct stat st {};
  if (stat(path, &st) != 0) return false;
  // Same text that readlink gives for /proc/<pid>/ns/net, built from the inode of the namespace
  // file. Uses std::string, so it runs only from RegisterNamespaces' callers and the sweep, never
  // from the handler.
  const std::string text = "net:[" + std::to_string(st.st_ino) + "]";
  CopyText(out, text.c_str(), size);
  return true;
}

}  // namespace

void InstallCleanupHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    ownerPid = getpid();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // sa_flags stay zero, so the handler runs once per signal before the default is re-raised.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) sigaction(sig, &action, nullptr);
    std::atexit(CleanupAll);
  });
}

void SweepStaleNamespaces() {
  DIR* dir = opendir(kNamespaceFolder);
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    std::string rest;
    for (const char* kind : {"pc-", "dev-"}) {
      const std::string prefix = std::string(kNamespacePrefix) + kind;
      // For example, "rlx-pc-1234-0" leaves rest "1234-0", and a name with neither prefix leaves
      // rest empty.
      if (name.rfind(prefix, 0) == 0) rest = name.substr(prefix.size());
    }
    const size_t dash = rest.find('-');
    if (rest.empty() || dash == 0 || dash == std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos)
      continue;
    const pid_t owner = static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
    // EPERM also means the owner is alive; only ESRCH proves it is gone.
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    char path[128];
    NamespacePath(path, sizeof path, name.c_str());
    char identity[kNameSize] = {};
    IdentityOf(path, identity, sizeof identity);
    DeleteNamespace(name.c_str(), identity);
  }
  closedir(dir);
}

int RegisterNamespaces(const std::string& pc, const std::string& device) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    if (slot.used) continue;
    CopyText(slot.names[0], pc.c_str(), kNameSize);
    CopyText(slot.names[1], device.c_str(), kNameSize);
    slot.identities[0][0] = slot.identities[1][0] = '\0';
    slot.work[0] = '\0';
    // Clears pids left from the slot's previous use.
    for (auto& pid : slot.helpers) pid = 0;
    slot.used = 1;
    return i;
  }
  return -1;
}

void NoteNamespaceIdentities(int slot) {
  for (int i = 0; i < 2; ++i) {
    char path[128];
    NamespacePath(path, sizeof path, slots[slot].names[i]);
    // On failure the identity stays empty, and KillProcessesWithIdentity then kills nothing.
    IdentityOf(path, slots[slot].identities[i], kNameSize);
  }
}

void NoteWorkFolder(int slot, const std::string& path) {
  CopyText(slots[slot].work, path.c_str(), kPathSize);
}

std::string WorkFolderPattern() {
  return (std::filesystem::temp_directory_path() /
          (kWorkPrefix + std::to_string(getpid()) + "-XXXXXX"))
      .string();
}

void SweepStaleWorkFolders() {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kWorkPrefix)) continue;
    // netlab-<pid>-XXXXXX, nothing else
    const std::string rest = name.substr(std::strlen(kWorkPrefix));
    const std::size_t dash = rest.find('-');
    // Requires digits, one dash and exactly six more characters; "4321-a1B2c3" passes with dash 4
    // and size 11.
    if (dash == 0 || dash == std::string::npos || rest.size() != dash + 7 ||
        rest.find_first_not_of("0123456789") != dash)
      continue;
    const pid_t owner = static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void RegisterHelper(int slot, pid_t pid) {
  for (auto& p : slots[slot].helpers) {
    if (p == 0) {
      p = pid;
      return;
    }
  }
}

void ForgetHelper(int slot, pid_t pid) {
  for (auto& p : slots[slot].helpers) {
    // Clears every entry equal to pid, not just the first.
    if (p == pid) p = 0;
  }
}

void RemoveRegisteredNamespaces(int slot) {
  Slot& s = slots[slot];
  if (!s.used) return;
  // Leaves the work folder and helpers alone; NetLab::Teardown stops its helpers first and removes
  // the folder itself.
  for (int i = 0; i < 2; ++i) DeleteNamespace(s.names[i], s.identities[i]);
  s.used = 0;
}

void SetReadyDescriptor(int fd) { readyFd = fd; }

void SignalReady() {
  if (readyFd >= 0) {
    const char byte = 1;
    // One byte makes the parent's poll return; the descriptor is closed after one use, so later
    // calls do nothing.
    [[maybe_unused]] const ssize_t n = write(readyFd, &byte, 1);
    close(readyFd);
    readyFd = -1;
  }
}

}  // namespace netlab
