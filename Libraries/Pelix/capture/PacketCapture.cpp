/*
 * Wraps libpcap. ListCaptureDevices enumerates the capture devices together with the netmask of
 * each device's first IPv4 address. PacketCapture owns one pcap handle, closes it on destruction
 * and hands it over on move. Both Open and OpenForSending go through Activate, which configures
 * the handle before activating it and then makes it non-blocking. Next relies on that non-blocking
 * mode: it polls pcap_next_ex and waits on the selectable descriptor between tries until its
 * deadline.
 */
#include "Libraries/Pelix/capture/PacketCapture.h"

#include "Platform/inet/DescriptorWait.h"

#include <pcap/pcap.h>

#include <chrono>
#include <cstring>
#include <utility>

namespace pelix::capture {
namespace {

// The largest capture length, used for a listening handle; a sending handle keeps only 64 bytes.
constexpr int kSnapshotLength = 65536;

// Scans the device's address list in order and returns the mask of the first entry whose address
// and mask are both IPv4.
Ipv4Address FirstIpv4Netmask(const pcap_if_t* device) {
  for (const pcap_addr_t* a = device->addresses; a; a = a->next) {
    if (a->addr && a->addr->sa_family == AF_INET && a->netmask &&
        a->netmask->sa_family == AF_INET) {
      const auto* mask = reinterpret_cast<const sockaddr_in*>(a->netmask);
      return Ipv4Address::FromNetworkOrder(mask->sin_addr.s_addr);
    }
  }
  // A device with no such entry, or with no addresses at all, gets the class C mask.
  return kClassCMask;
}

}  // namespace

// Each device's name, description (or its name when it has none) and mask are copied into the
// result before the list that libpcap allocated is freed.
std::optional<std::vector<CaptureDevice>> ListCaptureDevices(std::string& error) {
  char errorText[PCAP_ERRBUF_SIZE] = "";
  pcap_if_t* devices = nullptr;
  if (pcap_findalldevs(&devices, errorText) != 0) {
    error = errorText;
    return std::nullopt;
  }
  std::vector<CaptureDevice> list;
  for (const pcap_if_t* d = devices; d; d = d->next)
    list.push_back({d->name, d->description ? d->description : d->name, FirstIpv4Netmask(d)});
  pcap_freealldevs(devices);
  return list;
}

std::optional<PacketCapture> PacketCapture::Activate(const std::string& device, bool keepPackets,
                                                     std::string& error) {
  char errorText[PCAP_ERRBUF_SIZE] = "";
  pcap_t* handle = pcap_create(device.c_str(), errorText);
  if (!handle) {
    error = errorText;
    return std::nullopt;
  }
  // Wrapped at once so that every early return below closes the handle through the destructor.
  PacketCapture capture(handle);
  // These settings must come before pcap_activate, which fixes them.
  pcap_set_snaplen(handle, keepPackets ? kSnapshotLength : 64);
  pcap_set_promisc(handle, keepPackets ? 1 : 0);
  pcap_set_immediate_mode(handle, 1);
  if (!keepPackets) pcap_set_buffer_size(handle, 64 * 1024);
  // Negative statuses are errors. Positive ones are warnings, and the handle is used anyway.
  const int status = pcap_activate(handle);
  if (status < 0) {
    error = pcap_geterr(handle);
    return std::nullopt;
  }
  // Reads wait for the selectable descriptor with our own time-out, so the handle never blocks.
  if (pcap_setnonblock(handle, 1, errorText) != 0) {
    error = errorText;
    return std::nullopt;
  }
  if (!keepPackets) {
    // A sending handle still receives; a filter that accepts nothing keeps its buffer empty.
    bpf_insn rejectAll = {BPF_RET | BPF_K, 0, 0, 0};
    bpf_program program{1, &rejectAll};
    pcap_setfilter(handle, &program);
  }
  return capture;
}

std::optional<PacketCapture> PacketCapture::Open(const std::string& device, std::string& error) {
  return Activate(device, true, error);
}

std::optional<PacketCapture> PacketCapture::OpenForSending(const std::string& device,
                                                           std::string& error) {
  return Activate(device, false, error);
}

// The moved-from object is left with a null handle, which its destructor skips.
PacketCapture::PacketCapture(PacketCapture&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

// Closes the current handle before taking the other one. A self-move leaves both unchanged.
PacketCapture& PacketCapture::operator=(PacketCapture&& other) noexcept {
  if (this != &other) {
    if (handle_) pcap_close(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

PacketCapture::~PacketCapture() {
  if (handle_) pcap_close(handle_);
}

bool PacketCapture::IsEthernet() const { return pcap_datalink(handle_) == DLT_EN10MB; }

// Compiles the filter with optimization, against the given netmask, and frees the compiled code
// once it has been set. A compile failure returns before anything is set.
PacketCapture::FilterStatus PacketCapture::SetFilter(const std::string& filter,
                                                     const Ipv4Address& netmask) {
  bpf_program program{};
  const bpf_u_int32 mask = netmask.NetworkOrder();
  if (pcap_compile(handle_, &program, filter.c_str(), 1, mask) != 0)
    return FilterStatus::CompileFailed;
  const bool set = pcap_setfilter(handle_, &program) == 0;
  pcap_freecode(&program);
  return set ? FilterStatus::Set : FilterStatus::SetFailed;
}

// The deadline is fixed once, so the waits across repeated empty reads never add up to more than
// `waitMs`.
PacketCapture::ReadResult PacketCapture::Next(unsigned waitMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  const int fd = pcap_get_selectable_fd(handle_);
  for (;;) {
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    // On a non-blocking handle, 0 means no packet is queued yet.
    const int status = pcap_next_ex(handle_, &header, &data);
    // The span points into libpcap's buffer and covers only the captured length.
    if (status == 1) return {ReadStatus::Packet, {data, header->caplen}};
    if (status < 0) return {ReadStatus::Error, {}};
    // Rounded up so that 0.4 ms left still waits 1 ms instead of timing out early. With `waitMs`
    // 0, one read is tried and then TimedOut is returned.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return {ReadStatus::TimedOut, {}};
    // A timed-out wait and a ready wait both loop back to pcap_next_ex; only a failed wait ends
    // the read.
    if (platform::inet::WaitReadable(fd, static_cast<int>(left)) ==
        platform::inet::Readiness::Failed)
      return {ReadStatus::Error, {}};
  }
}

// True when libpcap accepted the frame.
bool PacketCapture::Send(std::span<const std::uint8_t> frame) {
  return pcap_sendpacket(handle_, frame.data(), static_cast<int>(frame.size())) == 0;
}

std::string PacketCapture::LastError() const { return pcap_geterr(handle_); }

}  // namespace pelix::capture
