// netlab_run: runs a program on the PC side of a network lab against a device program on the
// other, in the same lab the end-to-end tests build (NetLab with its default options):
//
//     netlab_run [--device-log FILE] [--device-ready TEXT] [--extra-device MAC,ADDRESS/PREFIX]...
//                -- DEVICE_PROGRAM ARGS... [-- EXTRA_PROGRAM ARGS...]... -- PC_PROGRAM ARGS...
//
// It starts the device program in the device namespace (its output appended to FILE), waits at
// most ten seconds until FILE holds TEXT, then runs the PC program in the PC namespace on this
// program's terminal and waits for it. When the PC program ends, or this program is interrupted,
// the lab goes with everything still running inside it. The exit status is the PC program's.
//
// Each --extra-device is another device on the PC's link (dev1, dev2, ... in the device
// namespace, each with its own MAC and address); the program sections between the device
// program and the PC program start one for each, in order, with their output in FILE-dev1,
// FILE-dev2, ... and the same wait for TEXT.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/netlab/NetLab.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: netlab_run [--device-log FILE] [--device-ready TEXT] [--extra-device "
               "MAC,ADDRESS/PREFIX]... -- DEVICE_PROGRAM ARGS... [-- EXTRA_PROGRAM ARGS...]... -- "
               "PC_PROGRAM ARGS...\n");
  return 2;
}

// Runs the program in the namespace with `ip netns exec`, on this program's standard streams.
int RunInNamespace(const std::string& ns, const std::vector<std::string>& argv) {
  std::vector<std::string> full{"ip", "netns", "exec", ns};
  full.insert(full.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (std::string& a : full) args.push_back(a.data());
  args.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "netlab_run: fork: %s\n", std::strerror(errno));
    return 1;
  }
  if (pid == 0) {
    execvp(args[0], args.data());
    std::fprintf(stderr, "netlab_run: cannot run ip: %s\n", std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

struct ExtraDevice {
  std::string mac, address;
  std::vector<std::string> program;
};

// "MAC,ADDRESS/PREFIX"; false when either part is missing.
bool ParseExtraDevice(const std::string& text, ExtraDevice& device) {
  const auto comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == text.size()) return false;
  device.mac = text.substr(0, comma);
  device.address = text.substr(comma + 1);
  return device.address.find('/') != std::string::npos;
}

// Starts a device program with its output in log and waits for the ready text; false when it
// did not get ready.
bool StartDevice(netlab::NetLab& lab, const std::vector<std::string>& program,
                 const std::string& log, const std::string& ready) {
  lab.StartInDevice(program, {}, log);
  if (ready.empty() || netlab::WaitForFileText(log, ready, std::chrono::seconds(10))) return true;
  std::fprintf(stderr, "netlab_run: the device program did not get ready: %s\n",
               netlab::ReadWholeFile(log).c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string deviceLog = "/dev/null";
  std::string deviceReady;
  std::vector<ExtraDevice> extras;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    if (option == "--device-log")
      deviceLog = argv[++i];
    else if (option == "--device-ready")
      deviceReady = argv[++i];
    else if (option == "--extra-device" && ParseExtraDevice(argv[++i], extras.emplace_back()))
      continue;
    else
      return Usage();
  }
  std::vector<std::string> device, pc;
  for (++i; i < argc && std::strcmp(argv[i], "--") != 0; ++i) device.emplace_back(argv[i]);
  for (ExtraDevice& extra : extras) {
    for (++i; i < argc && std::strcmp(argv[i], "--") != 0; ++i) extra.program.emplace_back(argv[i]);
    if (extra.program.empty()) return Usage();
  }
  for (++i; i < argc; ++i) pc.emplace_back(argv[i]);
  if (device.empty() || pc.empty()) return Usage();
  if (!deviceReady.empty() && deviceLog == "/dev/null") return Usage();
  const auto extraLog = [&deviceLog](std::size_t n) {
    return deviceLog == "/dev/null" ? deviceLog : deviceLog + "-dev" + std::to_string(n + 1);
  };

  const std::string why = netlab::NetLab::UnavailableReason();
  if (!why.empty()) {
    std::fprintf(stderr, "netlab_run: %s\n", why.c_str());
    return 1;
  }
  // A log left by an earlier run must not count as ready.
  if (deviceLog != "/dev/null") {
    std::ofstream(deviceLog, std::ios::trunc);
    for (std::size_t n = 0; n < extras.size(); ++n) std::ofstream(extraLog(n), std::ios::trunc);
  }
  try {
    netlab::NetLab lab;
    std::fprintf(stderr, "netlab_run: PC namespace %s, device namespace %s\n",
                 lab.PcNamespace().c_str(), lab.DeviceNamespace().c_str());
    if (!StartDevice(lab, device, deviceLog, deviceReady)) return 1;
    for (std::size_t n = 0; n < extras.size(); ++n) {
      lab.AddDevice("dev" + std::to_string(n + 1), extras[n].mac, extras[n].address);
      if (!StartDevice(lab, extras[n].program, extraLog(n), deviceReady)) return 1;
    }
    return RunInNamespace(lab.PcNamespace(), pc);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "netlab_run: %s\n", e.what());
    return 1;
  }
}
