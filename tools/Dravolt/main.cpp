// Dravolt: fetches a device's web start page once, so that a trace the device takes meanwhile
// holds a web exchange.
//
//     Dravolt ADDRESS[:PORT]
//
// The wizard starts it, with nothing to show, before each web trace of the diagnostic archive
// and reads nothing from it. It first gives the wizard a moment to switch the device's trace on
// (DRAVOLT_DELAY_MS, default 1000, at most 10000), then asks for "/" without credentials: an
// answer that asks for a login is a web exchange too. No password reaches it.
// Exit status: 0 the device answered, 1 it did not, 2 bad input.

#include "Platform/inet/HttpClient.h"
#include "Platform/net/Ipv4Address.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kDefaultDelayMs = 1000;
constexpr int kLongestDelayMs = 10000;

// A number from first to last, the whole text; nullopt otherwise.
std::optional<int> Number(const std::string& text, int first, int last) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < first || value > last) return std::nullopt;
  return value;
}

// "http://ADDRESS[:PORT]/" from a dotted IPv4 address with an optional port; nullopt for
// anything else, so that nothing but a device address reaches the request.
std::optional<std::string> StartPage(const std::string& given) {
  const std::size_t colon = given.find(':');
  const std::string address = given.substr(0, colon);
  if (!platform::net::Ipv4Address::Parse(address)) return std::nullopt;
  std::string url = "http://" + address;
  if (colon != std::string::npos) {
    const std::optional<int> port = Number(given.substr(colon + 1), 1, 65535);
    if (!port) return std::nullopt;
    url += ":" + std::to_string(*port);
  }
  return url + "/";
}

std::optional<int> DelayMs() {
  const char* given = std::getenv("DRAVOLT_DELAY_MS");
  if (!given || !*given) return kDefaultDelayMs;
  return Number(given, 0, kLongestDelayMs);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> page =
      argc == 2 ? StartPage(argv[1]) : std::optional<std::string>();
  if (!page) {
    std::cerr << "usage: Dravolt ADDRESS[:PORT] (a dotted IPv4 address, a port from 1 to 65535)\n";
    return 2;
  }
  const std::optional<int> delay = DelayMs();
  if (!delay) {
    std::cerr << "Dravolt: DRAVOLT_DELAY_MS is not a number of milliseconds from 0 to "
              << kLongestDelayMs << "\n";
    return 2;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(*delay));
  platform::inet::HttpRequest request;
  request.url = *page;
  request.connectTimeoutMs = 5000;
  request.timeoutMs = 10000;
  const platform::inet::HttpResult result = platform::inet::SendHttp(request);
  if (!result.completed) {
    std::cerr << "Dravolt: " << *page << " did not answer: " << result.error << "\n";
    return 1;
  }
  std::cout << "Dravolt: " << *page << " answered HTTP " << result.status << "\n";
  return 0;
}
