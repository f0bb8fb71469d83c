#pragma once
// The start-up checks of the wizard on Linux: the kernel version and whether the
// user may change the PC's network settings.

#include <string>

struct KernelVersion {
  int major = 0;
  int minor = 0;
};

// Major and minor number of a kernel release text such as "6.1.0-18-amd64"; 0.0 when unreadable.
KernelVersion ParseKernelRelease(const std::string& release);
KernelVersion GetKernelVersion();
// Every kernel from 5 on is supported.
bool KernelSupported(const KernelVersion& version);

// Root, or a process holding both CAP_NET_ADMIN and CAP_NET_RAW in its effective set
// (capEffHex is the CapEff line of /proc/self/status).
bool IsAdminFrom(unsigned effectiveUid, const std::string& capEffHex);
bool IsAdmin();
