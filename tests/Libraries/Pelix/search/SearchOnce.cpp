// One whole device search of 192.168.1.0/24 through Pelix.DSE, as the wizard configures it; for
// timing under /usr/bin/time inside a test network namespace. Prints the result code and the nodes.
#include "Libraries/Pelix/server/PelixInterfaces.h"

#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"

#include <cstdio>
#include <cstring>

// Only "--auto" as the first argument turns automatic mode on; any other argument, or none, leaves
// it off.
int main(int argc, char** argv) {
  const bool automatic = argc > 1 && std::strcmp(argv[1], "--auto") == 0;
  platform::com::CoInitialize(nullptr);
  // The exit status stays 1 unless the block runs to its end; it becomes 0 once the nodes are
  // printed, and the block returns 2 when the object cannot be created.
  int status = 1;
  {
    // The inner scope releases the object and every Bstr before CoUninitialize runs.
    platform::com::CLSID clsid{};
    platform::com::ComPtr<pelix::server::IDSE> dse;
    if (platform::com::CLSIDFromProgID(u"Pelix.DSE", &clsid) != platform::com::S_OK ||
        platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                                        pelix::server::IDSE::iid,
                                        dse.PutVoid()) != platform::com::S_OK) {
      std::fprintf(stderr, "search_once: Pelix.DSE cannot be created\n");
      return 2;
    }
    platform::com::Bstr ip(u"192.168.1.1"), mask(u"255.255.255.0");
    dse->ADS_AddDefaultAddress(ip.get(), mask.get());
    dse->put_ADS_AutoMode(automatic ? platform::com::VARIANT_TRUE : platform::com::VARIANT_FALSE);
    dse->put_ADS_PortFilter(platform::com::VARIANT_TRUE);
    dse->put_ADS_FilterOrvek(platform::com::VARIANT_FALSE);
    dse->put_ADS_TimeOutPortScan(2000);
    dse->put_ADS_TimeOutSnifferArp(1000);
    dse->put_ADS_TimeOutSnifferDhcpDiscover(1000);
    dse->put_ADS_SleepAfterScanBeforeFilter(1000);
    dse->put_ADS_SleepInDeviceSearchAuto(1000);
    // If ADS_Execute2 leaves the code unwritten, the preset 99 is what gets printed.
    uint32_t code = 99;
    dse->ADS_Execute2(&code);
    std::printf("search_once: code %u\n", code);
    platform::com::Bstr nodeIp, nodeMac, nodeIface;
    platform::com::VARIANT_BOOL eof = platform::com::VARIANT_TRUE;
    // The cursor fetches and then checks: first ADS_FirstNode and an EOF query, then in each round
    // ADS_NextNode and an EOF query. The comma operators keep that order. The interface text is
    // read but never printed.
    for (dse->ADS_FirstNode(nodeIp.Out(), nodeMac.Out(), nodeIface.Out()),
         dse->get_ADS_EOF_Node(&eof);
         !eof; dse->ADS_NextNode(nodeIp.Out(), nodeMac.Out(), nodeIface.Out()),
               dse->get_ADS_EOF_Node(&eof))
      std::printf("search_once: node %s %s\n",
                  platform::com::NarrowLatin1(nodeIp.get(), 64).value_or("?").c_str(),
                  platform::com::NarrowLatin1(nodeMac.get(), 64).value_or("?").c_str());
    status = 0;
  }
  platform::com::CoUninitialize();
  return status;
}
