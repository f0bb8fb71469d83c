#pragma once
// What a server library's exports need of the system: the path of the library itself, and the
// "C" locale for the length of a registration.

#include <string>

namespace platform::com {

// Absolute path of the shared library (or program) this code is linked into; "" when it cannot
// be found. This library is linked statically into each server, so each server gets its own path.
std::string ThisModulePath();

// Gives the calling thread the system default ("C") locale until the end of the scope, then its
// own locale back on every path.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* system_;
  void* previous_;
};

}  // namespace platform::com
