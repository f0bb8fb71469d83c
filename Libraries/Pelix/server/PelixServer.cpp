// Pelix.so: the component server with the adapter list, the interface inventory and the device
// search object.

#include "Libraries/Pelix/server/CAdap.h"
#include "Libraries/Pelix/server/CDSE.h"
#include "Libraries/Pelix/server/CIface.h"
#include "Platform/com/ServerShell.h"

namespace {

// Each entry pairs a class id with its registered name and a factory instantiated for that class.
const platform::com::ServerClass kClasses[] = {
    {&pelix::server::CLSID_Adap, "Adap", &platform::com::CreateObject<pelix::server::CAdap>},
    {&pelix::server::CLSID_Iface, "Iface", &platform::com::CreateObject<pelix::server::CIface>},
    {&pelix::server::CLSID_DSE, "DSE", &platform::com::CreateObject<pelix::server::CDSE>},
};

// Every interface id declared in PelixInterfaces.h, the event interface included.
const platform::com::ServerInterface kInterfaces[] = {
    {&pelix::server::IID_IAdap, "IAdap"},
    {&pelix::server::IID_IIface, "IIface"},
    {&pelix::server::DIID__IDSEEvents, "_IDSEEvents"},
    {&pelix::server::IID_IDSE, "IDSE"},
};

// Ties the name, application and library ids, the library's description and both tables into one
// description.
const platform::com::ServerDescription kServer = {
    "Pelix",
    &pelix::server::APPID_Pelix,
    &pelix::server::LIBID_PelixLib,
    "Pelix 1.0 Type Library",
    kClasses,
    kInterfaces,
};

}  // namespace

// Defined in platform::com's namespace so the platform side finds this library's description; the
// reference stays valid because kServer is static.
const platform::com::ServerDescription& platform::com::ComponentServer() { return kServer; }
