#pragma once
// What the HQL steps around the WAN MAC share: the MAC the router's WAN port uses now, asked in
// the router's dialect and read by that dialect's reader (HqlWan.h).

#include <optional>
#include <string>

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/base/ConsoleAction.h"

class HqlWanMacAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  // The MAC the WAN port uses now, as the dialect shows it: the R-720W's clone query (as six
  // lower-case pairs, twelve zeros as the factory MAC), the SALVANTO line's clone status after the
  // model's marker, the other routers' MAC display. None when the reply shows no MAC.
  std::optional<std::string> ReadWanMacNow(KestrumConsole& console, ModelGroup dialect);
};
