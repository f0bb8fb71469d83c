// A storage device on the lab's wire for the search and home-network tests: answers every
// discovery datagram it sees on IFACE (dev0, or a host added on the PC's link) with a broadcast
// reply from IFACE's MAC and IP that carries "MOD_ID=MODEL". The tests start it inside their
// device namespace; it prints "ready" once it listens and ends after SECONDS.
//
//   storage_device_responder IFACE IP MODEL SECONDS

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Libraries/Pelix/capture/FrameParsers.h"
#include "Libraries/Pelix/capture/Frames.h"
#include "Libraries/Pelix/capture/PacketCapture.h"

using namespace pelix;
using namespace pelix::capture;

namespace {

MacAddress ReadMac(const std::string& iface) {
  std::ifstream file("/sys/class/net/" + iface + "/address");
  std::string text;
  file >> text;
  MacAddress mac{};
  unsigned b[6];
  if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
    throw std::runtime_error("no MAC for " + iface);
  for (int i = 0; i < 6; ++i) mac[i] = static_cast<std::uint8_t>(b[i]);
  return mac;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 5) {
    std::cerr << "usage: storage_device_responder IFACE IP MODEL SECONDS\n";
    return 2;
  }
  const std::string iface = argv[1];
  const auto parsed = Ipv4Address::Parse(argv[2]);
  if (!parsed) throw std::runtime_error("bad address");
  const Ipv4Address ip = *parsed;
  const std::string model = argv[3];

  std::string error;
  auto capture = PacketCapture::Open(iface, error);
  if (!capture ||
      capture->SetFilter("udp port 50127", kClassCMask) != PacketCapture::FilterStatus::Set)
    throw std::runtime_error("cannot listen on " + iface + ": " + error);
  const MacAddress mac = ReadMac(iface);
  std::cout << "ready" << std::endl;

  const std::string text = std::string("\x00\x42\x02\x01", 4) + "MOD_ID=" + model + "\tVER=1";
  const std::vector<std::uint8_t> payload(text.begin(), text.end());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[4]));
  while (std::chrono::steady_clock::now() < end) {
    const auto read = capture->Next(200);
    if (read.status == PacketCapture::ReadStatus::Error)
      throw std::runtime_error(capture->LastError());
    if (read.status != PacketCapture::ReadStatus::Packet) continue;
    const auto udp = ParseUdpFrame(read.frame);
    if (!udp || udp->sourceMac == mac || udp->destinationPort != kNasDiscoveryPort) continue;
    capture->Send(BuildUdpFrame(mac, ip, kNasDiscoveryPort, kNasDiscoveryPort, payload, 0));
  }
  return 0;
} catch (const std::exception& e) {
  std::cerr << "storage_device_responder: " << e.what() << "\n";
  return 2;
}
