/*
 * Lists the PC's network adapters through the Pelix.Iface COM object. ReadPcAdapters initialises
 * COM, creates the object from its ProgID and hands it to ListInterfaces. ListInterfaces walks the
 * object's cursors: interfaces, and within each interface its addresses and DNS servers. The
 * property reads refer to the current cursor position, so every read sits between the First or
 * Next calls of the element it belongs to. interfaceId is not filled here.
 */
#include "PcAdapters.h"

#include "Libraries/Pelix/server/PelixInterfaces.h"
#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"

#include <stdexcept>

namespace {

// The limit handed to narrowUtf8 for each text read.
constexpr std::size_t kTextLimit = 4096;

// Reads one text property; a failed call or a text that is no UTF-8 reads as empty.
template <class Getter>
std::string Text(Getter getter) {
  com::Bstr value;
  if (getter(value.out()) != com::S_OK) return {};
  return com::narrowUtf8(value.get(), kTextLimit).value_or(std::string());
}

bool Flag(pelix::IIface& iface, com::HRESULT (pelix::IIface::*getter)(com::VARIANT_BOOL*) noexcept) {
  // The value starts true, so unless the getter writes to it, an EOF test ends the loop and a DHCP
  // flag reads as enabled.
  com::VARIANT_BOOL value = com::VARIANT_TRUE;  // a failed end test ends the walk
  (iface.*getter)(&value);
  return value != com::VARIANT_FALSE;
}

std::vector<PcAdapter> ListInterfaces(pelix::IIface& iface) {
  std::vector<PcAdapter> adapters;
  for (iface.IFACE_First(); !Flag(iface, &pelix::IIface::get_IFACE_EOF); iface.IFACE_Next()) {
    PcAdapter adapter;
    adapter.name = Text([&](com::BSTR* v) { return iface.get_IFACE_Name(v); });
    // The result of this call is not checked.
    iface.get_IFACE_MediaSubType(&adapter.mediaSubType);
    adapter.dhcpEnabled = Flag(iface, &pelix::IIface::get_IFACE_DHCP_Enabled);
    // The address cursor runs inside the current interface; the DNS loop below does the same.
    for (iface.ADDRESS_First(); !Flag(iface, &pelix::IIface::get_ADDRESS_EOF); iface.ADDRESS_Next())
      adapter.addresses.emplace_back(Text([&](com::BSTR* v) { return iface.get_ADDRESS_IP(v); }),
                                     Text([&](com::BSTR* v) { return iface.get_ADDRESS_Mask(v); }));
    adapter.gateway = Text([&](com::BSTR* v) { return iface.get_IFACE_GATE(v); });
    for (iface.IFACE_DNS_First(); !Flag(iface, &pelix::IIface::get_IFACE_DNS_EOF); iface.IFACE_DNS_Next())
      adapter.dnsServers.push_back(Text([&](com::BSTR* v) { return iface.get_IFACE_DNS(v); }));
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

}  // namespace

std::vector<PcAdapter> ReadPcAdapters() {
  com::CoInitialize(nullptr);
  // The guard is declared before iface, so iface is destroyed first and releases the COM object
  // before CoUninitialize runs, on return and on the throw alike.
  struct Uninitialize {
    ~Uninitialize() { com::CoUninitialize(); }
  } uninitialize;
  com::CLSID clsid{};
  com::ComPtr<pelix::IIface> iface;
  // A failure at any step, or a null pointer, ends in the exception.
  if (com::CLSIDFromProgID(u"Pelix.Iface", &clsid) != com::S_OK ||
      com::CoCreateInstance(clsid, nullptr, com::CLSCTX_INPROC_SERVER, pelix::IIface::iid, iface.putVoid()) !=
          com::S_OK ||
      !iface)
    throw std::runtime_error("the interface listing Pelix.Iface cannot be created");
  return ListInterfaces(*iface.get());
}
