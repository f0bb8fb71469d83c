#include "Platform/win/Random.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace platform::win {

std::uint32_t SecureRandomBelow(std::uint32_t bound) {
  // Draws above the last whole multiple of bound are thrown back, so every result is as likely.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  for (;;) {
    std::uint32_t v = 0;
    if (::getrandom(&v, sizeof v, 0) != static_cast<ssize_t>(sizeof v)) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    if (v < limit) return v % bound;
  }
}

}  // namespace platform::win
