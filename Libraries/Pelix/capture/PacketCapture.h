#pragma once

// A thin owner of one libpcap handle. A handle is used by one thread only; a sender thread opens
// its own handle on the same device.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Libraries/Pelix/types/NetTypes.h"

struct pcap;

namespace pelix::capture {

struct CaptureDevice {
  std::string name;
  std::string description;  // the device name when libpcap has no description
  Ipv4Address netmask =
      kClassCMask;  // of the device's first IPv4 address; 255.255.255.0 when it has none
};

// The capture devices of this host (network namespace). Null with `error` set on failure.
std::optional<std::vector<CaptureDevice>> ListCaptureDevices(std::string& error);

class PacketCapture {
 public:
  enum class ReadStatus { Packet, TimedOut, Error };
  struct ReadResult {
    ReadStatus status = ReadStatus::Error;
    std::span<const std::uint8_t> frame;  // valid until the next read or until the capture closes
  };

  // Opens `device` for capture: snapshot length 65536, promiscuous, immediate delivery. Null with
  // `error` set when the device cannot be opened.
  static std::optional<PacketCapture> Open(const std::string& device, std::string& error);
  // Opens `device` only to send frames: it keeps no captured packets.
  static std::optional<PacketCapture> OpenForSending(const std::string& device, std::string& error);

  PacketCapture(PacketCapture&& other) noexcept;
  PacketCapture& operator=(PacketCapture&& other) noexcept;
  PacketCapture(const PacketCapture&) = delete;
  PacketCapture& operator=(const PacketCapture&) = delete;
  ~PacketCapture();

  bool IsEthernet() const;
  enum class FilterStatus { Set, CompileFailed, SetFailed };
  FilterStatus SetFilter(const std::string& filter, const Ipv4Address& netmask);

  // Waits up to `waitMs` for the next packet that passes the filter.
  ReadResult Next(unsigned waitMs);
  bool Send(std::span<const std::uint8_t> frame);
  std::string LastError() const;

 private:
  explicit PacketCapture(pcap* handle) : handle_(handle) {}
  static std::optional<PacketCapture> Activate(const std::string& device, bool keepPackets,
                                               std::string& error);
  pcap* handle_ = nullptr;
};

}  // namespace pelix::capture
