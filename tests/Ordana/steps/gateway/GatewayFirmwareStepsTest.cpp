// The gateway's firmware update from the PC: the check that decides it over the sample device
// database and PROSHIVKA.INI, the PC address the gateway fetches from, and the line that tells
// the gateway to fetch.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Ordana/device/store/TComList.h"
#include "Ordana/steps/gateway/GatewayFirmware.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace {

// Runs the firmware update check step on a sample store rig with PROSHIVKA.INI copied in and an
// optional firmware folder, then checks the chosen outcome, that the device keeps the firmware its
// search found and, for the sample model, the target firmware. Table-driven tests then check which
// PC address is picked for the gateway's network, how the served image path is formed from a file
// list entry, and how the fetch command is built or refused. Each test is independent and builds
// its own inputs.
constexpr const char* kOld = "V3.60(BFE.0) | 01/10/2010";
// The newest firmware the sample model lists: a device already on it counts as current, and it is
// the expected TargetFirmware.
constexpr const char* kNew = "V3.70(BFE.1) | 05/04/2011";
// Outcome names handed to the step run; run.outcome must come back as one of them.
const std::vector<std::string> kCheckOutcomes = {"Yes", "No"};

// folder creates an FWN_1 folder in the rig's program directory, chosen sets UpdateFirmwareChosen,
// and outcome is the outcome the step must pick.
struct CheckCase {
  const char* model;
  const char* firmware;
  bool folder, chosen;
  const char* outcome;
};

// Found by gtest through argument lookup, so a failing case is named by its model, firmware and
// flags.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.model << " " << c.firmware << (c.folder ? " with" : " without") << " folders"
       << (c.chosen ? ", chosen" : "");
}

class UpdateCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(UpdateCheck, AnOutdatedFirmwareOrTheUsersChoiceWithFirmwareFolders) {
  const CheckCase& c = GetParam();
  SampleStoresRig rig(c.model);
  // The INI must be in place before the step runs; the copy's result is not checked, so a missing
  // source shows up only as a wrong outcome.
  QFile::copy(QString(build_paths::kProgramDir) + "/PROSHIVKA.INI",
              rig.ProgramDir() + "PROSHIVKA.INI");
  // Only the folder's presence matters; it is left empty.
  if (c.folder) QDir(rig.ProgramDir()).mkpath("FWN_1");
  rig.device.Firmware = c.firmware;
  rig.Setup().UpdateFirmwareChosen = c.chosen;
  const StepRun run = rig.Run("step_sip_update_fw_check", kCheckOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.device.SearchFirmware, c.firmware) << "the firmware the search found is kept";
  // Only the sample model has a target to check; the unknown model lists no firmware.
  if (std::string(c.model) == "R-5301VL-Q1") {
    EXPECT_EQ(rig.Setup().TargetFirmware, kNew) << "the model's newest firmware is the target";
  }
}

// Without a folder the answer is never Yes, even when chosen; with one, an older listed firmware
// is updated unasked, while the newest or an unlisted one is updated only when chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    ::testing::Values(CheckCase{"R-5301VL-Q1", kOld, true, false, "Yes"},
                      CheckCase{"R-5301VL-Q1", kOld, false, false, "No"},
                      CheckCase{"R-5301VL-Q1", kOld, false, true, "No"},
                      CheckCase{"R-5301VL-Q1", kNew, true, false, "No"},
                      CheckCase{"R-5301VL-Q1", kNew, true, true, "Yes"},
                      // A firmware the model does not list is updated only when chosen.
                      CheckCase{"R-5301VL-Q1", "V9.99(ZZZ.9) | 01/01/2030", true, false, "No"},
                      CheckCase{"R-5301VL-Q1", "V9.99(ZZZ.9) | 01/01/2030", true, true, "Yes"},
                      // An unknown model likewise, and only with a firmware folder.
                      CheckCase{"X-0000", "V1.0", true, false, "No"},
                      CheckCase{"X-0000", "V1.0", true, true, "Yes"},
                      CheckCase{"X-0000", "V1.0", false, true, "No"}));

// Builds an adapter with only its address and mask pairs set, in the order given.
PcAdapter Adapter(std::vector<std::pair<std::string, std::string>> addresses) {
  PcAdapter adapter;
  adapter.addresses = std::move(addresses);
  return adapter;
}

