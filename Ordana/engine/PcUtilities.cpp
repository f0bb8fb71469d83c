/*
 * Runs helper programs, opens addresses and answers small questions about the PC for the wizard's
 * pages. Every program start goes through RunProcess with an argument vector and the kRunBound
 * limit, and the public run functions differ only in how they turn its outcome into a return code.
 * ShellStart passes its target through UrlToOpen first, then hands the encoded URL to xdg-open
 * detached. The IPv4 helpers work on dotted text and parse at most nine digits per part, so
 * std::stoul stays in range. GetGeoNation falls back from the wizard state to the registry to the
 * locale.
 */
#include "Ordana/engine/PcUtilities.h"

#include <QDir>
#include "Platform/desktop/ProxySettings.h"
#include "Platform/inet/SourceAddress.h"
#include "Platform/net/Ipv4Address.h"
#include "Platform/process/ChildProcess.h"
#include "Platform/win/Random.h"
#include "Platform/win/Registry.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <stdexcept>

#include <unistd.h>

namespace {

using platform::win::SecureRandomBelow;

// Each digit is drawn separately from SecureRandomBelow(10), so count digits give 10^count equally
// likely strings, leading zeros included.
QString RandomDigits(int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += QChar('0' + static_cast<char>(SecureRandomBelow(10)));
  return s;
}

// The programs run here end within seconds; one that hangs is ended rather than the wizard.
constexpr std::chrono::minutes kRunBound{10};

// The exit code, -1 when the program could not be started, -2 when a signal or the bound ended it.
// A program that cannot be executed after the start shows as exit code 127, as from a shell.
int Run(const std::vector<std::string>& argv) {
  auto result = platform::process::RunProcess({argv, {}}, kRunBound);
  // A failed start and exit code 127 both become -1, so callers cannot tell a missing program from
  // one that failed to launch.
  if (!result || result.value().exitCode == 127) return -1;
  if (result.value().timedOut || result.value().signalled) return -2;
  return result.value().exitCode;
}

}  // namespace

int UtcOffsetHours() {
  // tzset refreshes the global timezone from TZ before it is read; timezone holds seconds west of
  // UTC, so UTC+3 gives -10800 and the result 3, and a zone five and a half hours east gives 5
  // because the division truncates.
  tzset();
  return static_cast<int>(-timezone / 3600);
}

// Quotes toggle grouping and are dropped: a "b c" "" splits into a, b c and an empty argument.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      // any marks a started token, so runs of blanks add nothing while an empty quoted pair still
      // adds an empty argument.
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

// Only a failed start gives -1; any exit code, a timeout or a signal all give 0, so this reports
// only that the program started.
int RunAndWait(const std::vector<std::string>& argv) { return Run(argv) == -1 ? -1 : 0; }

// std::max turns Run's -2 into -1, so a killed or timed-out program reads like one that never
// started; exit code 3 passes through as 3.
int RunForExitCode(const std::vector<std::string>& argv) { return std::max(Run(argv), -1); }

int RunAndWaitWithInput(const std::vector<std::string>& argv, const std::string& input,
                        const std::function<bool()>& stop) {
  platform::process::ProcessRequest request{argv, {}};
  request.input = input;
  request.stop = stop;
  auto result = platform::process::RunProcess(request, kRunBound);
  if (!result) {
    WriteLog(QString::fromStdString(result.Status().Message()));
    return -1;
  }
  if (result.value().exitCode == 127) {
    WriteLog(QString::fromStdString(
        argv.front() + " could not be executed: " + result.value().output.substr(0, 200)));
    return -1;
  }
  // Unlike RunAndWait, a stopped, timed-out or signalled run is -2 here; any exit code, even a
  // non-zero one, counts as a run to its end and gives 0.
  if (result.value().timedOut || result.value().stopped || result.value().signalled) return -2;
  return 0;
}

int RunAndWait(const std::string& commandLine) { return RunAndWait(SplitCommandLine(commandLine)); }

