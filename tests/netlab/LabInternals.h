#pragma once
// Bookkeeping shared by the lab's parts: which namespaces and helper processes this process
// made, so that they can be removed from a signal handler or at exit, and the start-up
// hand-shake of in-process helpers.

#include <string>
#include <sys/types.h>

namespace netlab {

inline constexpr const char* kNamespaceFolder = "/run/netns";
inline constexpr const char* kNamespacePrefix = "rlx-";

// Once per process: cleanup on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT and at exit.
void InstallCleanupHandlers();
// Deletes rlx-pc-<pid>-<n> / rlx-dev-<pid>-<n> namespaces whose <pid> no longer runs.
void SweepStaleNamespaces();

// Returns a slot (or -1 when full) holding both names before they are created.
int RegisterNamespaces(const std::string& pc, const std::string& device);
// Records the identities of the created namespaces, used to find the processes inside.
void NoteNamespaceIdentities(int slot);
// Records the lab's work folder, removed with the namespaces when the process ends by a signal
// or exit without its lab's teardown.
void NoteWorkFolder(int slot, const std::string& path);
// The name of a new lab's work folder: "netlab-<pid>-XXXXXX" (a mkdtemp pattern), so that the
// folder of a process that was killed outright is known as stale.
std::string WorkFolderPattern();
// Removes the work folders in the temporary folder whose <pid> no longer runs.
void SweepStaleWorkFolders();
void RegisterHelper(int slot, pid_t pid);
void ForgetHelper(int slot, pid_t pid);
// Kills the slot's helpers and every process inside its namespaces, deletes the namespaces
// and frees the slot. Uses only async-signal-safe calls.
void RemoveRegisteredNamespaces(int slot);

// In a helper child: the descriptor to write one byte to once the helper is ready.
void SetReadyDescriptor(int fd);
void SignalReady();

}  // namespace netlab
