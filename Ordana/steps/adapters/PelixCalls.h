#pragma once
// The adapter checks read the search server's lists; a call the server fails ends the check
// with the member's name and the server's reason, which the step logs before it goes on.

#include "Ordana/device/search/PelixClient.h"

#include <stdexcept>
#include <string>

namespace adapters {

template <class T>
T Checked(const PelixResult<T>& result) {
  if (!result) throw std::runtime_error("Pelix: " + result.Error);
  return result.Value;
}

inline void Checked(const PelixDone& done) {
  if (!done) throw std::runtime_error("Pelix: " + done.Error);
}

// The object exists, else the reason it could not be created.
template <class Object>
void RequireCreated(const Object& object, const char* name) {
  if (!object.CreateError().empty())
    throw std::runtime_error(std::string("Pelix: ") + name +
                             " cannot be created: " + object.CreateError());
}

// Media subtypes and the operational status of the server's records.
inline constexpr uint32_t kMediaWired = 1;
inline constexpr uint32_t kMediaWireless = 2;
inline constexpr uint32_t kOperational = 5;

}  // namespace adapters
