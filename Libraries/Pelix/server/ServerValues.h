#pragma once
// How values cross the Pelix interfaces: 8-bit texts in, new BSTRs out, VARIANT_BOOL flags.

#include "Platform/com/Bstr.h"
#include "Platform/com/ComTypes.h"

#include <optional>
#include <string>

namespace pelix::server {

// Limits of the narrowed inputs: addresses and MAC texts 19 characters, plug-and-play ids 399.
constexpr size_t kAddressTextLimit = 19;
constexpr size_t kPnpIdTextLimit = 399;

// The narrowed input text; nullopt when it is longer than `limit` (refused, never cut). A text with
// a character beyond 8 bits reads as empty.
inline std::optional<std::string> InputText(platform::com::BSTR text, size_t limit) {
  return platform::com::NarrowLatin1(text, limit);
}

// Hands out a new BSTR; a null out-pointer is skipped.
inline void PutText(platform::com::BSTR* out, const std::string& text) {
  if (out) *out = platform::com::Bstr::FromUtf8(text).release();
}

inline void PutFlag(platform::com::VARIANT_BOOL* out, bool value) {
  if (out) *out = value ? platform::com::VARIANT_TRUE : platform::com::VARIANT_FALSE;
}

template <class T>
inline void PutValue(T* out, T value) {
  if (out) *out = value;
}

// Runs a member's work; nothing it throws (memory, a thread that cannot start, the platform)
// reaches the caller, who sees the out values as they stood when the work stopped.
template <class Work>
platform::com::HRESULT Guarded(Work&& work) noexcept {
  try {
    work();
  } catch (...) {
  }
  return platform::com::S_OK;
}

}  // namespace pelix::server
