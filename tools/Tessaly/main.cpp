// Tessaly: switches PPPoE pass-through on at a device through its web interface.
//
//     Tessaly ADDRESS        (the device password on standard input, one line)
//
// The wizard starts it beside itself for the models whose console has no pass-through commands.
// The password is read from standard input, never from the command line, so it does not show in
// the process list. TESSALY_WEB_PORT names another web port than 80 (a simulated device).
// Exit status: 0 the device took the setting, 1 it refused or did not answer, 2 bad input.

#include "Platform/inet/HttpClient.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kLogin = "admin";
constexpr const char* kForm = "/goform/formPPPoEPassThrough";
constexpr std::size_t kLongestPassword = 256;

// The first line of standard input, without its line end; nullopt when it is too long or holds
// a control character.
std::optional<std::string> ReadPassword() {
  std::string line;
  char c;
  while (std::cin.get(c) && c != '\n') {
    if (line.size() >= kLongestPassword) return std::nullopt;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (platform::net::HasControlCharacter(line)) return std::nullopt;
  return line;
}

// The web port: 80, or TESSALY_WEB_PORT when it holds a port number.
std::optional<int> WebPort() {
  const char* given = std::getenv("TESSALY_WEB_PORT");
  if (!given || !*given) return 80;
  try {
    std::size_t used = 0;
    const int port = std::stoi(given, &used);
    if (used == std::string(given).size() && port > 0 && port < 65536) return port;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !platform::net::Ipv4Address::Parse(argv[1])) {
    std::cerr << "usage: Tessaly ADDRESS (a dotted IPv4 address; the password on standard input)\n";
    return 2;
  }
  const std::optional<std::string> password = ReadPassword();
  if (!password) {
    std::cerr << "Tessaly: the password on standard input is too long or holds a control "
                 "character\n";
    return 2;
  }
  const std::optional<int> port = WebPort();
  if (!port) {
    std::cerr << "Tessaly: TESSALY_WEB_PORT is not a port number\n";
    return 2;
  }
  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://" + std::string(argv[1]) + ":" + std::to_string(*port) + kForm;
  request.body = "pppoePassThrough=1";
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  request.auth = platform::inet::BasicAuth{kLogin, *password};
  const platform::inet::HttpResult result = platform::inet::SendHttp(request);
  if (!result.Ok()) {
    std::cerr << "Tessaly: " << argv[1] << " did not take the setting: "
              << (result.completed ? "HTTP " + std::to_string(result.status) : result.error)
              << "\n";
    return 1;
  }
  std::cout << "Tessaly: PPPoE pass-through is on at " << argv[1] << "\n";
  return 0;
}
