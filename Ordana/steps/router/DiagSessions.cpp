#include "Ordana/steps/router/DiagSessions.h"

#include <QHostAddress>
#include <QString>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/engine/WriteLog.h"

namespace diag {

namespace {

void Log(const std::string& text) { WriteLog(QString::fromStdString(text)); }

std::vector<std::string> SplitAtDollar(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto at = text.find('$'); at != std::string::npos; at = text.find('$', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

int DialChannelIndex() {
  if (!XMLProvider) return -1;
  const auto& list = XMLProvider->ChannelList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string encapsulation = Lower(list[i]->ENCAPSULATION);
    if (encapsulation == "pppoe" || encapsulation == "pppoa") return static_cast<int>(i);
  }
  return -1;
}

const TPVC* DialChannel() {
  const int index = DialChannelIndex();
  return index < 0 ? nullptr : XMLProvider->ChannelList[static_cast<std::size_t>(index)].get();
}

std::string DialChannelName(int index) { return "PVC_" + std::to_string(index + 1); }

std::string DeviceCommand(const std::string& section, const std::string& key) {
  std::string text;
  if (XMLDevice) XMLDevice->GetCommand(section, key, text);
  return text;
}

std::string ExitCommand() { return DeviceCommand("EXIT", "EXIT"); }

std::string CutAtPlaceholder(const std::string& command) {
  return command.substr(0, command.find('<'));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

TTelnetParams DeviceParams(const TSetup& state, int timeOut) {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  TTelnetParams params;
  state.CurrentDevice->GetTelnetParams(params);
  params.TimeOut = timeOut;
  return params;
}

bool BlockingConnect(TTelnet3R& session, const TTelnetParams& params,
                     const std::string& exitCommand) {
  if (session.Connect(params)) return true;
  std::string reply;
  if (session.SendCommand("sys atsh", reply)) return true;
  session.Disconnect(exitCommand);
  return session.Connect(params);
}

bool SendLines(TTelnet3R& session, const std::string& command, std::string& reply, int timeOut) {
  reply.clear();
  bool ok = true;
  for (const std::string& line : SplitAtDollar(command)) {
    std::string part;
    ok = session.SendCommandR(line, part, timeOut) && ok;
    reply += part;
  }
  return ok;
}

int ConsoleConnect(TOvTel& session, const TSetup& state, IStepWaits& waits,
                   const std::string& exitCommand, int waitBeforeConnect) {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  session.SetHost(state.CurrentDevice->IP);
  session.SetPassword(state.CurrentDevice->Password);
  session.SetOnProgress([](TOvTel&) { EventPump().Pump(); });
  if (waitBeforeConnect > 0) waits.Wait(waitBeforeConnect);
  int result = session.Connect(2, exitCommand);
  if (result == 0) {
    std::string reply;
    result = session.SendCommandReply("sys atsh", 3000, reply);
  }
  for (int retry = 0; result != 0 && retry < 3; ++retry) {
    session.Disconnect();
    // Cancelled, or the wizard is ending: no further attempt.
    if (!waits.Wait(5000)) break;
    result = session.Connect(2, exitCommand);
  }
  return result;
}

void SetConsoleIdleTimeout(const TSetup& state, IStepWaits& waits) {
  if (!OvTel || !XMLDevice || !state.CurrentDevice) {
    Log("Console idle time: no session");
    return;
  }
  ::SetConsoleIdleTimeout(*OvTel, state, *XMLDevice, [&waits](int ms) { waits.Wait(ms); });
}

std::function<bool()>& InternetByName() {
  static std::function<bool()> check = [] {
    if (!Setup) return false;
    Reachability reach(ReachabilityTargets::FromSetup(*Setup),
                       [](int ms) { WizardWaits().Wait(ms); });
    return reach.CheckInternetByName();
  };
  return check;
}

bool IsUsableAddress(const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed().section(' ', 0, 0);
  if (trimmed.count('.') != 3) return false;
  QHostAddress address;
  return address.setAddress(trimmed) && address.protocol() == QHostAddress::IPv4Protocol &&
         address.toIPv4Address() != 0;
}

}  // namespace diag
