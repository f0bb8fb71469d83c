#include "Platform/com/ComObject.h"

namespace platform::com {

namespace {
std::atomic<long> lockCount{0};
}

long moduleLockCount() noexcept { return lockCount.load(); }
void moduleLock() noexcept { ++lockCount; }
void moduleUnlock() noexcept { --lockCount; }

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return creator_(iid, object);
}

HRESULT ClassFactory::LockServer(std::int32_t lock) noexcept {
  if (lock)
    moduleLock();
  else
    moduleUnlock();
  return S_OK;
}

}  // namespace platform::com
