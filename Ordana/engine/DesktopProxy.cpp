/*
 * Builds the result page's sentence about the desktop proxy and holds the switch call and the last
 * outcome it describes. RunDirectInternet uses a call put in by InstallDirectInternet when there
 * is one, else SetDirectInternetSettings. OutcomeOf condenses the desktop user's AccountProxies
 * into a DesktopProxyOutcome that a caller stores in LastDesktopProxy. DirectConnectionText turns
 * that outcome into HTML-escaped text. The only shared state is two function-local statics, the
 * installed call and the last outcome.
 */
#include "Ordana/engine/DesktopProxy.h"

#include <QStringList>

#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TXMLLang.h"
#include "Platform/desktop/ProxySettings.h"

namespace desktopproxy {

const AddedText kDirectConnectionOn{
    "DIRECT_CONNECTION_ON",
    "На компьютере для учётной записи «%1» включено прямое подключение к Интернету, без "
    "прокси-сервера.",
    "On the PC the account \"%1\" now reaches the Internet directly, without a proxy server."};
const AddedText kDirectConnectionOff{
    "DIRECT_CONNECTION_OFF",
    "Прямое подключение к Интернету для учётной записи «%1» на компьютере не включено: %2. Если "
    "сайты не открываются, отключите прокси-сервер в настройках сети рабочего стола.",
    "A direct Internet connection was not switched on for the account \"%1\" on the PC: %2. If "
    "web sites do not open, switch the proxy server off in the desktop's network settings."};
const AddedText kDirectConnectionNone{
    "DIRECT_CONNECTION_NONE", "настройки прокси-сервера рабочего стола (GNOME или KDE) не найдены",
    "no proxy settings of the desktop (GNOME or KDE) were found"};
const AddedText kDirectConnectionGnomeKept{"DIRECT_CONNECTION_GNOME_KEPT",
                                           "режим прокси-сервера GNOME остался «%1»",
                                           "GNOME's proxy mode stayed \"%1\""};
const AddedText kDirectConnectionKdeKept{"DIRECT_CONNECTION_KDE_KEPT",
                                         "тип прокси-сервера KDE (kioslaverc) остался «%1»",
                                         "KDE's proxy type (kioslaverc) stayed \"%1\""};

}  // namespace desktopproxy

namespace {

// A function-local static, so the slot exists on first use; it stays empty until
// InstallDirectInternet fills it.
DirectInternetCall& Installed() {
  static DirectInternetCall call;
  return call;
}

// The value a setting kept, for the page; "?" where it could not be read.
std::optional<std::string> Kept(const platform::desktop::ProxySetting& setting) {
  // A setting that was not found, or that is already direct, kept nothing and adds no line to the
  // page; only a found setting that still names a proxy yields a value.
  if (!setting.found || setting.direct) return std::nullopt;
  // Found and not direct: a previous value of "manual" gives "manual", and an empty one gives "?".
  return setting.previous.empty() ? std::string("?") : setting.previous;
}

}  // namespace

// Moving an empty std::function in empties the slot, so later runs fall back to the real call.
void InstallDirectInternet(DirectInternetCall call) { Installed() = std::move(call); }

bool RunDirectInternet(bool allUsers, std::vector<platform::desktop::AccountProxies>& accounts) {
  // A std::function tests true only while it holds a callable.
  if (Installed()) return Installed()(allUsers, accounts);
  return SetDirectInternetSettings(allUsers, &accounts);
}

DesktopProxyOutcome& LastDesktopProxy() {
  static DesktopProxyOutcome outcome;
  return outcome;
}

// ran is always true here; LastDesktopProxy keeps its default (ran false) until a caller assigns
// this result to it.
DesktopProxyOutcome OutcomeOf(const platform::desktop::AccountProxies& own) {
  return {.ran = true,
          .direct = own.Direct(),
          .account = own.account.name,
          .gnomeKept = Kept(own.gnome),
          .kdeKept = Kept(own.kde)};
}

QString DirectConnectionText(const DesktopProxyOutcome& proxy) {
  using namespace desktopproxy;
  // The set-up never asked for a direct connection, so the page shows nothing.
  if (!proxy.ran) return QString();
  const QString account = QString::fromStdString(proxy.account);
  if (proxy.direct) return HtmlEscape(ProjectText(kDirectConnectionOn).arg(account));
  // Example: direct false, gnomeKept "manual", kdeKept empty gives one entry, which becomes the
  // "%2" reason.
  QStringList found;
  if (proxy.gnomeKept)
    found << ProjectText(kDirectConnectionGnomeKept).arg(QString::fromStdString(*proxy.gnomeKept));
  if (proxy.kdeKept)
    found << ProjectText(kDirectConnectionKdeKept).arg(QString::fromStdString(*proxy.kdeKept));
  // Neither setting was found, so the "none found" reason fills "%2".
  if (found.isEmpty()) found << ProjectText(kDirectConnectionNone);
  // The two-argument arg fills "%1" and "%2" in one pass, so a "%2" inside the account name is not
  // filled again; escaping runs last and so covers the account name and the kept values.
  return HtmlEscape(ProjectText(kDirectConnectionOff).arg(account, found.join("; ")));
}
