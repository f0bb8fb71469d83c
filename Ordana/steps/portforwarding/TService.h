#pragma once
// One application that port forwarding can name: a protocol and a port range.

#include <cstdint>
#include <string>

struct TService {
  // OtherProtocol only from a device listing.
  enum : uint8_t { Tcp = 0, Udp = 1, TcpUdp = 2, OtherProtocol = 3 };
  // Standard: every device knows it by its ports. Predefined: one of the wizard's own.
  // Custom: read from the device or made by the user; the only kind removed with its rule.
  enum : uint8_t { Standard = 0, Predefined = 1, Custom = 2 };

  std::string Name;
  uint8_t Protocol = Tcp;
  int32_t FirstPort = 0;
  int32_t LastPort = 0;  // equal to FirstPort for one port
  uint8_t Kind = Standard;
};
