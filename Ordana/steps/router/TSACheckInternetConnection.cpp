#include "Ordana/steps/router/TSACheckInternetConnection.h"

#include <cctype>

#include "Ordana/device/search/PelixClient.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/net/Ipv4Address.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/engine/TextCase.h"

namespace {

// The device is asked four times for the provider's host.
constexpr int kPolls = 4;

bool HostName(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t dot = text.find('.', start);
    const std::string label =
        text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (const char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
  return false;
}

}  // namespace

bool TSACheckInternetConnection::IsHostOrAddress(const std::string& text) {
  if (platform::net::Ipv4Address::Parse(text)) return true;
  // A name made only of digits and dots is a malformed address, not a name.
  if (text.find_first_not_of("0123456789.") == std::string::npos) return false;
  return HostName(text);
}

StepResult TSACheckInternetConnection::Work() {
  TSetup& state = *Services().setup;
  state.InterfaceErrorText.clear();

  const TXMLProvider& providers = Devices().Providers();
  state.ProviderAddress.clear();
  for (const auto& c : providers.ChannelList) {
    if (c->PING_ADDRESS.empty()) continue;
    if (IsHostOrAddress(c->PING_ADDRESS))
      state.ProviderAddress = c->PING_ADDRESS;
    else
      Services().writeLog("Ping address refused (no host name or IPv4 address): " +
                          c->PING_ADDRESS);
  }
  const std::string host = state.ProviderAddress.empty()
                               ? ReachabilityTargets::FromSetup(state).QueryHost
                               : state.ProviderAddress;
  query_ = ModelCommand("DIAG", "IP_DNS_QUERY_NAME").value_or("") + " " + host;
  state.IpAddressSeen = false;

  // The check leaves the device itself; without it, a session the step before kept is left here.
  if (Stopped())
    Consoles().LeaveKeptBlocking(ExitCommand());
  else if (DeviceSideCheck())
    return StepResult::Outcome(ReportSuccess());
  if (Stopped()) {
    Services().writeLog("Step " + Name + ": stopped, the Internet check ends");
    return StepResult::None();
  }
  if (Services().pc.internetByName()) return StepResult::Outcome(ReportSuccess());
  if (Stopped()) return StepResult::None();

  for (const auto& c : providers.ChannelList) {
    const std::string encapsulation = AsciiUpper(c->ENCAPSULATION);
    if (encapsulation == "PPPOE" || encapsulation == "PPPOA") return StepResult::Outcome("PPPOE");
  }
  PostReport(false);
  return StepResult::Outcome("InternetConnectionNotSuccess");
}

bool TSACheckInternetConnection::DeviceSideCheck() {
  TSetup& state = *Services().setup;
  if (!state.CurrentDevice) {
    Consoles().LeaveKeptBlocking(ExitCommand());
    return false;
  }
  BlockingConsole console =
      Consoles().OpenHandedOn(Device(), TimeOutMs(), routersteps::HandedOnPolicy(ExitCommand()));
  if (!console || Stopped()) return false;
  LoadReplyConstants(Devices().Models());
  const std::string& mark = ReplyConstant("CIP_address");
  for (int poll = 0; poll < kPolls; ++poll) {
    Services().waits->Wait(15000);
    if (Stopped()) return false;
    std::string reply;
    console.Send(query_, reply, 10000);
    if (Stopped()) return false;
    if (!mark.empty() && reply.find(mark) != std::string::npos) {
      state.IpAddressSeen = true;
      return true;
    }
  }
  return false;
}

std::string TSACheckInternetConnection::ReportSuccess() {
  TSetup& state = *Services().setup;
  state.InterfaceErrorText.clear();
  switch (CheckPcInterface()) {
    case 1:
      state.InterfaceErrorText =
          "Не задан или задан неправильно шлюз в настройках сетевого подключения. Это может быть "
          "причиной "
          "неработоспособности Интернета на компьютере.";
      break;
    case 2:
      state.InterfaceErrorText =
          "В настройках TCP/IP-протокола сетевого подключения компьютера адреса DNS-серверов "
          "заданы "
          "неправильно. Это может быть причиной неработоспособности Интернета на компьютере.";
      break;
    default:
      break;
  }
  PostReport(true);
  diag::SetConsoleIdleTimeout(Devices(), state, *Services().waits);
  return "InternetConnectionSuccess";
}

uint8_t TSACheckInternetConnection::CheckPcInterface() {
  const TDev* device = Services().setup->CurrentDevice;
  if (!device) return 0;
  if (device->IP != device->AdapterGate) return 1;
  PelixIface iface;
  if (!iface.CreateError().empty()) return 0;
  const std::string wanted = AsciiUpper(device->AdapterId);
  for (iface.IFACE_First(); !iface.IFACE_EOF().Value; iface.IFACE_Next()) {
    const PelixResult<bool> eof = iface.IFACE_EOF();
    if (!eof) return 0;
    if (AsciiUpper(iface.IFACE_InterfaceID().Value) != wanted) continue;
    for (iface.IFACE_DNS_First(); iface.IFACE_DNS_EOF() && !iface.IFACE_DNS_EOF().Value;
         iface.IFACE_DNS_Next())
      if (iface.IFACE_DNS().Value == device->IP) return 0;
    return 2;
  }
  return 0;
}

void TSACheckInternetConnection::PostReport(bool success) {
  const TSetup& state = *Services().setup;
  try {
    StatReport report(state);
    report.Providers = &Devices().Providers();
    std::string file;
    report.BuildStatReport(StatReport::kAdsl, success, !state.ManualMode, file);
    report.PostStatReport(file, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Usage report: ") + e.what());
  }
}
