#pragma once
// What the wizard asks the system about itself at start: who it runs as and which kernel.
#include <string>

namespace platform::win {

// The process's effective user id.
unsigned EffectiveUserId();
// The process's effective capability set as /proc/self/status gives it (hexadecimal), or "".
std::string EffectiveCapabilitiesHex();
// The kernel release ("6.1.0-13-amd64"), or "" when it cannot be read.
std::string KernelRelease();

}  // namespace platform::win
