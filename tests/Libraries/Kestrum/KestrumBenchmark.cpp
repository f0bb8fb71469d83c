// Round trip of SendCommand2 to the prompt against the simulated device on loopback, beside a raw
// TCP request/response round trip to the same device in the same run.
//   build/tests/bin/kestrum_benchmark

#include "tests/Libraries/Kestrum/KestrumTestSupport.h"
#include "tests/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace kestrum;

namespace {

// Members are built in declaration order and destroyed in reverse. The registry scope (environment
// variable and runtime initialisation) therefore exists before the device and session are made and
// outlives them.
struct Rig {
  kestrum_test::RegistryScope registry;
  devsim::ConsoleServer device{
      kestrum_test::DeviceProfile(kestrum_test::StandardProfile("login-style = password-only"))};
  platform::com::ComPtr<IOvTelnetE> session;
};
// A global, because benchmark functions receive only the State. main builds it after
// benchmark::Initialize.
std::unique_ptr<Rig> rig;

// Reads until `text` has arrived; false when the connection ends first.
bool ReadUntil(int fd, const std::string& text) {
  std::string seen;
  char buffer[4096];
  while (seen.find(text) == std::string::npos) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    // Keeps memory bounded. Once more than 8192 bytes have been seen, only the last 64 stay, so at
    // 8200 bytes the first 8136 go. A text of up to 65 bytes that straddles two recv calls is
    // still found.
    if (seen.size() > 8192) seen.erase(0, seen.size() - 64);
  }
  return true;
}

void BM_SendCommand2RoundTrip(benchmark::State& state) {
  platform::com::Bstr command(u"show version");
  for (auto _ : state) {
    platform::com::Bstr reply;
    // Starts at a value other than kTelnetOk, so a call that never writes the result counts as a
    // failure.
    std::uint32_t result = 99;
    rig->session->SendCommand2(command.get(), 2000, reply.Out(), &result);
    if (result != kTelnetOk) {
      state.SkipWithError("SendCommand2 did not reach the prompt");
      break;
    }
  }
}
BENCHMARK(BM_SendCommand2RoundTrip)->UseRealTime();

void BM_RawTcpRoundTrip(benchmark::State& state) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(rig->device.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int on = 1;
  // Disables Nagle's algorithm, so each short request goes out at once instead of waiting on the
  // previous segment's acknowledgement.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !ReadUntil(fd, "Password: ")) {
    state.SkipWithError("no device");
    close(fd);
    return;
  }
  // Logs in the way a password-only session does before timing starts; only the requests in the
  // loop below are measured.
  const std::string password = "6381\r";
  send(fd, password.data(), password.size(), MSG_NOSIGNAL);
  ReadUntil(fd, "ras> ");
  const std::string request = "show version\r";
  for (auto _ : state) {
    // Each iteration is one request and a read up to the next "ras> " prompt, which matches what
    // SendCommand2 waits for.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    if (!ReadUntil(fd, "ras> ")) {
      state.SkipWithError("connection ended");
      break;
    }
  }
  close(fd);
}
BENCHMARK(BM_RawTcpRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The order is: register the server into the rig's temporary registry, start the device, create
  // the session, point it at the device's port, then log in once. The benchmarks then time
  // commands only.
  rig = std::make_unique<Rig>();
  if (kestrum_test::RunRegsvr32(std::string("/s ") + build_paths::kKestrum) != 0) {
    std::fprintf(stderr, "registration failed\n");
    return 1;
  }
  rig->device.Start();
  rig->session = kestrum_test::CreateByProgId(kProgIdOvTelnetE);
  if (!rig->session) {
    std::fprintf(stderr, "cannot create Kestrum.OvTelnetE\n");
    return 1;
  }
  kestrum_test::AimAt(rig->session.get(), rig->device);
  std::uint32_t result = 99;
  rig->session->ConnectX(&result);
  if (result != kTelnetOk) {
    std::fprintf(stderr, "login failed: %u\n", result);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  // The session is released before the rig, while the runtime that the registry scope initialised
  // is still up.
  rig->session.reset();
  rig.reset();
  benchmark::Shutdown();
  return 0;
}
