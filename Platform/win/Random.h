#pragma once
// Random numbers for values others must not guess (generated passwords, names).

#include <cstdint>

namespace platform::win {

// A uniform random number below bound (at least 1) from the kernel's random source. Throws
// std::runtime_error when the source cannot be read.
std::uint32_t SecureRandomBelow(std::uint32_t bound);

}  // namespace platform::win
