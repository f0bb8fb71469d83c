#pragma once
// The home network of the port-forwarding tests, on the PC's link of a lab: the PC at
// 192.168.1.2 (MAC 02:00:00:00:00:02), a desktop at .20 and a storage device at .30, both named in
// the PC namespace's own hosts file ("desktop.home", "nas.home"), a laptop at .21 without a name,
// and the storage device answering the storage search as "KDX-520". Name look-ups go to the
// device's address, so none leaves the lab.
//
//     netlab::LabOptions options = netlab::HomeNetworkOptions();
//     auto lab = std::make_unique<netlab::NetLab>(options);
//     netlab::StartHomeNetwork(*lab);

#include "tests/BuildPaths.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace netlab {

inline constexpr const char* kHomePcMac = "02:00:00:00:00:02";

// The lab's options for the home network: the PC's MAC, hosts and resolver files.
inline LabOptions HomeNetworkOptions(const std::string& pcAddress = "192.168.1.2/24") {
  LabOptions options;
  options.pcAddress = pcAddress;
  options.pcMac = kHomePcMac;
  options.pcHosts = "127.0.0.1 localhost\n192.168.1.20 desktop.home\n192.168.1.30 nas.home\n";
  options.pcResolvConf = "nameserver 192.168.1.1\noptions timeout:30 attempts:1\n";
  return options;
}

// The three hosts on the PC's link and the storage device's answers (for `seconds`); returns once
// the storage device listens.
inline void StartHomeNetwork(NetLab& lab, const std::string& desktopMac = "02:00:00:00:00:20",
                             int seconds = 300) {
  lab.AddDevice("desktop0", desktopMac, "192.168.1.20/24");
  lab.AddDevice("laptop0", "02:00:00:00:00:21", "192.168.1.21/24");
  lab.AddDevice("nas0", "02:00:00:00:00:30", "192.168.1.30/24");
  const std::string storageLog = lab.WorkDirectory() + "/storage.log";
  lab.StartInDevice({build_paths::kStorageDeviceResponder, "nas0", "192.168.1.30", "KDX-520",
                     std::to_string(seconds)},
                    {}, storageLog);
  EXPECT_TRUE(WaitForFileText(storageLog, "ready", std::chrono::seconds(10)))
      << ReadWholeFile(storageLog);
}

}  // namespace netlab