QUrl UrlToOpen(const QString& target) {
  static const QString kMailto = QStringLiteral("mailto:");
  if (target.startsWith(kMailto, Qt::CaseInsensitive)) {
    const QString address = target.mid(kMailto.size());
    const qsizetype at = address.indexOf('@');
    const bool plain = std::none_of(address.begin(), address.end(), [](QChar c) {
      return c.isSpace() || c.category() == QChar::Other_Control ||
             c.category() == QChar::Other_Format;
    });
    // at <= 0 rejects both a missing '@' (-1) and one at the start; the lastIndexOf comparison
    // rejects a second '@', and the last test rejects one at the end, so a@b passes while @b, a@
    // and a@b@c do not.
    if (!plain || at <= 0 || at != address.lastIndexOf('@') || at == address.size() - 1) return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address literally, so a percent sign in it is not read as an escape.
    url.setPath(address, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
  }
  // StrictMode makes QUrl reject malformed text instead of correcting it.
  const QUrl url(target, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
    return {};
  return url;
}

bool ShellStart(const QString& target) {
  const QUrl url = UrlToOpen(target);
  if (url.isEmpty()) {
    WriteLog(QString::fromStdString("Not opened (only web and mail addresses open): " +
                                    ReplyLogText(target.toStdString())));
    return false;
  }
  // The fully encoded URL is one argument, so blanks or quotes cannot split it; true only means
  // xdg-open was started.
  return platform::process::StartDetached(
             {{"xdg-open", url.toString(QUrl::FullyEncoded).toStdString()}, {}})
      .IsOk();
}

QString RandomDigits3() { return RandomDigits(3); }
QString RandomDigits4() { return RandomDigits(4); }

QString RandomLetters3() {
  QString s;
  for (int i = 0; i < 3; ++i) s += QChar('A' + static_cast<char>(SecureRandomBelow(26)));
  return s;
}

QString MakeDefaultWlanKey() {
  // toLower lowers the prefix and the letters too, so a draw of 042 and QXZ gives orvek-042-qxz.
  return ("Orvek-" + RandomDigits3() + "-" + RandomLetters3()).toLower();
}

QString MakeDefaultSsid() { return "Orvek-" + RandomDigits4(); }

bool FirmwareFoldersPresent(const QString& programDir) {
  for (const char* n : {"1", "2", "12", "16", "15"})
    if (QFileInfo(QDir(programDir).filePath(QString("FWN_") + n)).isDir()) return true;
  return false;
}

std::string PcAddressToward(const std::string& address) {
  return platform::inet::SourceAddressToward(address);
}

bool IsValidNetmask(const std::string& mask) {
  // The strict reading admits only the canonical text, so no other spelling of a mask passes.
  const auto parsed = platform::net::Ipv4Address::Parse(mask);
  return parsed && parsed->PrefixOfMask().value_or(0) > 0;
}

std::string IntToBinText(uint32_t value) {
  std::string bits(32, '0');
  for (int i = 0; i < 32; ++i)
    if (value & (1u << (31 - i))) bits[static_cast<size_t>(i)] = '1';
  const auto first = bits.find('1');
  if (first == std::string::npos) return bits;
  // first / 8 * 8 rounds the first set bit down to its byte: for 10 the first '1' is at index 28,
  // so substr(24) gives 00001010; for 0 all 32 zeros come back.
  return bits.substr(first / 8 * 8);
}

void DefaultNetmask(const std::string& ip, std::string& mask) {
  if (ip.empty()) return;
  const auto dot = ip.find('.');
  if (dot == std::string::npos) throw std::invalid_argument("'" + ip + "' is not an address");
  const std::string first = ip.substr(0, dot);
  // An empty or non-digit part is rejected before std::stoul, and the nine-digit limit keeps the
  // value in range.
  if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos ||
      first.size() > 9)
    throw std::invalid_argument("'" + first + "' is not a valid integer value");
  const std::string bits = IntToBinText(static_cast<uint32_t>(std::stoul(first)));
  if (bits.rfind("0", 0) == 0)
    mask = "255.0.0.0";
  else if (bits.rfind("10", 0) == 0)
    mask = "255.255.0.0";
  else if (bits.rfind("110", 0) == 0)
    mask = "255.255.255.0";
}

void NextIP(const std::string& ip, std::string& next) {
  if (ip.empty()) return;
  const auto dot = ip.rfind('.');
  const std::string last = dot == std::string::npos ? ip : ip.substr(dot + 1);
  if (last.empty() || last.size() > 9 || last.find_first_not_of("0123456789") != std::string::npos)
    return;
  next = (dot == std::string::npos ? std::string() : ip.substr(0, dot + 1)) +
         std::to_string(std::stoul(last) + 1);
}

bool SameNet24(const std::string& a, const std::string& b) {
  auto parts = [](const std::string& s) {
    std::array<std::string, 3> p;
    std::string rest = s;
    for (auto& part : p) {
      const auto dot = rest.find('.');
      part = rest.substr(0, dot);
      rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    }
    return p;
  };
  return parts(a) == parts(b);
}

int GeoNationOfLocale(const std::string& locale) {
  // Only the countries the provider and dial-code data know; any other location is "other".
  static const std::map<std::string, int> nations = {
      {"BY", 29}, {"KZ", 137}, {"RU", 203}, {"UA", 241}};
  const auto underscore = locale.find('_');
  if (underscore == std::string::npos) return 0;
  // The territory runs from after '_' to the first '.' or '@', or to the end: ru_RU.UTF-8 gives RU
  // and 203, while en_US gives US, which the table lacks, so 0.
  const std::string territory =
      locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
  const auto nation = nations.find(territory);
  return nation == nations.end() ? 0 : nation->second;
}

std::string MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable is skipped like an unset one, so the next name in the list decides.
    if (value && *value) return value;
  }
  return {};
}

