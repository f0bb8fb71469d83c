#pragma once
// Whether the PC reaches the Internet: up to five pings, 20 s apart and within 2 min, of two test
// hosts in turn ([REACH] QUERY_HOST, then HOME_SITE), or of the portal's host on every try when the
// Internet comes over a Wi-Fi uplink. "Yes" at the first answer, else "No". Cancel, exit or the
// wizard's end stop it at the next wait with no outcome.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_WAN_CHECK_INTERNET : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  int32_t TriesLeft = 5;
  // The names tried in turn, the first one first.
  static std::vector<std::string> TestNames(const TSetup& state);

 protected:
  bool ChecksTheChain() const override { return true; }
  std::optional<bool> CheckVerdict(const std::string& outcome) const override {
    return outcome == "Yes";
  }
  int GaugeSeconds() const override { return 180; }
  StepResult Work() override;
};
