#pragma once
// Kestrum registered once for a whole test program, in a registry of its own (a step test that
// talks to devices over the wizard's console session). Only Kestrum: the search server is not
// registered there. The session's own pauses run on the walks' time scale (tests/ServersOnScale.h).
//
//     const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

#include "tests/BuildPaths.h"
#include "tests/ServersOnScale.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

class KestrumRegistry : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ::setenv("ROUTELYNX_REGISTRY", dir_.path().toLocal8Bit().constData(), 1);
    ASSERT_TRUE(servers_.isValid());
    const std::string server = servers_on_scale::KestrumOnScale(servers_.path().toStdString(),
                                                                servers_on_scale::kRigTimeScale);
    const std::string command =
        std::string(build_paths::kRegsvr32) + " /s " + server + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  }
  void TearDown() override { ::unsetenv("ROUTELYNX_REGISTRY"); }

 private:
  QTemporaryDir dir_;
  QTemporaryDir servers_;  // the registered copy of Kestrum.so and its settings
};
