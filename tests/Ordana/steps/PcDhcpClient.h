#pragma once
// The PC's DHCP client in the network lab's PC namespace, for the step tests whose device hands
// out the PC's address: pc0 on busybox udhcpc with the program's DHCP event program, its pid
// file where the search server and the lease renewal look for it (the PC namespace's folder in
// the lab's state folder), and the state and resolver the program's network layer reads.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/netcfg/DhcpClient.h"
#include "tests/BuildPaths.h"
#include "tests/netlab/NetLab.h"

// The program's network layer keeps its state in the lab's folder (unset by ForgetLabState).
inline void UseLabState(const netlab::NetLab& lab) {
  ::setenv("ROUTELYNX_NETCFG_STATE", (lab.WorkDirectory() + "/netcfg").c_str(), 1);
  ::setenv("ROUTELYNX_NETCFG_RESOLVER", (lab.WorkDirectory() + "/resolv.conf").c_str(), 1);
}
inline void ForgetLabState() {
  ::unsetenv("ROUTELYNX_NETCFG_STATE");
  ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
}

// Starts the client in the foreground (the lab stops it) and waits up to 20 s for pc0 to hold
// an address with the expected text ("inet 192.168.1."); a failure names what pc0 holds.
inline pid_t StartPcDhcpClient(netlab::NetLab& lab, const std::string& expected) {
  const std::string state = lab.WorkDirectory() + "/netcfg";
  const std::string folder =
      platform::netcfg::NamespaceStateDirectory(state, lab.PcNamespaceFile());
  std::filesystem::create_directories(folder);
  const pid_t pid = lab.StartInPc(
      {"busybox", "udhcpc", "-f", "-i", "pc0", "-p", folder + "/udhcpc-pc0.pid", "-s",
       std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
      {"ROUTELYNX_NETCFG_STATE=" + state,
       "ROUTELYNX_NETCFG_RESOLVER=" + lab.WorkDirectory() + "/resolv.conf"},
      lab.WorkDirectory() + "/udhcpc.log");
  const std::string held = netlab::WaitUntilHolds(
      [&] {
        return lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
      },
      expected, std::chrono::seconds(20));
  EXPECT_NE(held.find(expected), std::string::npos)
      << held << netlab::ReadWholeFile(lab.WorkDirectory() + "/udhcpc.log");
  return pid;
}
