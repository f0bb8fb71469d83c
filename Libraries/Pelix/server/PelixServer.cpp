// Pelix.so: the component server with the adapter list, the interface inventory and the device
// search object.

#include "CAdap.h"
#include "CDSE.h"
#include "CIface.h"
#include "ServerShell.h"

namespace {

const com::ServerClass kClasses[] = {
    {&pelix::CLSID_Adap, "Adap", &com::createObject<pelix::CAdap>},
    {&pelix::CLSID_Iface, "Iface", &com::createObject<pelix::CIface>},
    {&pelix::CLSID_DSE, "DSE", &com::createObject<pelix::CDSE>},
};

const com::ServerInterface kInterfaces[] = {
    {&pelix::IID_IAdap, "IAdap"},
    {&pelix::IID_IIface, "IIface"},
    {&pelix::DIID__IDSEEvents, "_IDSEEvents"},
    {&pelix::IID_IDSE, "IDSE"},
};

const com::ServerDescription kServer = {
    "Pelix", &pelix::APPID_Pelix, &pelix::LIBID_PelixLib, "Pelix 1.0 Type Library", kClasses, kInterfaces,
};

}  // namespace

const com::ServerDescription& server_shell::componentServer() { return kServer; }
