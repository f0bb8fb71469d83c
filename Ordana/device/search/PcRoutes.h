#pragma once
// Static routes of the PC toward networks behind a device (a provider's own networks beside its
// VPN): added to the main routing table of the PC's network through the kernel's routing netlink.
// They stay until the PC restarts; nothing takes them back.

#include <string>

struct PcRoute {
  std::string network;  // dotted IPv4, the network of its prefix
  int prefixLength = 0;
  std::string gateway;  // dotted IPv4
  int metric = 0;
};

// Adds the route, replacing one with the same destination and metric. Empty when it was added,
// else why not (a text that is no address, a network that is not the one of its prefix, a
// prefix outside 0 to 32, the kernel's refusal).
std::string AddPcRoute(const PcRoute& route);
