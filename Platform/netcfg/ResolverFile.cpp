/*
 * Sends DNS server lists either to a resolver file or, through resolvectl, to systemd-resolved for
 * one link, and can save and restore what a target holds. SystemResolverTarget picks the target,
 * and SetResolverServers sends servers to it. ReadResolverState and RestoreResolverState form a
 * pair that share one ResolverState: the whole file text, or the link's servers separated by
 * spaces. Every file write first passes GuardMachineFile, which refuses to touch the machine's
 * /etc/resolv.conf from inside a named network namespace. A file is replaced by rename, except a
 * mount point, which is rewritten in place.
 */
#include "Platform/netcfg/ResolverFile.h"

#include "Platform/process/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::netcfg {
using platform::process::ProcessOutput;
using platform::process::ProcessRequest;
using platform::process::RunProcess;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemResolver = "/etc/resolv.conf";

// Equal device and inode mean the same file, whatever path or link reaches it.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// This process runs in a network namespace that `ip netns` named (its handle in /run/netns):
// not the machine's own.
bool InNamedNetworkNamespace() {
  // Compares this process's namespace handle with each handle under /run/netns. A failed stat or a
  // missing directory counts as the machine's own namespace.
  struct stat self {};
  std::error_code ec;
  if (stat("/proc/self/ns/net", &self) != 0 || !fs::is_directory("/run/netns", ec)) return false;
  for (const auto& entry : fs::directory_iterator("/run/netns", ec)) {
    struct stat handle {};
    if (stat(entry.path().c_str(), &handle) == 0 && SameFile(handle, self)) return true;
  }
  return false;
}

// Declared ahead of its definition because GuardMachineFile uses it first.
bool IsMountPoint(const std::string& path);

// Inside a named namespace, /etc/resolv.conf is the namespace's own only where `ip netns exec`
// mounted the namespace's copy over it; otherwise (a process that entered the namespace itself,
// or no copy in /etc/netns/NAME) it is the machine's file, and writing it would change the DNS
// of the whole machine.
Status GuardMachineFile(const std::string& path) {
  if (!InNamedNetworkNamespace()) return Status::Ok();
  std::error_code ec;
  const fs::path system = fs::weakly_canonical(kSystemResolver, ec);
  const fs::path target = fs::weakly_canonical(path, ec);
  struct stat a {
  }, b{};
  // Comparing canonical paths catches a path that resolves through symlinks; comparing inodes
  // catches hard links and bind mounts. If the resolver file is itself a mount root, it is the
  // namespace's copy and may be written.
  const bool same = target == system || (stat(path.c_str(), &a) == 0 &&
                                         stat(kSystemResolver, &b) == 0 && SameFile(a, b));
  if (same && !IsMountPoint(system.string()))
    return Status::Failure(EPERM,
                           path +
                               " is the machine's own resolver file, and this process runs in "
                               "another network namespace: it stays as it is");
  return Status::Ok();
}

bool IsMountPoint(const std::string& path) {
  struct statx info {};
  // The mount-root bit counts only when stx_attributes_mask says the kernel reports it; otherwise
  // the result is false.
  return statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &info) == 0 &&
         (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

Status Failure(const std::string& what) {
  // errno is read first, because building the message could change it.
  const int e = errno;
  return Status::Failure(e, what + ": " + std::strerror(e));
}

bool WriteAll(int fd, const std::string& text) {
  // A single write: anything short of the full length counts as a failure. fsync puts the data on
  // disk before rename makes it visible.
  return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
}

// The text as the file's whole content; the caller has passed the guard.
Status ReplaceFile(const std::string& given, const std::string& text) {
  std::error_code ec;
  // Resolving symlinks makes a resolv.conf symlink keep pointing where it did, with its target
  // replaced. A path that does not exist, or fails to resolve, is used as given.
  const fs::path resolved = fs::exists(given, ec) ? fs::canonical(given, ec) : fs::path(given);
  const std::string path = ec ? given : resolved.string();
  // A mount point cannot be renamed over, so it is truncated and rewritten in place; readers may
  // see a partly written file.
  if (IsMountPoint(path)) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Failure("cannot write " + path);
    const bool written = WriteAll(fd, text);
    const Status result = written ? Status::Ok() : Failure("cannot write " + path);
    close(fd);
    return result;
  }
  // The temporary file sits in the same directory, so the rename stays within one file system. A
  // leftover from an earlier run is removed so that the O_EXCL create succeeds. Mode 0644 keeps
  // the file readable by others.
  const std::string temporary = path + ".routelynx-new";
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Failure("cannot write " + temporary);
  const bool written = WriteAll(fd, text);
  // The write's errno is saved before close; after a failed rename, rename's own errno is used
  // instead.
  const int error = errno;
  close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int e = written ? errno : error;
    unlink(temporary.c_str());
    return Status::Failure(e, "cannot replace " + path + ": " + std::strerror(e));
  }
  return Status::Ok();
}

