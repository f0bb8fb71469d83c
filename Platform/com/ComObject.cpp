/*
 * Keeps the library's lock count in one atomic and builds the class factory's two methods on it.
 */
#include "Platform/com/ComObject.h"

namespace platform::com {

namespace {
std::atomic<long> lockCount{0};
}

long ModuleLockCount() noexcept { return lockCount.load(); }
void ModuleLock() noexcept { ++lockCount; }
void ModuleUnlock() noexcept { --lockCount; }

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The out slot is already cleared, so this refusal leaves no stale pointer.
  if (outer) return CLASS_E_NOAGGREGATION;
  return creator_(iid, object);
}

HRESULT ClassFactory::LockServer(std::int32_t lock) noexcept {
  // Nonzero locks, zero unlocks; nothing checks that the calls are paired.
  if (lock)
    ModuleLock();
  else
    ModuleUnlock();
  return S_OK;
}

}  // namespace platform::com
