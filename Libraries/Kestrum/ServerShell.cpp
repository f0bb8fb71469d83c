#include "ServerShell.h"

#include "Platform/com/ServerExports.h"

#include <dlfcn.h>
#include <locale.h>

#include <climits>
#include <cstdlib>

namespace server_shell {

namespace {

// Registration runs under the system default ("C") locale of the calling thread and gives the
// thread its own locale back on every path.
class SystemLocaleScope {
public:
    SystemLocaleScope() : system_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr)))
    {
        if (system_)
            previous_ = uselocale(system_);
    }
    ~SystemLocaleScope()
    {
        if (system_) {
            uselocale(previous_);
            freelocale(system_);
        }
    }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    locale_t system_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

} // namespace

std::string modulePath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&modulePath), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return {};
    return resolved;
}

} // namespace server_shell

extern "C" com::HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object)
{
    return com::serverClassObject(server_shell::componentServer(), clsid, iid, object);
}

extern "C" com::HRESULT DllCanUnloadNow()
{
    return com::moduleLockCount() == 0 ? com::S_OK : com::S_FALSE;
}

extern "C" com::HRESULT DllRegisterServer()
{
    server_shell::SystemLocaleScope locale;
    try {
        const std::string path = server_shell::modulePath();
        if (path.empty())
            return com::E_FAIL;
        return com::registerServer(server_shell::componentServer(), path);
    } catch (...) {
        return com::E_OUTOFMEMORY;
    }
}

extern "C" com::HRESULT DllUnregisterServer()
{
    server_shell::SystemLocaleScope locale;
    return com::unregisterServer(server_shell::componentServer());
}