int GetGeoNation(platform::win::Registry& registry) {
  if (Setup && Setup->GeoNation > 0) return Setup->GeoNation;
  if (const auto key = registry.OpenReadOnly(platform::win::Hive::CurrentUser,
                                             "Control Panel\\International\\Geo")) {
    try {
      const std::string value = key->ReadString("Nation");
      std::size_t used = 0;
      // The used-count check rejects trailing text such as 203x; anything the read or stoi throws
      // as std::exception leaves the decision to the locale.
      const int nation = std::stoi(value, &used);
      if (used == value.size()) return nation;
    } catch (const std::exception&) {
      // No number there: the locale decides.
    }
  }
  return GeoNationOfLocale(MessagesLocale());
}

namespace {

// One setting's outcome for the log: the value found and what became of it.
std::string DescribeSetting(const char* name, const platform::desktop::ProxySetting& setting) {
  // A switched setting reads, for example, as GNOME mode: was "manual", now direct; problem gives
  // the reason in the not-found and left forms.
  std::string text = std::string(name) + ": ";
  if (!setting.found) return text + "not found (" + setting.problem + ")";
  text += "was \"" + setting.previous + "\"";
  if (setting.changed) return text + ", now direct";
  if (setting.direct) return text + ", already direct";
  return text + ", left (" + setting.problem + ")";
}

}  // namespace

bool SetDirectInternetSettings(bool allUsers,
                               std::vector<platform::desktop::AccountProxies>* accounts,
                               std::chrono::milliseconds bound) {
  const char* passwd = std::getenv("ROUTELYNX_PASSWD");
  // An empty ROUTELYNX_PASSWD counts as unset, so /etc/passwd is read.
  std::vector<platform::desktop::AccountProxies> reached =
      platform::desktop::SetDirect(allUsers, bound, passwd && *passwd ? passwd : "/etc/passwd");
  bool result = true;
  for (const auto& proxies : reached) {
    WriteLog(QString::fromStdString("Desktop proxy of " + proxies.account.name + ": " +
                                    DescribeSetting("GNOME mode", proxies.gnome) + "; " +
                                    DescribeSetting("KDE ProxyType", proxies.kde)));
    // After the first account that is not direct, && skips further Direct calls, but every account
    // is still logged; with no account reached the result stays true.
    result = result && proxies.Direct();
  }
  if (accounts) *accounts = std::move(reached);
  return result;
}
