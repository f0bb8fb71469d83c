#pragma once
// One computer of the home network, as the LAN scan or the device's lease table gives it.

#include <cstdint>
#include <string>

constexpr uint8_t dtNAS = 0;    // a network storage device found by the storage search
constexpr uint8_t dtOther = 1;  // every other host

struct THost {
  std::string Ip;    // dotted IPv4 address
  std::string Mac;   // as the scan or the device listing writes it
  std::string Name;  // "-" when none was learnt; empty after a reverse look-up that found none
  bool IsThisPc = false;
  uint8_t DevType = dtOther;
};
