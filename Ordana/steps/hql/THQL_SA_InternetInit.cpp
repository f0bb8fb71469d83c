#include "Ordana/steps/hql/THQL_SA_InternetInit.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"

namespace {

constexpr int kReadMs = 10000;
constexpr int kAfterReadMs = 500;

}  // namespace

StepResult THQL_SA_InternetInit::Work() {
  KestrumConsole console = OpenConsole(UsualPolicy());
  if (Stopped()) return LoggedStop("before the router's clone MAC was read");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  Services().setup->Wan8021xLogin.Enabled = false;
  switch (ModelGroupOf(Device().Model)) {
    case ModelGroup::R720W:
      ReadClone720(console);
      break;
    case ModelGroup::Salvanto:
      ReadCloneSlv(console);
      break;
    case ModelGroup::Ordinary:
      ReadCloneMac(console);
      break;
  }
  return StepResult::Outcome("Next");
}

void THQL_SA_InternetInit::ReadClone720(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.CheckMac.clear();
  const SentLines sent = SendLines(
      console, std::vector<std::string>{std::string(GroupDialectOf(ModelGroup::R720W).cloneQuery)},
      {.timeOutMs = kReadMs});
  const std::optional<std::string> digits = hqlwan::ReadClone720(sent.lastReply);
  if (!digits) {
    Log("The router shows no clone MAC");
    return;
  }
  state.CloneMac = Device().AdapterMac;
  state.DeviceWanMac = hqlwan::FormatCloneMacLower(*digits);
  Pause(kAfterReadMs);
  // Twelve zeros read as the factory MAC's "00:00:00:00:00:00".
  state.CheckMac = state.DeviceWanMac;
}

void THQL_SA_InternetInit::ReadCloneMac(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.CheckMac.clear();
  const SentLines sent = SendModelCommand(console, "MAC", "DISP", {}, {.timeOutMs = kReadMs});
  if (const std::optional<std::string> mac = hqlwan::ReadMacDisp(sent.lastReply))
    state.CheckMac = *mac;
}

void THQL_SA_InternetInit::ReadCloneSlv(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.CheckMac = hqlwan::kFactoryMac;
  const std::string marker = ModelCommand("WAN_CLONE", "REPLY_CLONE").value_or("");
  const SentLines sent =
      SendModelCommand(console, "WAN_CLONE", "STATUS", {}, {.timeOutMs = kReadMs});
  if (const std::optional<std::string> mac = hqlwan::ReadCloneSlv(sent.lastReply, marker))
    state.CheckMac = *mac;
}
