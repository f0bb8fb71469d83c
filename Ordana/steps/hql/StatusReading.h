#pragma once
// What the status reading of the HQL line's final menu (THQL_SA_GET_STATUS) asks the router and
// how it reads the replies: the SIP registration, the powerline network's protection, the Wi-Fi
// security and the marks that count as secured. The asking is handed in, so the readings run over
// any console, a test's table included.

#include <functional>
#include <optional>
#include <string>

class TSetup;

namespace hqlstatus {

// How the router is asked: a line, or the model's command (section, key); the reply, none when
// the router left it unanswered or the model lacks the command. logReply false keeps a secret's
// reply out of the log.
struct Asking {
  std::function<std::optional<std::string>(const std::string& line, int timeOutMs, bool logReply)>
      line;
  std::function<std::optional<std::string>(const char* section, const char* key, int timeOutMs,
                                           bool logReply)>
      model;
  // Waits; false when the wait was cut and the step is to stop.
  std::function<bool(int ms)> pause;
  std::function<void(const std::string&)> log;
};

// The flags as a reading starts: SipStatusOpen set, HpavMode 1, the others cleared.
void ResetFlags(TSetup& state);
// Whether the SIP account is registered (SipStatusOpen).
void ReadSip(const Asking& ask, TSetup& state);
// The powerline network: switched off (HpavMode 2), or whether it keeps the default password
// unsynchronised (HpavStatusOpen, HpavSecureChoice, HpavMode).
void ReadPowerline(const Asking& ask, TSetup& state);
// Whether the Wi-Fi, once a scan shows it runs, is open (WlanStatusOpen); the SALVANTO line
// asks its own status command.
void ReadWlan(const Asking& ask, TSetup& state);
void ReadWlanSalvanto(const Asking& ask, TSetup& state);
// Whether the router shows the mark that counts as secured: the Internet check's idle time, the
// SALVANTO line's account that still holds the factory password (only that goes to the log),
// the R-720W's own prompt as its host name.
bool IdleTimeSet(const Asking& ask);
bool FactoryAccount(const Asking& ask, const std::string& factoryPassword);
// The mark of the router's line: the factory account on the SALVANTO line, else the idle time.
bool ShowsSecured(const Asking& ask, bool salvanto, const std::string& factoryPassword);
bool OwnHostName(const Asking& ask);

}  // namespace hqlstatus
