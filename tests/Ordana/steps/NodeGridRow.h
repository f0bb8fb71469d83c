#pragma once
// A rig's current device as the search lists it: in the search's device list, on a row of the
// node grid, with what the grid was told to show for that row kept as "row address".

#include <string>
#include <vector>

#include "Ordana/device/search/TADS4.h"
#include "tests/Ordana/steps/StepRig.h"

struct NodeGridRow {
  TADS4 search;
  std::vector<std::string> shown;

  NodeGridRow(StepRig& rig, TDev& device, TXMLDevice& models, int row = 1)
      : search(rig.Setup(), models) {
    device.GridRow = row;
    search.Devices().Add(&device);
    search.Devices().OnAddressSet = [this](int at, const std::string& ip) {
      shown.push_back(std::to_string(at) + " " + ip);
    };
    rig.Devices().search = &search;
  }
};
