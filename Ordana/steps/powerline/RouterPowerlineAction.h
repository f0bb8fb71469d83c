#pragma once
// The base of the powerline steps of routers with a HomePlug AV part, over the console session
// over Kestrum, and what those steps share: the login, the model's queries, the adapter listing
// and the write of the network password and the adapters' keys.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"

namespace platform::win {
class Registry;
}

namespace powerline {

// The re-check's outcome: no keys registered asks for a new network password first, then new
// adapters, then the adapters seen at all.
std::string CheckNewOutcome(bool keysEmpty, bool newAdapters, bool adaptersSeen);

// Time-outs of a query and of a write line.
inline constexpr int kQueryMs = 10000;
inline constexpr int kWriteMs = 20000;
// Waited after the part is switched on, before its adapters are listed.
inline constexpr int kAfterSwitchMs = 5000;

// Whether an answered reply holds the marker.
bool Holds(const std::optional<std::string>& reply, std::string_view part);

// The key check a set-up shows when a password or key was refused before any line: the bridge
// rule's finding where it refuses one, else the password where it cannot go into its console
// line (KeyLineProblem), else a key.
int16_t RefusedValueCheck(std::string_view nmk, const std::vector<std::string>& daks);

// The most adapters the registry keeps: a HomePlug AV network has far fewer.
inline constexpr std::size_t kMaxStoredAdapters = 64;
// The listed adapters the registry may keep: MAC-shaped names only (any other text would read
// back changed), at most kMaxStoredAdapters; what is left out is logged.
std::vector<std::string> StorableAdapters(const std::vector<std::string>& listed,
                                          const std::function<void(const std::string&)>& log);

}  // namespace powerline

namespace platform::win {
class Registry;
}

// What the actions share: the login by attempts and a first wait, the model's queries with
// their replies, and the adapter listing read into a list.
class RouterPowerlineAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  KestrumConsole Login(int attempts, int waitBeforeMs);
  KestrumConsole Login(ConnectPolicy policy);
  // The model's command (section, key) sent alone; its reply, none when the model lacks the
  // command or the line went unanswered. logReply false: the caller logs it once it knows the
  // secrets the reply holds.
  std::optional<std::string> Ask(KestrumConsole& console, const char* section, const char* key,
                                 int timeOutMs, bool logReply = true);
  // The same for a command that only reads the part (its state, password, encryption, listing).
  std::optional<std::string> Query(KestrumConsole& console, const char* section, const char* key,
                                   int timeOutMs, bool logReply = true);
  // Switches the powerline part on or off; the chain's record names the part's state once the
  // router answered. The reply, none when unanswered.
  std::optional<std::string> SwitchPart(KestrumConsole& console, bool on, int timeOutMs);
  // A line of the caller's own; its reply, none when unanswered.
  std::optional<std::string> AskLine(KestrumConsole& console, const std::string& line,
                                     int timeOutMs);
  // Switches the part off and on (a restart the chain's record names), waits, and reads its
  // listing into list.
  void ReadAdapters(KestrumConsole& console, std::vector<std::string>& list);
  // The wizard's registry; throws when the services have none.
  platform::win::Registry& Registry() const;

  // Why a value may not go into its console line, empty when it may.
  using KeyRule = std::function<std::string(std::string_view)>;
  // Whether the network password may be sent: one word of printable ASCII, and the caller's own
  // rule where it gives one. Why not is logged; then nothing at all is to be written.
  bool NmkSendable(const KeyRule& nmkRule = {});
  // Whether the network password and every key of the user's adapters may be sent, each as
  // NmkSendable says. The first that may not is logged.
  bool NetworkKeysSendable(const KeyRule& nmkRule = {}, const KeyRule& keyRule = {});
  // The model's commands of a password and key write: the password's, and the key's (required
  // only where the user has keys to send). None when the model lacks one that is required; each
  // command the model lacks is logged.
  struct KeyCommands {
    std::string setNmk;
    std::string setDak;
  };
  std::optional<KeyCommands> NetworkKeyCommands();
  // The login of a write: the console freed of a blocking session an earlier step kept, three
  // attempts, then a short pause.
  KestrumConsole WriteLogin();
  // Posts the usage report of a powerline write; one that did not reach the device whole is
  // logged as failed ("The powerline <what> did not reach the device whole").
  void ReportWrite(bool whole, const std::string& what = "set-up");
  // A stop during a write: the write reported as failed, the stop logged.
  StepResult ReportedStop(const std::string& what);
  // How the key write reaches the session: a wait cut short goes on, a stop ends the write, also
  // where the plan waits 0 between keys (a stop that came while a key's line was answered).
  powerline::KeyWriteCalls KeyCalls(KestrumConsole& console);
  // Writes the network password with its save, waits afterSaveMs, then the keys, 15 s before
  // each; the keys refused or lost go to DakErrors and the records' flags follow.
  struct NetworkKeysSent {
    bool nmkAnswered = false;  // the password's line and its save were answered
    bool allAnswered = false;  // and every key's line too, none refused
  };
  NetworkKeysSent SendNetworkKeys(KestrumConsole& console, const std::string& setNmk,
                                  const std::string& setDak, int afterSaveMs);
  // Where the wizard state goes back to what the router has after a key write that did not go
  // through: the password it had (the stored one when it was not read) and the keys stored
  // before, so that nothing unsent is shown or stored as registered.
  void KeepWhatTheRouterHas();
};
