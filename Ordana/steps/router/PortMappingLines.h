#pragma once
// The port-mapping console lines of the device set-up: three command-table variants (sections
// PORT_MAPPING_V2, _V3 and _V4) over the tariff's port groups. Pure functions of their inputs.

#include <functional>
#include <string>
#include <vector>

class TGroupPVC;
class TPVC;

struct PortMappingInput {
  // The command text of a (section, key) pair; empty when the model lacks it.
  std::function<std::string(const std::string& section, const std::string& key)> command;
  std::vector<const TGroupPVC*> groups;
  std::vector<const TPVC*> channels;  // the channel list, Internet channel first
  bool portMappingUsed = false;
  int modelUsbPorts = 0;
};

std::vector<std::string> BuildPortMappingV2(const PortMappingInput& in);
std::vector<std::string> BuildPortMappingV3(const PortMappingInput& in);
std::vector<std::string> BuildPortMappingV4(const PortMappingInput& in);
// The lines of all three variants, in their order (a model has the sections it knows).
std::vector<std::string> BuildPortMapping(const PortMappingInput& in);
