// Kestrum.so: the component server with the telnet session object.

#include "Libraries/Kestrum/COvTelnetE.h"
#include "Platform/com/ServerShell.h"

namespace {

const platform::com::ServerClass kClasses[] = {
    {&kestrum::CLSID_OvTelnetE, "OvTelnetE", &platform::com::CreateObject<kestrum::COvTelnetE>},
};

const platform::com::ServerInterface kInterfaces[] = {
    {&kestrum::IID_IOvTelnetE, "IOvTelnetE"},
    {&kestrum::DIID__IOvTelnetEEvents, "_IOvTelnetEEvents"},
};

const platform::com::ServerDescription kServer = {
    "Kestrum",
    &kestrum::APPID_Kestrum,
    &kestrum::LIBID_KestrumLib,
    "Kestrum 1.0 Type Library",
    kClasses,
    kInterfaces,
};

}  // namespace

const platform::com::ServerDescription& platform::com::ComponentServer() { return kServer; }
