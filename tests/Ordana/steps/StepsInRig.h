#pragma once
// What the step tests in the network lab share: the search and session servers registered for
// the test, their own waits on the walks' time scale, and the program's device layer (model
// database, search, session over Kestrum) on a step rig's program folder, reached by the steps
// through their context.

#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WaitServices.h"
#include "tests/Ordana/steps/ScaledClock.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

// Skipped outside the lab; fails when the servers cannot be registered. The wizard's clock runs
// on the walks' time scale too while the test lasts.
class StepsInRig : public ::testing::Test {
 protected:
  void SetUp() override {
    NETLAB_REQUIRE_LAB();
    servers_ = std::make_unique<pelix::search::testing::RegisteredServers>(
        servers_on_scale::kRigTimeScale);
    ASSERT_TRUE(servers_->Registered());
  }
  std::unique_ptr<pelix::search::testing::RegisteredServers> servers_;

 private:
  // Installed for the test's whole life.
  struct InstalledClock {
    ScaledClock clock{servers_on_scale::kRigTimeScale};
    InstalledClock() { InstallClock(&clock); }
    ~InstalledClock() { InstallClock(nullptr); }
  } clock_;
};

struct ProgramDeviceLayer {
  explicit ProgramDeviceLayer(StepRig& rig) {
    QFile::copy(QString(build_paths::kProgramDir) + "/device.xml", rig.ProgramDir() + "device.xml");
    models = std::make_unique<TXMLDevice>(rig.Setup());
    search = std::make_unique<TADS4>(rig.Setup(), *models);
    session = std::make_unique<TOvTel>(rig.Setup().FactoryPassword);
    rig.Devices().models = models.get();
    rig.Devices().search = search.get();
    rig.Devices().kestrum = session.get();
  }
  std::unique_ptr<TXMLDevice> models;
  std::unique_ptr<TADS4> search;
  std::unique_ptr<TOvTel> session;
};
