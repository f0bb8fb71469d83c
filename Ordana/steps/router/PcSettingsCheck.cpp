/*
 * Compares the router's address with the adapter's gateway and DNS list, and maps each fault code
 * to its warning text.
 */
#include "Ordana/steps/router/PcSettingsCheck.h"

#include <algorithm>

#include "Ordana/engine/TextCase.h"

namespace pcsettings {

uint8_t Judge(const std::string& routerAddress, const std::string& adapterGateway,
              const std::string& adapterId,
              const std::function<std::vector<PcAdapter>()>& listAdapters) {
  // Exact text comparison; on a mismatch listAdapters is never called.
  if (routerAddress != adapterGateway) return 1;
  const std::string wanted = AsciiUpper(adapterId);
  for (const PcAdapter& adapter : listAdapters()) {
    if (AsciiUpper(adapter.interfaceId) != wanted) continue;
    const std::vector<std::string>& dns = adapter.dnsServers;
    return std::find(dns.begin(), dns.end(), routerAddress) != dns.end() ? 0 : 2;
  }
  return 0;
}

std::string Warning(uint8_t fault) {
  switch (fault) {
    case 1:
      return "Не задан или задан неправильно шлюз в настройках сетевого подключения. Это может "
             "быть причиной неработоспособности Интернета на компьютере.";
    case 2:
      return "В настройках TCP/IP-протокола сетевого подключения компьютера адреса DNS-серверов "
             "заданы неправильно. Это может быть причиной неработоспособности Интернета на "
             "компьютере.";
    default:
      return {};
  }
}

}  // namespace pcsettings
