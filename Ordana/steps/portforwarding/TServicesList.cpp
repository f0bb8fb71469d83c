#include "Ordana/steps/portforwarding/TServicesList.h"

#include <algorithm>

TServicesList::TServicesList() {
  const TService builtIn[] = {
      {"CounterStrike", TService::TcpUdp, 27015, 27015, TService::Predefined},
      {"eMuleTCP", TService::Tcp, 4662, 4662, TService::Predefined},
      {"eMuleUDP", TService::Udp, 4672, 4672, TService::Predefined},
      {"FTP", TService::Tcp, 20, 21, TService::Standard},
      {"HTTP", TService::Tcp, 80, 80, TService::Standard},
      {"HTTPS", TService::Tcp, 443, 443, TService::Standard},
      {"TELNET", TService::Tcp, 23, 23, TService::Standard},
      {"Torrent", TService::Tcp, 6880, 6881, TService::Predefined},
      {"Radmin", TService::TcpUdp, 4899, 4899, TService::Predefined},
      {"RemoteDesktop", TService::Tcp, 3389, 3389, TService::Predefined},
      {"VNC", TService::TcpUdp, 5900, 5900, TService::Predefined},
  };
  for (const TService& service : builtIn) items_.push_back(std::make_shared<TService>(service));
}

void TServicesList::AddFirst(std::shared_ptr<TService> service) {
  items_.insert(items_.begin(), std::move(service));
}

void TServicesList::DeleteCurrent() {
  if (!Eof()) items_.erase(items_.begin() + cursor_);
}

bool TServicesList::RemoveFirstNamed(const std::string& name) {
  const auto found =
      std::find_if(items_.begin(), items_.end(), [&](const auto& s) { return s->Name == name; });
  if (found == items_.end()) return false;
  items_.erase(found);
  return true;
}

std::shared_ptr<TService> TServicesList::FindByName(const std::string& name) const {
  for (const auto& service : items_)
    if (EqualInUpperCase(service->Name, name)) return service;
  return nullptr;
}

std::shared_ptr<TService> TServicesList::FindByPorts(int32_t firstPort, int32_t lastPort) const {
  for (const auto& service : items_)
    if (service->FirstPort == firstPort && service->LastPort == lastPort) return service;
  return nullptr;
}

void TServicesList::RemoveCustom() {
  std::erase_if(items_, [](const auto& service) { return service->Kind == TService::Custom; });
}
