/*
 * Finds the .network file with which systemd-networkd configures a link, and writes a route
 * drop-in for it. NetworkdNetworkFile first checks through /proc that a networkd process shares
 * this process's network namespace, then reads the link's state file for ADMIN_STATE and
 * NETWORK_FILE. WriteNetworkdDropIn takes that file's base name, makes the name.d folder under the
 * config folder when needed, and writes the route there through a temporary file and rename. A
 * drop-in that already has identical contents is left untouched.
 */
#include "Platform/pcroutes/NetworkdRoute.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::pcroutes {
namespace {

// The kernel keeps at most 15 characters of a process name in comm, so this is the daemon's name
// as it appears there, truncated.
constexpr const char* kDaemonName = "systemd-network";  // as the kernel keeps its name (15 bytes)

// Two namespace links name the same namespace when they stat to the same device and inode.
bool SameNamespace(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether a systemd-networkd runs in this process's network namespace: another namespace's
// networkd keeps state of links that only share their numbers with ours.
bool NetworkdRunsHere() {
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool found = false;
  // Only numeric /proc entries are processes. Each one's comm is compared first, then its network
  // namespace with ours, and the scan stops at the first match. A process that exits meanwhile
  // fails to read and is skipped.
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name != kDaemonName) continue;
    if (SameNamespace("/proc/" + pid + "/ns/net", "/proc/self/ns/net")) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

// A file name networkd would read: letters, digits and ".-_@", ending in ".network".
bool PlainNetworkFileName(const std::string& name) {
  // A size above 8 rules out a bare ".network". With no slash allowed and no leading dot, the name
  // is a single path component under the config folder.
  if (name.size() <= 8 || !name.ends_with(".network") || name.starts_with(".")) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(".-_@", c)) return false;
  return true;
}

std::string DropInText(const StaticRoute& route) {
  return "# A route the Routelynx set-up wizard added: a provider's network through the device.\n"
         "[Route]\nDestination=" +
         route.Destination() + "\nGateway=" + route.gateway.ToString() +
         "\nMetric=" + std::to_string(route.metric) + "\n";
}

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string NetworkdNetworkFile(int linkIndex, const std::string& stateFolder) {
  // A non-positive index is no link. Without a networkd in this namespace, the state folder would
  // describe another namespace's links.
  if (linkIndex <= 0 || !NetworkdRunsHere()) return {};
  std::ifstream state(stateFolder + "/" + std::to_string(linkIndex));
  std::string line, adminState, networkFile;
  // A later line wins when a key repeats. A missing state file leaves both values empty, and the
  // empty admin state then returns empty.
  while (std::getline(state, line)) {
    if (line.starts_with("ADMIN_STATE=")) adminState = line.substr(12);
    if (line.starts_with("NETWORK_FILE=")) networkFile = line.substr(13);
  }
  if (adminState != "configured" && adminState != "configuring") return {};
  return networkFile;
}

DropInResult WriteNetworkdDropIn(const std::string& networkFile, const std::string& configFolder,
                                 const StaticRoute& route) {
  DropInResult result;
  // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is taken as the
  // name.
  const std::string name = networkFile.substr(networkFile.rfind('/') + 1);
  if (!PlainNetworkFileName(name)) {
    result.error = "\"" + networkFile + "\" is no networkd file name";
    return result;
  }
  const std::string folder = configFolder + "/" + name + ".d";
  // The name depends only on network and prefix, so another call for the same destination replaces
  // the same file.
  std::string fileName = "routelynx-route-" + route.network.ToString() + "-" +
                         std::to_string(route.prefixLength) + ".conf";
  result.path = folder + "/" + fileName;
  const std::string text = DropInText(route);

  struct stat st {};
  // lstat does not follow a symbolic link, so a link in the folder's place is refused as no
  // folder. Only a missing folder is created, and only one level deep.
  if (lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT || mkdir(folder.c_str(), 0755) != 0) {
      result.error = Why("cannot make " + folder);
      return result;
    }
  } else if (!S_ISDIR(st.st_mode)) {
    result.error = folder + " is no folder";
    return result;
  }
  {
    // An existing file with the very same bytes counts as written and already there. Anything
    // else, including a read failure, goes on to a rewrite.
    std::ifstream existing(result.path);
    std::stringstream held;
    held << existing.rdbuf();
    if (existing && held.str() == text) {
      result.written = result.alreadyThere = true;
      return result;
    }
  }
  std::string temporary = folder + "/.routelynx-XXXXXX";
  // mkstemp fills in the X's in place and creates the file exclusively in the same folder, so the
  // rename below stays on one file system and replaces the drop-in in one step.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    result.error = Why("cannot write in " + folder);
    return result;
  }
  // A single write that comes up short counts as failure. fsync puts the contents on disk before
  // the rename makes them visible under the drop-in's name.
  const bool whole = fchmod(fd, 0644) == 0 &&
                     write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                     fsync(fd) == 0;
  const int closed = close(fd);
  // On any failure the temporary file is removed, and an earlier drop-in of that name is left as
  // it was.
  if (!whole || closed != 0 || rename(temporary.c_str(), result.path.c_str()) != 0) {
    result.error = Why("cannot write " + result.path);
    unlink(temporary.c_str());
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace platform::pcroutes
