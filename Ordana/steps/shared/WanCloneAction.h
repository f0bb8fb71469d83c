#pragma once
// Base of the console actions that write the WAN MAC a router line clones in its own dialect.
// Nothing chosen (CloneMac empty): the device is not asked. Otherwise the chosen MAC is made
// ready for the step's lines before the device is touched (a MAC no line can take writes
// nothing), the device's session is opened and the MAC it clones now read; the factory MAC (twelve
// zeros) is always written, the MAC the device clones already never, any other MAC is written.
// A step gives the dialect: its session, its reading and its writing.

#include <optional>
#include <string>
#include <string_view>

#include "Ordana/steps/base/ConsoleAction.h"

namespace macclone {

// What a clone step writes once it knows the MAC the device clones (deviceMac, any form): the
// factory MAC when the chosen MAC is twelve zeros, nothing when the device clones the chosen MAC
// already, else the chosen MAC.
enum class CloneWrite { Factory, Nothing, Mac };
CloneWrite CloneWriteFor(const std::string& chosen, std::string_view deviceMac);

}  // namespace macclone

class WanCloneAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // What the state holds as the device's clone MAC when the device shows none.
  static constexpr const char* kNoClone = "00:00:00:00:00:00";

 protected:
  // The MAC chosen as the step's lines write it (line) and as the state keeps it (kept, WanMac and
  // CheckMac).
  struct CloneTarget {
    std::string line;
    std::string kept;
  };

  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() final;

  // The device as the log names it ("router", "gateway").
  virtual std::string DeviceWord() const = 0;
  // The target for the chosen MAC; nullopt, said in the log, when no line can take it.
  virtual std::optional<CloneTarget> Aim(const std::string& chosen) = 0;
  virtual KestrumConsole OpenCloneConsole() = 0;
  // The MAC the device clones now, as the state keeps it; nullopt when it shows none.
  virtual std::optional<std::string> ReadCloned(KestrumConsole& console) = 0;
  // Writes the target, or the factory MAC; false, said in the log, when the device took nothing.
  virtual bool WriteClone(KestrumConsole& console, const CloneTarget& target, bool factory) = 0;
};
