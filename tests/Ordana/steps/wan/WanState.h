#pragma once
// A fresh wizard state for the WAN tests, its files in the test's temporary folder, and a static
// route added to its list as the route page adds one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Ordana/engine/TSetup.h"

namespace wantest {

inline std::unique_ptr<TSetup> NewState() {
  return std::make_unique<TSetup>("SETUP.INI", ::testing::TempDir(), ::testing::TempDir());
}

inline void AddRoute(TSetup& s, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  s.Routes.push_back(std::move(route));
}

}  // namespace wantest
