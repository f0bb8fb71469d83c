#include "Ordana/steps/router/TSADiagTraceDial2.h"

#include <QRegularExpression>
#include <stdexcept>

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"

namespace {

constexpr int kRounds = 11;

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
  if (const auto at = text.find(mark); at != std::string::npos)
    text.replace(at, mark.size(), value);
  return text;
}

// A provider file's address goes into a console line: only a plain host name or address may.
bool PlainHost(const std::string& host) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,252}$"));
  return plain.match(QString::fromStdString(host)).hasMatch();
}

}  // namespace

StepResult TSADiagTraceDial2::Work() {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  exitCommand_ = diag::ExitCommand(Devices());
  if (Sessions().LeaveKeptBlocking(exitCommand_)) waits.Wait(3000);
  if (Services().pc.internetByName()) {
    diag::SetConsoleIdleTimeout(Devices(), state, waits);
    return StepResult::Outcome("InternetConnectionSuccess");
  }
  state.NailedUp = true;
  for (const auto& channel : Devices().Providers().ChannelList)
    if (AsciiLower(channel->MODE) == "routing") state.ProviderAddress = channel->PING_ADDRESS;
  // An error on the way leaves the device too.
  struct Leave {
    TSADiagTraceDial2& step;
    ~Leave() {
      step.console_.reset();
      step.session_ = nullptr;
    }
  } leave{*this};
  const std::string outcome = Finish(Trace());
  // Exit or the wizard ending: the channel is set back, and nothing follows.
  if (Ending()) return StepResult::None();
  return StepResult::Outcome(outcome);
}

std::string TSADiagTraceDial2::NameQuery() {
  TSetup& state = *Services().setup;
  std::string host = state.ProviderAddress;
  if (!host.empty() && !PlainHost(host)) {
    Services().writeLog("The provider's ping address is not a host name and is not used: " + host);
    host.clear();
  }
  if (host.empty()) host = ReachabilityTargets::FromSetup(state).QueryHost;
  return diag::DeviceCommand(Devices(), "DIAG", "IP_DNS_QUERY_NAME") + " " + host;
}

std::string TSADiagTraceDial2::Trace() {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  const std::string query = NameQuery();
  logOff_ = diag::DeviceCommand(Devices(), "DIAG2", "SYS_LOG_OFF");
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  ConnectPolicy policy = diag::ConsolePolicy(exitCommand_, 3000);
  policy.logConnection = true;
  console_.emplace(Sessions().OpenKestrum(*state.CurrentDevice, std::move(policy)));
  session_ = &*console_;
  waits.Wait(100);
  if (!*console_ || Cancelled()) return "InternetConnectionNotSuccess";

  Services().writeLog(Send(
      Replace(diag::DeviceCommand(Devices(), "NODE_INDEX", "NODE_INDEX"), "<NODE_INDEX>", "1")));
  const std::string onDemand =
      Replace(diag::DeviceCommand(Devices(), "NAILED_UP", "FALSE"), "<MAX_IDLE_TIME>", "300");
  const auto dollar = onDemand.find('$');
  Services().writeLog(Send(onDemand.substr(0, dollar)));
  if (dollar != std::string::npos) Services().writeLog(Send(onDemand.substr(dollar + 1)));
  Services().writeLog(Send(diag::DeviceCommand(Devices(), "NODE_SAVE", "NODE_SAVE")));

  const std::string logOn = diag::DeviceCommand(Devices(), "DIAG2", "SYS_LOG_ON");
  const TPVC* ppp = diag::DialChannel(Devices());
  const std::string drop = !ppp ? std::string()
                           : AsciiLower(ppp->ENCAPSULATION) == "pppoe"
                               ? diag::DeviceCommand(Devices(), "DIAG2", "POE_DROP")
                               : diag::DeviceCommand(Devices(), "DIAG2", "MPOA_DROP");
  const auto label = [this](const char* key) {
    return diag::DeviceCommand(Devices(), "CONST", key);
  };
  const std::string chap = label("CCHAP_login_to_remote_failed");
  state.NailedUp = true;
  EventPump().Pump();

  for (int round = 0; round < kRounds; ++round) {
    waits.Wait(round == 0 ? 5000 : 20000);
    if (Cancelled()) return "InternetConnectionNotSuccess";
    if (round == 0 && diag::Contains(Send(logOn), chap)) return "IncorrectLoginPassword";
    if (Cancelled()) return "InternetConnectionNotSuccess";
    if (diag::Contains(Send(drop), chap)) return "IncorrectLoginPassword";
    waits.Wait(3000);
    if (Cancelled()) return "InternetConnectionNotSuccess";
    if (state.CurrentDevice && ModelDialectOf(state.CurrentDevice->Model).dialsByDevice) {
      Dial("device dial 1");
    } else {
      if (const int index = diag::DialChannelIndex(Devices()); index >= 0)
        state.PvcName = diag::DialChannelName(index);
      Dial("poe dial \"" + state.PvcName + "\"");
    }
    if (Cancelled()) return "InternetConnectionNotSuccess";
    const std::string reply = Send(query);
    if (diag::Contains(reply, label("CIP_address"))) return "InternetConnectionSuccess";
    if (diag::Contains(reply, chap)) return "IncorrectLoginPassword";
    if (diag::Contains(reply, label("CCall_out_is_not_allowed"))) return "CALL_OUT_IS_NOT_ALLOWED";
    if (diag::Contains(reply, label("CIPCP_opened")) ||
        diag::Contains(reply, label("CINFO_PPP_READY")))
      return "InternetConnectionSuccess";
    const bool failedDial = diag::Contains(reply, label("CDial_no_answer")) ||
                            diag::Contains(reply, label("CINFO_Call_Failed")) ||
                            diag::Contains(reply, label("CLCP_stopped"));
    if (failedDial && round >= 3) return "InternetConnectionNotSuccess";
  }
  return "InternetConnectionNotSuccess";
}

ConsoleSessions TSADiagTraceDial2::Sessions() const {
  return ConsoleSessions(Devices(), *Services().waits,
                         [this](const std::string& line) { Services().writeLog(line); });
}

bool TSADiagTraceDial2::Cancelled() const { return Services().setup->CancelRequested || Ending(); }

bool TSADiagTraceDial2::Ending() const {
  return Services().setup->EndRequested || Services().exitFlag;
}

std::string TSADiagTraceDial2::Send(const std::string& command) {
  std::string reply;
  if (session_->Send(command, 20000, reply) == 0 && !reply.empty()) return reply;
  if (console_->Reconnect(3000)) session_->Send(command, 20000, reply);
  return reply;
}

void TSADiagTraceDial2::Dial(const std::string& command) {
  std::string reply;
  if (session_->Send(command, 8000, reply) != 0 || reply.empty()) session_->Send("\r", 8000);
}

std::string TSADiagTraceDial2::Finish(const std::string& outcome) {
  if (session_) {
    session_->Send(logOff_, 10000);
    Services().writeLog(logOff_);
    for (const auto& [line, timeOut] :
         {std::pair{"wan node index 1", 40000}, std::pair{"wan node nailedup on", 40000},
          std::pair{"wan node ppp idletime 0", 40000}, std::pair{"wan node save", 50000}}) {
      std::string reply;
      session_->Send(line, timeOut, reply);
      Services().writeLog(reply);
    }
    console_.reset();
    session_ = nullptr;
  }
  if (outcome != "InternetConnectionSuccess" && !Cancelled() && Services().pc.internetByName()) {
    diag::SetConsoleIdleTimeout(Devices(), *Services().setup, *Services().waits);
    return "InternetConnectionSuccess";
  }
  return outcome;
}
