// Kestrum.so: the component server with the telnet session object.

#include "COvTelnetE.h"
#include "ServerShell.h"

namespace {

const com::ServerClass kClasses[] = {
    {&kestrum::CLSID_OvTelnetE, "OvTelnetE", &com::createObject<kestrum::COvTelnetE>},
};

const com::ServerInterface kInterfaces[] = {
    {&kestrum::IID_IOvTelnetE, "IOvTelnetE"},
    {&kestrum::DIID__IOvTelnetEEvents, "_IOvTelnetEEvents"},
};

const com::ServerDescription kServer = {
    "Kestrum", &kestrum::APPID_Kestrum, &kestrum::LIBID_KestrumLib, "Kestrum 1.0 Type Library", kClasses, kInterfaces,
};

} // namespace

const com::ServerDescription& server_shell::componentServer()
{
    return kServer;
}
