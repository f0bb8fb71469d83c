// Runs one listener on an interface and prints what it found, or answers storage-device
// discovery on an interface. The capture tests start it with `ip netns exec` inside their own
// namespaces.
//
//   capture_probe arp|arp-probe|dhcp|nas IFACE READ_MS [--addr A/M]... [--net N/M]...
//                 [--maker-prefix XX:XX:XX] [--maker-net N/M]...
//   capture_probe nas-responder IFACE IP MODEL SECONDS
//
// Output lines: "log TEXT", "node IP MAC MASK COMMENT", "result 0|1"; the responder prints
// "ready" once it listens.

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "FrameParsers.h"
#include "Frames.h"
#include "PacketCapture.h"
#include "Sniffers.h"

using namespace pelix;

namespace {

Ipv4 ParseIpv4(const std::string& text) {
  Ipv4 address{};
  in_addr parsed{};
  if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) throw std::runtime_error("bad address " + text);
  std::memcpy(address.data(), &parsed, 4);
  return address;
}

AddressWithMask ParsePair(const std::string& text) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) throw std::runtime_error("expected A/M: " + text);
  return {ParseIpv4(text.substr(0, slash)), ParseIpv4(text.substr(slash + 1))};
}

// Zero for an interface that does not exist.
MacAddress ReadMac(const std::string& iface) {
  // A missing sysfs file leaves the text empty, so sscanf matches nothing and the all-zero MAC is
  // returned.
  std::ifstream file("/sys/class/net/" + iface + "/address");
  std::string text;
  file >> text;
  MacAddress mac{};
  unsigned b[6];
  if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) return mac;
  for (int i = 0; i < 6; ++i) mac[i] = static_cast<std::uint8_t>(b[i]);
  return mac;
}

int RunResponder(const std::string& iface, const Ipv4& ip, const std::string& model, int seconds) {
  std::string error;
  // The filter limits reads to the discovery port; failing to open or filter returns 2 before
  // "ready" is printed.
  auto capture = PacketCapture::Open(iface, error);
  if (!capture || capture->SetFilter("udp port 50127", kClassCMask) != PacketCapture::FilterStatus::Set) {
    std::cerr << "responder: " << error << "\n";
    return 2;
  }
  const MacAddress mac = ReadMac(iface);
  // std::endl flushes, so a test polling the output file sees "ready" as soon as the filter is
  // set.
  std::cout << "ready" << std::endl;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Reads in 200 ms steps, so the responder stops at most about one read after its time runs out.
  while (std::chrono::steady_clock::now() < end) {
    const auto read = capture->Next(200);
    if (read.status == PacketCapture::ReadStatus::Error) return 2;
    if (read.status != PacketCapture::ReadStatus::Packet) continue;
    const auto udp = ParseUdpFrame(read.frame);
    // Its own replies go out on the same port, and skipping frames from its own MAC keeps them
    // from being answered in turn.
    if (!udp || udp->sourceMac == mac || udp->destinationPort != kNasDiscoveryPort) continue;
    // The reply is a fixed four-byte header followed by MOD_ID with the model and a tab-separated
    // VER field.
    const std::string text = std::string("\x00\x42\x02\x01", 4) + "MOD_ID=" + model + "\tVER=1";
    const std::vector<std::uint8_t> payload(text.begin(), text.end());
    capture->Send(BuildUdpFrame(mac, ip, kNasDiscoveryPort, kNasDiscoveryPort, payload, 0));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The responder needs all four of its arguments; with fewer, the arguments are read as a
  // listener call.
  if (args.size() >= 5 && args[0] == "nas-responder")
    return RunResponder(args[1], ParseIpv4(args[2]), args[3], std::stoi(args[4]));
  if (args.size() < 3) {
    std::cerr << "usage: capture_probe arp|arp-probe|dhcp|nas IFACE READ_MS [options]\n";
    return 2;
  }
  const std::string& mode = args[0];
  CaptureInterface iface{args[1], ReadMac(args[1]), {}};
  const unsigned readMs = static_cast<unsigned>(std::stoul(args[2]));
  std::vector<AddressWithMask> networks;
  SnifferOptions options;
  options.log = [](const std::string& line) { std::cout << "log " << line << "\n"; };
  // Options come in flag and value pairs from the fourth argument on; a last flag with no value
  // after it is ignored.
  for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
    const std::string& flag = args[i];
    const std::string& value = args[i + 1];
    if (flag == "--addr") {
      iface.addresses.push_back(ParsePair(value));
    } else if (flag == "--net") {
      networks.push_back(ParsePair(value));
    } else if (flag == "--maker-net") {
      options.makerNetworks.push_back(ParsePair(value));
    } else if (flag == "--maker-prefix") {
      unsigned p[3];
      if (std::sscanf(value.c_str(), "%x:%x:%x", &p[0], &p[1], &p[2]) != 3) throw std::runtime_error("bad prefix");
      // The lambda keeps its own copy of the three parsed bytes, so it stays valid after this loop
      // step.
      options.makerPrefix = [p](const MacAddress& mac) { return mac[0] == p[0] && mac[1] == p[1] && mac[2] == p[2]; };
    } else {
      throw std::runtime_error("unknown option " + flag);
    }
  }

  std::vector<SniffedNode> nodes;
  bool result = false;
  if (mode == "arp" || mode == "arp-probe")
    result = SnifferARP(iface, networks, mode == "arp" ? ArpSender::SubnetSweep : ArpSender::ProbeEachAddress, readMs,
                        options, nodes);
  else if (mode == "dhcp")
    result = SnifferDHCPDiscover(iface, readMs, options, nodes);
  else if (mode == "nas")
    result = SnifferNASDiscover(iface, readMs, options, nodes);
  else
    throw std::runtime_error("unknown mode " + mode);

  // Each node is printed as IP, MAC, mask, interface name and comment, with the comment last
  // because it may be empty.
  for (const auto& node : nodes)
    std::cout << "node " << FormatIpv4(node.ip) << " " << FormatMac(node.mac) << " " << FormatIpv4(node.mask) << " "
              << node.interfaceName << " " << node.comment << "\n";
  // The exit code is 0 even when the listener returned false; code 2 is kept for usage and parse
  // errors.
  std::cout << "result " << (result ? 1 : 0) << std::endl;
  return 0;
} catch (const std::exception& e) {
  std::cerr << "capture_probe: " << e.what() << "\n";
  return 2;
}
