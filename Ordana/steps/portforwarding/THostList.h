#pragma once
// The computers found on the PC's network segment towards the device, plus those the device
// has static leases for; the hosts the port-forwarding rules point at. A MAC address is listed
// once.

#include "Ordana/steps/portforwarding/CursorList.h"
#include "Ordana/steps/portforwarding/THost.h"

class THostList : public CursorList<THost> {
 public:
  // Appends the host unless a listed one has the same MAC address (compared in upper case).
  void AddHost(std::shared_ptr<THost> host);
  // The first host with exactly this address, or null.
  std::shared_ptr<THost> FindByIp(const std::string& ip) const;
  // True and the first host of that type in host, else false and host untouched.
  bool GetHostByDevType(uint8_t devType, std::shared_ptr<THost>& host) const;
};
