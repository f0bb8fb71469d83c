/*
 * The R-720W's overrides for the shared WAN clone action: Aim checks the chosen MAC,
 * OpenCloneConsole opens a two-stage session, ReadCloned reads the MAC the router clones now, and
 * WriteClone writes a MAC or the factory value. Each line goes out a character at a time through
 * SendSlow, and its reply is logged. The clone command comes from the model's command table and
 * falls back to "wan clone".
 */
#include "Ordana/steps/line720/T720_SA_WAN_CLONE.h"

#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/MacClone.h"

namespace {

// The clone line may take up to 30 s, with 50 ms between characters; the "reload wan" line types
// slower, at 200 ms a character.
constexpr int kCloneMs = 30000;
constexpr int kCloneCharMs = 50;
constexpr int kReloadMs = 5000;
constexpr int kReloadCharMs = 200;
constexpr int kAfterCloneMs = 6000;
constexpr int kAfterFactoryMs = 3000;
constexpr int kAfterReloadMs = 3000;
constexpr const char* kReloadWan = "reload wan";

}  // namespace

void T720_SA_WAN_CLONE::SendSlowly(KestrumConsole& console, const std::string& line, int timeOutMs,
                                   int pauseMs) {
  std::string reply;
  console.SendSlow(line, timeOutMs, reply, pauseMs);
  Services().writeLog(reply);
}

std::string T720_SA_WAN_CLONE::CloneCommand() const {
  // Both the section and the key of the model's command are "WAN_CLONE"; without that entry the
  // literal command is used.
  return ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("wan clone");
}

std::optional<WanCloneAction::CloneTarget> T720_SA_WAN_CLONE::Aim(const std::string& chosen) {
  // The MAC meets a console line: twelve digits, however separated, or nothing is written.
  if (macclone::IsMacDigits(chosen)) return CloneTarget{macclone::BareMac(chosen), chosen};
  Log("The clone MAC \"" + chosen + "\" is no MAC: nothing was written to the router");
  return std::nullopt;
}

KestrumConsole T720_SA_WAN_CLONE::OpenCloneConsole() {
  return OpenConsole(line720::TwoStagePolicy(ExitCommand()));
}

std::optional<std::string> T720_SA_WAN_CLONE::ReadCloned(KestrumConsole& console) {
  std::string shown;
  const Reading reading(*this);
  console.SendSlow(CloneCommand() + " ?", kCloneMs, shown, kCloneCharMs);
  Services().writeLog(shown);
  // A reply without the clone label is no clone readout, so nullopt: nothing is known of the
  // router's current MAC.
  if (shown.find(line720::kCloneLabel) == std::string::npos) return std::nullopt;
  Log("1-OK");
  const std::optional<std::string> now = line720::ShownCloneMac(shown);
  // "11-OK" is logged only when the router shows it clones no MAC (kNoClone); "12-OK" follows in
  // every readable case.
  if (now == kNoClone) Log("11-OK");
  Log("12-OK");
  return now;
}

bool T720_SA_WAN_CLONE::WriteClone(KestrumConsole& console, const CloneTarget& target,
                                   bool factory) {
  WritingUntilDone(DeviceWrite::Kind::Setup);
  Log(factory ? "1-OK" : "3-OK");
  // A factory write sends macclone::kFactoryCloneMac in place of the target's line.
  SendSlowly(console, CloneCommand() + " " + (factory ? macclone::kFactoryCloneMac : target.line),
             kCloneMs, kCloneCharMs);
  // The wait after a clone is 6 s, after a factory write 3 s, before "reload wan" makes the router
  // take the new MAC.
  Pause(factory ? kAfterFactoryMs : kAfterCloneMs);
  SendSlowly(console, kReloadWan, kReloadMs, kReloadCharMs);
  Pause(kAfterReloadMs);
  // True whatever the router answered: the replies are only logged, never checked.
  return true;
}