TEST(PcAddressInNetwork, TheFirstAddressInTheGatewaysNetworkByItsOwnMask) {
  struct Case {
    const char* what;
    std::vector<PcAdapter> adapters;
    const char* gateway;
    const char* address;
  };
  const Case cases[] = {
      {"the adapter's address",
       {Adapter({{"10.0.0.2", "255.0.0.0"}}), Adapter({{"192.168.1.2", "255.255.255.0"}})},
       "192.168.1.1",
       "192.168.1.2"},
      {"a further address of an adapter",
       {Adapter({{"10.0.0.2", "255.0.0.0"}, {"192.168.1.35", "255.255.255.0"}})},
       "192.168.1.1",
       "192.168.1.35"},
      {"two 192.168 networks: the mask decides, not the first number",
       {Adapter({{"192.168.2.2", "255.255.255.0"}}), Adapter({{"192.168.1.7", "255.255.255.0"}})},
       "192.168.1.1",
       "192.168.1.7"},
      {"the same first number in another network",
       {Adapter({{"10.0.0.2", "255.0.0.0"}})},
       "100.1.1.1",
       ""},
      {"no adapter in the network",
       {Adapter({{"192.168.2.2", "255.255.255.0"}})},
       "192.168.1.1",
       ""},
      {"an adapter without an address or mask",
       {Adapter({{"0.0.0.0", "0.0.0.0"}, {"192.168.1.9", ""}})},
       "192.168.1.1",
       ""},
      {"a gateway address that is none", {Adapter({{"192.168.1.2", "255.255.255.0"}})}, "", ""},
  };
  // The case's label is streamed into any failure message.
  for (const Case& c : cases)
    EXPECT_EQ(gatewayfirmware::PcAddressInNetwork(c.adapters, c.gateway), c.address) << c.what;
}

TEST(UpdateFtpLine, NamesTheAccountThePcAndTheImageInQuotes) {
  // As the expected value shows, the part of the entry before "->" is trimmed, its backslashes
  // become slashes, and it is appended to the base directory.
  const std::string served = gatewayfirmware::ServedPath(
      "/opt/routelynx/", gatewayfirmware::LocalFileName(" FWN_1\\R-5301VL-Q1\\ras.bin -> ras.bin"));
  EXPECT_EQ(served, "/opt/routelynx/FWN_1/R-5301VL-Q1/ras.bin");
  // Only the file path is quoted; the user, password and address go in bare.
  EXPECT_EQ(gatewayfirmware::UpdateFtpLine("Routelynx", "qowmehtruvn", "192.168.1.2", served),
            "update ftp -user Routelynx -password qowmehtruvn -ip 192.168.1.2 -file "
            "\"/opt/routelynx/FWN_1/R-5301VL-Q1/ras.bin\"");
}

TEST(UpdateFtpLine, AValueThatWouldChangeTheLineIsRefused) {
  struct Case {
    const char* what;
    std::string user, password, address, path;
  };
  // Each value could add arguments or a second command to the line, or leave a required value
  // empty, so the builder must throw CommandValueError rather than return a line.
  const Case cases[] = {
      {"a double quote in the file name", "u", "p", "192.168.1.2", "/opt/a\"b/ras.bin"},
      {"a line end in the file name", "u", "p", "192.168.1.2", "/opt/a\r\nreload/ras.bin"},
      {"a blank in the password", "u", "p -ip 10.0.0.1", "192.168.1.2", "/opt/ras.bin"},
      {"a double quote in the user", "u\"", "p", "192.168.1.2", "/opt/ras.bin"},
      {"a tab in the user", "u\tv", "p", "192.168.1.2", "/opt/ras.bin"},
      {"an empty password", "u", "", "192.168.1.2", "/opt/ras.bin"},
      {"an address that is none", "u", "p", "192.168.1.2; reload", "/opt/ras.bin"},
  };
  for (const Case& c : cases)
    EXPECT_THROW(gatewayfirmware::UpdateFtpLine(c.user, c.password, c.address, c.path),
                 CommandValueError)
        << c.what;
}

}  // namespace
