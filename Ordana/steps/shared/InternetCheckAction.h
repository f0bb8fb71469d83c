#pragma once
// Base of the Internet checks of the Ethernet routers that follow their WAN set-up (the HQL and
// 9108 lines): the WAN cable checked first, the PC's pings by name for up to 1 min 30 s, and the
// router's WAN address read for the PC's ping. Every session opens with one retry 5 s later.

#include <functional>
#include <optional>
#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class InternetCheckAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  // Whether a cable status reply shows the WAN link up.
  using LinkShown = std::function<bool(const std::string& reply)>;
  // The WAN address a status reply shows for a PPP link or a plain one; empty when it shows none.
  using AddressReader = std::function<std::string(const std::string& reply, bool ppp)>;

  ConnectPolicy WithRetry() const;
  // Waits 5 s and reads the cable status (CH_INTERNET/CH_CABLE): nullopt when the link is up (a
  // second later); else the end of the step (a stop, no answer, "WAN_CableNotConnected").
  std::optional<StepResult> CableLinked(const LinkShown& linked);
  // The PC reaches the Internet by name within 1 min 30 s, tried every 10 s.
  bool PcReachesByName();
  // The router's WAN address from the model's status command (section, key), read 5 s on; "-"
  // when its session fails (or the step is to stop), empty when it shows none.
  std::string ReadWanAddress(const std::string& section, const std::string& key, bool ppp,
                             const AddressReader& read);
};
