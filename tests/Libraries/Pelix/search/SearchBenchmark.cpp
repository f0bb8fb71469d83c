// Times one whole device search of 192.168.1.0/24 in the network test lab, with the simulated
// device present and absent, and the sweep of the same network by arp-scan in the same lab, each
// under /usr/bin/time -v inside the PC namespace. Run by hand as root:
//   build/tests/bin/pelix_search_benchmark
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

using netlab::LabOptions;
using netlab::NetLab;
using pelix::search::testing::RegisteredServers;

namespace {

// Returns the first capture group of pattern found anywhere in text, or "?" when it is absent, so
// a missing time -v field prints as "?".
std::string Field(const std::string& text, const char* pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "?";
}

// Runs command under "/usr/bin/time -v" in the PC namespace with a 120-second limit. It prints one
// line of wall, user and system time, peak RSS and exit code. Below that it echoes, indented, the
// program's own result lines: the search tool's "search_once: " lines, and arp-scan's "responded"
// summary and its 192.168.1.x hosts.
void Timed(NetLab& lab, const char* label, const std::vector<std::string>& command) {
  std::vector<std::string> argv{"/usr/bin/time", "-v"};
  argv.insert(argv.end(), command.begin(), command.end());
  const auto out = lab.RunInPc(argv, std::chrono::seconds(120));
  const std::string& text = out.output;
  std::string found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("search_once: ", 0) == 0 || line.find("responded") != std::string::npos ||
        std::regex_search(line, std::regex("^192\\.168\\.1\\.")))
      found += "    " + line + "\n";
  std::printf("%-36s wall %8s  user %6s s  sys %6s s  peak RSS %7s kB  exit %d\n%s", label,
              Field(text, R"(Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+))").c_str(),
              Field(text, R"(User time \(seconds\): (\S+))").c_str(),
              Field(text, R"(System time \(seconds\): (\S+))").c_str(),
              Field(text, R"(Maximum resident set size \(kbytes\): (\d+))").c_str(), out.exitCode,
              found.c_str());
}

void StartConsole(NetLab& lab) {
  const std::string log = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                     std::string(build_paths::kDevsimProfileDir) + "/r5300.profile"},
                    {}, log);
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("listening") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

int main() {
  const std::string why = NetLab::UnavailableReason();
  if (!why.empty()) {
    std::fprintf(stderr, "pelix_search_benchmark: %s\n", why.c_str());
    // This exit code is kept apart from 1, which signals that the servers could not be registered.
    return 77;
  }
  RegisteredServers servers;
  if (!servers.Registered()) {
    std::fprintf(stderr, "pelix_search_benchmark: the servers cannot be registered\n");
    return 1;
  }
  // arp-scan sweeps the same /24 from pc0 with one retry, so it covers the range the search is
  // timed on.
  const std::vector<std::string> arpScan{"arp-scan", "--interface=pc0", "--retry=1",
                                         "192.168.1.0/24"};
  {
    // Each lab lives in its own block, so the present-device lab is torn down before the
    // absent-device lab is built.
    NetLab lab;
    StartConsole(lab);
    Timed(lab, "search, device present (manual)", {build_paths::kSearchOnce});
    Timed(lab, "search, device present (automatic)", {build_paths::kSearchOnce, "--auto"});
    Timed(lab, "arp-scan, device present", arpScan);
  }
  {
    LabOptions options;
    // An empty deviceAddress builds the lab without the device.
    options.deviceAddress = "";
    NetLab lab(options);
    Timed(lab, "search, device absent (manual)", {build_paths::kSearchOnce});
    Timed(lab, "search, device absent (automatic)", {build_paths::kSearchOnce, "--auto"});
    Timed(lab, "arp-scan, device absent", arpScan);
  }
  return 0;
}
