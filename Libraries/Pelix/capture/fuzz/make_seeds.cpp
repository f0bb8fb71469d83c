// Writes one valid frame per parser into DIR/arp, DIR/dhcp and DIR/nas as the fuzzers' seeds.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/Pelix/capture/Frames.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& frame) {
  // Creates missing parent folders and does nothing when the folder exists.
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is closed at the end of this statement.
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(frame.data()),
             static_cast<std::streamsize>(frame.size()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelix;
  using namespace pelix::capture;
  // The first argument names the output folder; without one, "seeds" under the working directory
  // is used.
  const std::filesystem::path out = argc > 1 ? argv[1] : "seeds";
  const MacAddress own{0x02, 0x00, 0x00, 0x00, 0x00, 0x33};
  // The first three bytes match the prefix kMakerFilter tests, so the seeds pass both filters the
  // fuzzers apply.
  const MacAddress device{0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01};
  const Ipv4Address deviceIp{192, 168, 1, 1};

  Bytes reply = BuildArpRequest(device, deviceIp, {192, 168, 1, 33});
  // Overwrites bytes 0 to 5 and 32 to 37 of the built request with own, which equals
  // fuzz::kOwnMac.
  std::copy(own.begin(), own.end(), reply.begin());
  std::copy(own.begin(), own.end(), reply.begin() + 32);
  reply[21] = 2;
  // Pads the frame with zeros, or cuts it, to exactly 60 bytes.
  reply.resize(60);
  Write(out / "arp", "reply", reply);

  // A zeroed 236-byte body: only its first three bytes are set, then the listed bytes are appended
  // after it.
  Bytes bootp(236, 0);
  bootp[0] = 2;
  bootp[1] = 1;
  bootp[2] = 6;
  for (std::uint8_t b :
       {0x63, 0x82, 0x53, 0x63, 0x35, 0x01, 0x02, 0x01, 0x04, 0xFF, 0xFF, 0x00, 0x00, 0xFF})
    bootp.push_back(b);
  Write(out / "dhcp", "offer",
        BuildUdpFrame(device, deviceIp, kDhcpServerPort, kDhcpClientPort, bootp, 0));

  // The explicit length 4 keeps the leading zero byte, where a plain literal would end the string
  // at it.
  const std::string text = std::string("\x00\x42\x02\x01", 4) + "MOD_ID=NAS-200\tVER=1";
  // Source and destination port are the same discovery port.
  Write(out / "nas", "reply",
        BuildUdpFrame(device, deviceIp, kNasDiscoveryPort, kNasDiscoveryPort,
                      Bytes(text.begin(), text.end()), 0));
  return 0;
}
