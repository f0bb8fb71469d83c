// The network lines of a static SIP adapter: the PC's gateway where it is an address, and the
// PC's two DNS servers with 0.0.0.0 for each one missing, also when they cannot be read.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/steps/sipadapter/SipAdapterScript.h"

namespace {

std::optional<std::string> AdapterCommand(const std::string& section, const std::string& key) {
  if (section == "DNS" && key == "DNS1") return "config network dns1";
  if (section == "DNS" && key == "DNS2") return "config network dns2";
  return std::nullopt;
}

TEST(AdapterNetworkLines, TakeThePcsGatewayAndTwoDnsServers) {
  struct Case {
    const char* name;
    std::string gateway;
    std::vector<std::string> servers;
    bool unreadable;
    std::vector<std::string> lines;
    std::size_t logged;
  };
  for (const Case& c : {
           Case{"two servers",
                "10.0.0.1",
                {"10.0.0.2", "10.0.0.3", "10.0.0.4"},
                false,
                {"config network gateway 10.0.0.1", "config network dns1 10.0.0.2",
                 "config network dns2 10.0.0.3"},
                0},
           Case{"one server",
                "10.0.0.1",
                {"10.0.0.2"},
                false,
                {"config network gateway 10.0.0.1", "config network dns1 10.0.0.2",
                 "config network dns2 0.0.0.0"},
                0},
           Case{"a gateway that is no address",
                "10.0.0.1 _mask 0.0.0.0",
                {},
                false,
                {"config network dns1 0.0.0.0", "config network dns2 0.0.0.0"},
                1},
           Case{"servers that cannot be read",
                "10.0.0.1",
                {},
                true,
                {"config network gateway 10.0.0.1", "config network dns1 0.0.0.0",
                 "config network dns2 0.0.0.0"},
                1},
       }) {
    std::vector<std::string> log;
    const std::vector<consolelines::Line> lines = sipscript::NetworkLines(
        c.gateway,
        [&] {
          if (c.unreadable) throw std::runtime_error("no adapters");
          return c.servers;
        },
        AdapterCommand, [&](const std::string& line) { log.push_back(line); });
    std::vector<std::string> texts;
    for (const consolelines::Line& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << c.name;
    EXPECT_EQ(log.size(), c.logged) << c.name;
  }
}

}  // namespace
