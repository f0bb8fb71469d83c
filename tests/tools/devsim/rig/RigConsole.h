#pragma once
// The rig tests' way to a device's console: devsim started in the lab's device namespace with a
// profile text, and one short talk to its console (prompt "dev> ") from the PC namespace.

#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

namespace devsim_rig {

// Connects to ADDRESS:23, sends the line (when given) and returns what came back until the
// prompt after it; "refused" when no connection could be made.
inline std::string Talk(const std::string& address, const std::string& line = {}) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(23);
  ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
  timeval timeout{2, 0};
  ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    ::close(s);
    return "refused";
  }
  std::string received;
  auto readUntilPrompts = [&](std::size_t prompts) {
    for (int i = 0; i < 50; ++i) {
      std::size_t seen = 0;
      for (auto at = received.find("dev> "); at != std::string::npos;
           at = received.find("dev> ", at + 1))
        ++seen;
      if (seen >= prompts) return;
      pollfd fd{s, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buffer[512];
      const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  };
  readUntilPrompts(1);
  if (!line.empty()) {
    const std::string bytes = line + "\r";
    [[maybe_unused]] const auto sent = ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    readUntilPrompts(2);
  }
  ::close(s);
  return received;
}

// devsim in the lab's device namespace on ADDRESS:23 with this profile; gives its journal.
inline std::string StartDevice(netlab::NetLab& lab, const std::string& name,
                               const std::string& profileText,
                               const std::string& address = "192.168.1.1") {
  const std::string dir = lab.WorkDirectory();
  const std::string profile = dir + "/" + name + ".profile";
  std::ofstream(profile) << profileText;
  const std::string log = dir + "/" + name + ".log", journal = dir + "/" + name + ".journal";
  lab.StartInDevice({build_paths::kDevsim, "--listen", address + ":23", "--profile", profile,
                     "--journal", journal},
                    {}, log);
  EXPECT_TRUE(netlab::WaitForFileText(log, "listening", std::chrono::seconds(10)))
      << netlab::ReadWholeFile(log);
  return journal;
}

}  // namespace devsim_rig
