// devsim: the simulated device's console as a program.
//
//     devsim [--listen ADDRESS:PORT] [--profile FILE] [--journal FILE] [--max-sessions N]
//            [--web-port N] [--ftp-port N] [--time-scale FRACTION] [--release-folder DIR]
//
// Listens (default 127.0.0.1:0, a free port), prints "devsim: listening on ADDRESS:PORT" on
// standard output once ready, serves until SIGINT or SIGTERM, then ends every session and exits 0.
// Exit 2 for a bad command line or profile, 1 when the port, journal or release folder cannot be
// opened.

#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

// Printed on standard output for --help, and on standard error after an option with no value or an
// unknown option.
constexpr const char* usage =
    "usage: devsim [--listen ADDRESS:PORT] [--profile FILE] [--journal FILE] [--max-sessions N]\n"
    "              [--web-port N] [--ftp-port N] [--time-scale FRACTION] [--release-folder DIR]\n"
    "  --listen        dotted IPv4 address and port to listen on (default 127.0.0.1:0, a free "
    "port)\n"
    "  --profile       the device's console profile (default: built-in defaults, no commands)\n"
    "  --journal       file that receives every byte the device reads, one line per read\n"
    "  --max-sessions  connections served at once (default 8)\n"
    "  --web-port      port of the web side (default: the profile's; a free one with port 0)\n"
    "  --ftp-port      port of the FTP side (default: the profile's; a free one with port 0)\n"
    "  --time-scale    multiplies the reboot time and the reply delays (above 0, at most 1;\n"
    "                  default 1), for a test whose wizard runs on a faster clock\n"
    "  --release-folder a file NAME made in this folder releases the replies held under NAME\n"
    "                  ([hold LINE] with name = NAME)\n";

// A webPort or ftpPort of -1 keeps the profile's port. A port of 0 for any of the three asks for a
// free one.
struct Options {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  std::string profile;
  std::string journal;
  std::string releaseFolder;
  unsigned maxSessions = 8;
  int webPort = -1;
  int ftpPort = -1;
  double timeScale = 1;
};

// `value` is written only on success. from_chars must consume the whole text, so "8x", " 8" and
// "+8" fail. "70000" as std::uint16_t fails with an out-of-range error before the bounds are
// checked.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value, Number low, Number high) {
  Number parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

// Each option takes the next argument as its value, and a repeated option overwrites the earlier
// one. --help exits at once, but only if it is reached before an error.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--help" || name == "-h") {
      std::cout << usage;
      std::exit(0);
    }
    // This is checked before the name is looked at, so an unknown option given last is reported as
    // needing a value.
    if (i + 1 >= argc) {
      std::cerr << "devsim: " << name << " needs a value\n" << usage;
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    if (name == "--listen") {
      const auto colon = value.rfind(':');
      if (colon == std::string_view::npos ||
          !ParseNumber<std::uint16_t>(value.substr(colon + 1), options.port, 0, 65535)) {
        std::cerr << "devsim: --listen wants ADDRESS:PORT, got \"" << value << "\"\n";
        return std::nullopt;
      }
      options.address = std::string(value.substr(0, colon));
    } else if (name == "--profile") {
      options.profile = value;
    } else if (name == "--journal") {
      options.journal = value;
    } else if (name == "--release-folder") {
      options.releaseFolder = value;
    } else if (name == "--max-sessions") {
      if (!ParseNumber<unsigned>(value, options.maxSessions, 1, 1000)) {
        std::cerr << "devsim: --max-sessions wants a number from 1 to 1000\n";
        return std::nullopt;
      }
    } else if (name == "--web-port" || name == "--ftp-port") {
      // The reference picks the field to fill. On a bad value it is left at -1.
      int& port = name == "--web-port" ? options.webPort : options.ftpPort;
      if (!ParseNumber<int>(value, port, 0, 65535)) {
        std::cerr << "devsim: " << name << " wants a port from 0 to 65535\n";
        return std::nullopt;
      }
    } else if (name == "--time-scale") {
      char* end = nullptr;
      const std::string text(value);
      // strtod and the end check accept "0.5" and refuse "0.5s". The negated test also refuses
      // NaN, which fails both comparisons, and "1.5" fails the upper bound.
      const double scale = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !(scale > 0 && scale <= 1)) {
        std::cerr << "devsim: --time-scale wants a fraction above 0 and at most 1\n";
        return std::nullopt;
      }
      options.timeScale = scale;
    } else {
      std::cerr << "devsim: unknown option " << name << "\n" << usage;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseArguments(argc, argv);
  if (!options) return 2;

  // With no --profile the built-in defaults are used. The time scale is applied in both cases.
  devsim::DeviceProfile profile;
  try {
    if (!options->profile.empty()) profile = devsim::DeviceProfile::Load(options->profile);
    profile.ScaleDelays(options->timeScale);
  } catch (const devsim::ProfileError& error) {
    std::cerr << "devsim: " << error.what() << "\n";
    return 2;
  }

  // Every thread inherits the blocked signals; the main thread alone takes them with sigwait.
  sigset_t signals;
  // SIGINT and SIGTERM are blocked before the server starts any thread, so their default action of
  // ending the process never runs and sigwait below receives them instead.
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Read before the profile is moved into the server. FTP is announced only when it opens at
  // start.
  const bool web = profile.http.enabled;
  const bool ftp = profile.ftp.enabled && profile.ftp.open == devsim::FtpOpen::AtStart;
  devsim::ConsoleServer server(std::move(profile), options->maxSessions);
  if (options->webPort >= 0) server.SetWebPort(static_cast<std::uint16_t>(options->webPort));
  if (options->ftpPort >= 0) server.SetFtpPort(static_cast<std::uint16_t>(options->ftpPort));
  try {
    // The journal and the release folder are set before Start. Any std::exception here, a failed
    // bind included, exits with 1.
    if (!options->journal.empty()) server.Journal().OpenFile(options->journal);
    if (!options->releaseFolder.empty()) server.Holds().WatchFolder(options->releaseFolder);
    server.Start(options->address, options->port);
  } catch (const std::exception& error) {
    std::cerr << "devsim: " << error.what() << "\n";
    return 1;
  }
  // Printed only after Start has returned, so a caller waiting for this line can connect.
  // std::endl flushes it for a reader on a pipe.
  std::cout << "devsim: listening on " << server.Address() << ":" << server.Port() << std::endl;
  if (web)
    std::cout << "devsim: web on " << server.Address() << ":" << server.WebPort() << std::endl;
  if (ftp)
    std::cout << "devsim: ftp on " << server.Address() << ":" << server.FtpPort() << std::endl;

  int signal = 0;
  // Blocks until SIGINT or SIGTERM arrives. Which of the two came is not used; both end every
  // session and exit 0.
  sigwait(&signals, &signal);
  server.Stop();
  return 0;
}