// A nonzero exit becomes EIO, with the tool's output in the message; a failure to start passes
// through as it is. arguments.front() needs at least one argument, and every caller here passes
// two or more.
Result<ProcessOutput> Resolvectl(std::vector<std::string> arguments) {
  ProcessRequest request;
  request.argv = {"resolvectl"};
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  auto run = RunProcess(request, std::chrono::seconds(10));
  if (run && run.value().exitCode != 0)
    return Status::Failure(EIO,
                           "resolvectl " + arguments.front() + " failed: " + run.value().output);
  return run;
}

Status SetResolvedServers(const std::string& link, const std::vector<std::string>& servers) {
  std::vector<std::string> arguments = {servers.empty() ? "revert" : "dns", link};
  arguments.insert(arguments.end(), servers.begin(), servers.end());
  auto run = Resolvectl(arguments);
  return run ? Status::Ok() : run.Status();
}

}  // namespace

ResolverTarget SystemResolverTarget(const std::string& file) {
  // systemd-resolved is chosen only when its socket exists as a socket and this process is not in
  // a named namespace; otherwise the given file is the target, even an empty path, which
  // WriteResolverFile then rejects.
  struct stat socket {};
  if (stat("/run/systemd/resolve/io.systemd.Resolve", &socket) == 0 && S_ISSOCK(socket.st_mode) &&
      !InNamedNetworkNamespace())
    return {ResolverTarget::Kind::Resolved, {}};
  return {ResolverTarget::Kind::File, file};
}

Status WriteResolverFile(const std::string& path, const std::vector<Ipv4Address>& servers) {
  if (path.empty()) return Status::Failure(EINVAL, "no resolver file given");
  if (auto guard = GuardMachineFile(path); !guard) return guard;
  // A header line, then one nameserver line per server in the given order; an empty list leaves
  // only the header. Nothing of the old content is kept.
  std::string text = "# Written by Routelynx\n";
  for (Ipv4Address s : servers) text += "nameserver " + s.ToString() + "\n";
  return ReplaceFile(path, text);
}

Status SetResolverServers(const ResolverTarget& target, const std::string& link,
                          const std::vector<Ipv4Address>& servers) {
  switch (target.kind) {
    // With no target, nothing is written and the call reports success.
    case ResolverTarget::Kind::None:
      return Status::Ok();
    case ResolverTarget::Kind::File:
      return WriteResolverFile(target.file, servers);
    case ResolverTarget::Kind::Resolved:
      break;
  }
  std::vector<std::string> texts;
  for (Ipv4Address s : servers) texts.push_back(s.ToString());
  return SetResolvedServers(link, texts);
}

Result<ResolverState> ReadResolverState(const ResolverTarget& target, const std::string& link) {
  ResolverState state;
  if (target.kind == ResolverTarget::Kind::File) {
    // For a file, the state is its whole content. A missing file leaves existed false, so
    // restoring deletes the file.
    std::ifstream in(target.file, std::ios::binary);
    if (!in) {
      if (errno != ENOENT) return Failure("cannot read " + target.file);
      return state;
    }
    std::ostringstream text;
    text << in.rdbuf();
    state.existed = true;
    state.text = text.str();
  } else if (target.kind == ResolverTarget::Kind::Resolved) {
    // "Link 2 (eth0): 192.168.1.1 8.8.8.8"
    auto run = Resolvectl({"dns", link});
    if (!run) return run.Status();
    const std::string& out = run.value().output;
    // Everything after the first "):" is split into words joined by single spaces. Output without
    // "):" gives an empty state with existed false.
    const auto colon = out.find("):");
    std::istringstream servers(colon == std::string::npos ? std::string() : out.substr(colon + 2));
    for (std::string s; servers >> s;) state.text += (state.text.empty() ? "" : " ") + s;
    state.existed = !state.text.empty();
  }
  return state;
}

Status RestoreResolverState(const ResolverTarget& target, const std::string& link,
                            const ResolverState& state) {
  if (target.kind == ResolverTarget::Kind::File) {
    // Restoring passes the same guard as writing.
    if (auto guard = GuardMachineFile(target.file); !guard) return guard;
    if (state.existed) return ReplaceFile(target.file, state.text);
    // The file did not exist when the state was read, so it is removed; if it is already absent,
    // that is fine.
    if (unlink(target.file.c_str()) != 0 && errno != ENOENT)
      return Failure("cannot remove " + target.file);
    return Status::Ok();
  }
  if (target.kind == ResolverTarget::Kind::Resolved) {
    std::vector<std::string> servers;
    std::istringstream in(state.text);
    // Every word is checked before any is applied, so an invalid state changes nothing. Empty text
    // reverts the link.
    for (std::string s; in >> s;) {
      if (!CanonicalIpAddress(s)) return Status::Failure(EINVAL, "not a DNS server address: " + s);
      servers.push_back(s);
    }
    return SetResolvedServers(link, servers);
  }
  // With no target, there is nothing to restore.
  return Status::Ok();
}

}  // namespace platform::netcfg
