#include "Ordana/steps/portforwarding/THostList.h"

void THostList::AddHost(std::shared_ptr<THost> host) {
  for (const auto& listed : items_)
    if (EqualInUpperCase(listed->Mac, host->Mac)) return;
  items_.push_back(std::move(host));
}

std::shared_ptr<THost> THostList::FindByIp(const std::string& ip) const {
  for (const auto& host : items_)
    if (host->Ip == ip) return host;
  return nullptr;
}

bool THostList::GetHostByDevType(uint8_t devType, std::shared_ptr<THost>& host) const {
  for (const auto& listed : items_) {
    if (listed->DevType == devType) {
      host = listed;
      return true;
    }
  }
  return false;
}
