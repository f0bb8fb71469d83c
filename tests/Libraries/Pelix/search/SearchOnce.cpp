// One whole device search of 192.168.1.0/24 through Pelix.DSE, as the wizard configures it; for
// timing under /usr/bin/time inside a test network namespace. Prints the result code and the nodes.
#include "PelixInterfaces.h"

#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool automatic = argc > 1 && std::strcmp(argv[1], "--auto") == 0;
  com::CoInitialize(nullptr);
  int status = 1;
  {
    com::CLSID clsid{};
    com::ComPtr<pelix::IDSE> dse;
    if (com::CLSIDFromProgID(u"Pelix.DSE", &clsid) != com::S_OK ||
        com::CoCreateInstance(clsid, nullptr, com::CLSCTX_INPROC_SERVER, pelix::IDSE::iid, dse.putVoid()) != com::S_OK) {
      std::fprintf(stderr, "search_once: Pelix.DSE cannot be created\n");
      return 2;
    }
    com::Bstr ip(u"192.168.1.1"), mask(u"255.255.255.0");
    dse->ADS_AddDefaultAddress(ip.get(), mask.get());
    dse->put_ADS_AutoMode(automatic ? com::VARIANT_TRUE : com::VARIANT_FALSE);
    dse->put_ADS_PortFilter(com::VARIANT_TRUE);
    dse->put_ADS_FilterOrvek(com::VARIANT_FALSE);
    dse->put_ADS_TimeOutPortScan(2000);
    dse->put_ADS_TimeOutSnifferArp(1000);
    dse->put_ADS_TimeOutSnifferDhcpDiscover(1000);
    dse->put_ADS_SleepAfterScanBeforeFilter(1000);
    dse->put_ADS_SleepInDeviceSearchAuto(1000);
    uint32_t code = 99;
    dse->ADS_Execute2(&code);
    std::printf("search_once: code %u\n", code);
    com::Bstr nodeIp, nodeMac, nodeIface;
    com::VARIANT_BOOL eof = com::VARIANT_TRUE;
    for (dse->ADS_FirstNode(nodeIp.out(), nodeMac.out(), nodeIface.out()), dse->get_ADS_EOF_Node(&eof); !eof;
         dse->ADS_NextNode(nodeIp.out(), nodeMac.out(), nodeIface.out()), dse->get_ADS_EOF_Node(&eof))
      std::printf("search_once: node %s %s\n", com::narrowLatin1(nodeIp.get(), 64).value_or("?").c_str(),
                  com::narrowLatin1(nodeMac.get(), 64).value_or("?").c_str());
    status = 0;
  }
  com::CoUninitialize();
  return status;
}
