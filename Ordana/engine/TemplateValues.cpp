/*
 * Turns a template placeholder key into the HTML fragment that a result page shows for it.
 * FillTemplate upper-cases the key and tests it against a long chain of known names. Values come
 * from the TSetup state, from the TemplateSources callbacks (scenario texts, device answers, PC
 * adapters, SIP providers, chain history) and from the project's built-in texts through
 * ProjectText. User and device values are escaped through Esc or HtmlEscape before they join the
 * markup. The helpers above build the tables and paragraphs of single keys; an unknown key, or any
 * std::exception thrown while a value is built, gives "-".
 */
#include "Ordana/engine/TemplateValues.h"

#include "Ordana/engine/DesktopProxy.h"
#include "Ordana/engine/TXMLLang.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/PcRouteResult.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"

namespace {

// Every user or device string goes through this before it is placed in markup.
QString Esc(const std::string& text) { return HtmlEscape(QString::fromStdString(text)); }

// A MAC address as the MAC pages ask for it: six pairs of upper-case hex digits with colons. A
// device's bare twelve digits are grouped; any other form is shown as it is.
std::string ShownMac(const std::string& mac) {
  // Colons and dashes are dropped and letters upper-cased before the check, so "00-1a-2b-3c-4d-5e"
  // becomes "001A2B3C4D5E" and is shown as "00:1A:2B:3C:4D:5E".
  const QString digits = QString::fromStdString(mac).remove(':').remove('-').toUpper();
  static const QRegularExpression kTwelve(QStringLiteral("^[0-9A-F]{12}$"));
  // A value that is not twelve hex digits is returned as given, without the upper-casing.
  if (!kTwelve.match(digits).hasMatch()) return mac;
  QStringList pairs;
  for (int at = 0; at < 12; at += 2) pairs << digits.mid(at, 2);
  return pairs.join(':').toStdString();
}

// Rows are numbered from 1 in item order. The header, a literal of this file, is placed without
// escaping, while each item is escaped; an empty list gives the header row alone.
QString MacTable(const std::vector<std::string>& items, const char* header) {
  QString v = QString(
                  "<TABLE cellSpacing=5 cellPadding=0 border=0 ><TR><TD "
                  "width=15%><B>#</B></TD><TD><B>%1</B></TD></TR>")
                  .arg(QString::fromUtf8(header));
  int i = 1;
  for (const std::string& item : items)
    v += "<TR><TD width=15%>" + QString::number(i++) + "</TD><TD>" + Esc(item) + "</TD></TR>";
  return v + "</TABLE>";
}

// Connector 6 shares LAN3 with 3, since its mapping gives LAN3 plus a second port. Any other
// number, including 5, gives an empty name, which is what IPTV_PORT0 then shows.
QString PortName(int connector) {
  switch (connector) {
    case 1:
      return "LAN1";
    case 2:
      return "LAN2";
    case 3:
    case 6:
      return "LAN3";
    case 4:
      return "LAN4";
    default:
      return QString();
  }
}

// The ports the IPTV mapping gives the receiver, by name.
QStringList IptvPorts(const TSetup& s) {
  // Connectors 1 to 4 give their one port and 5 the powerline network. Connector 6 gives two
  // ports, the second chosen by model; anything else gives no port.
  const int c = s.IptvConnector;
  if (c >= 1 && c <= 4) return {PortName(c)};
  if (c == 5) return {QStringLiteral("HomePlug AV")};
  if (c == 6) return {"LAN3", s.Model == "VRX718S EE" ? "HomePlug AV" : "LAN4"};
  return {};
}

// The sentence of the IPTV result page that names the ports given, or says none is.
QString IptvPortsText(const TSetup& s) {
  const QStringList ports = IptvPorts(s);
  // An empty list picks the no-port sentence. Otherwise the names, such as "LAN3, LAN4", fill %1
  // before the whole sentence is escaped.
  if (ports.isEmpty()) return HtmlEscape(ProjectText(addedtexts::kIptvPortsNone));
  return HtmlEscape(ProjectText(addedtexts::kIptvPortsSet).arg(ports.join(", ")));
}

// The same connector cases as IptvPorts, as fixed paragraphs with a picture for each. A connector
// outside 1 to 6 gives, by model, the ports left for the home network, followed by the paragraph
// pointing to the main-menu item for the TV mode.
QString IptvText(const TSetup& s) {
  const int c = s.IptvConnector;
  const bool m718 = s.Model == "VRX718S EE";
  if (c >= 1 && c <= 4) {
    const QString port = PortName(c);
    return "<P>Разъем " + port +
           " назначен для передачи сигнала IPTV.</P><P>Теперь ресивер IPTV можно подключить "
           "Ethernet-кабелем напрямую в "
           "разъем " +
           port + ".</P><P><img src=\"../images/IPTV-718-1.gif\"></P>";
  }
  if (c == 5)
    return "<P>Сеть HomePlug AV назначена для передачи сигнала IPTV.</P><P>Теперь ресивер IPTV "
           "можно подключить при "
           "помощи адаптера HomePlug AV.</P><P><img src=\"../images/IPTV-718-2.gif\"></P>";
  if (c == 6)
    return m718
               ? "<P>Разъем LAN3 и сеть HomePlug AV назначены для передачи сигнала "
                 "IPTV.</P><P>Теперь ресивер IPTV "
                 "можно подключить как при помощи адаптера HomePlug AV, так и Ethernet-кабелем "
                 "напрямую в порт "
                 "LAN3.</P><P><img src=\"../images/IPTV-718-3.gif\"></P>"
               : "<P>Разъемы LAN3 и LAN4 назначены для передачи сигнала IPTV.</P><P>Теперь ресивер "
                 "IPTV можно "
                 "подключить в разъем LAN3 и/или в разъем LAN4.</P><P><img "
                 "src=\"../images/IPTV-724-3.gif\"></P>";
  const QString tvdock =
      "<P>Чтобы включить режим TVdock в роутере, воспользуйтесь пунктом \"Подключение "
      "ресивера IP-телевидения\" в главном меню программы Routelynx.</P>";
  if (m718)
    return "<P>Разъемы LAN1, LAN2, LAN3 и сеть HomePlug AV используются для доступа в домашнюю "
           "сеть и Интернет.</P>" +
           tvdock;
  if (s.Model == "SALVANTO 4G")
    return "<P>Разъемы LAN1, LAN2 используются для доступа в домашнюю сеть и Интернет.</P>" +
           tvdock;
  return "<P>Разъемы LAN1, LAN2, LAN3, LAN4 используются для доступа в домашнюю сеть и "
         "Интернет.</P>" +
         tvdock;
}

QString DakList(const TSetup& s) {
  // No entries gives a single sentence saying none are registered, and no list.
  if (s.DakList.empty()) return "<P>Нет зарегистрированных устройств</P>";
  QString v = "<UL>";
  bool missing = false;
  for (const auto& dak : s.DakList) {
    // Each key is escaped. An entry not present at set-up is marked as not found, and any such
    // entry adds the advice paragraph once, after the list.
    v += "<LI>" + Esc(dak->Key) + (dak->Present ? "</LI>" : " (Не обнаружено)</LI>");
    missing = missing || !dak->Present;
  }
  v += "</UL>";
  if (missing)
    v += "<P>Устройства, не обнаруженные на момент настройки, не "
         "смогут подключиться к Интернету и домашней сети через роутер.  "
         "Для настройки не обнаруженных устройств, подключите их к электросети и "
         "повторно воспользуйтесь пунктом \"Настройка сети HomePlug AV\" в меню "
         "программы Routelynx.</P>"
         "<P>Рекомендации:</P>"
         "<UL><LI>Убедитесь, что добавляемое устройство HomePlug AV подключено к электросети.</LI>"
         "<LI>Не используйте для подключения роутера и устройств HomePlug AV сетевые "
         "фильтры или источники "
         "бесперебойного питания.</LI>"
         "<LI>Подключите роутер и устройство HomePlug AV в смежные электрические "
         "розетки.</LI>"
         "<LI>Обновите микропрограммы на всех ваших устройствах HomePlug AV до актуальной "
         "версии.</LI></UL>";
  return v;
}

QString PowerlineSummary(const TSetup& s) {
  QString v;
  // Modes 0 and 1 show the mode with the current and the default network password respectively.
  // Mode 2 says the network is off, and any other mode shows no mode line but still the device
  // part.
  switch (s.HpavMode) {
    case 0:
      v = "<P><B>Режим сети:</B> Защищённая сеть</P><P><B>Пароль сети:</B> " + Esc(s.Nmk) + "</P>";
      break;
    case 1:
      v = "<P><B>Режим сети:</B> Открытая сеть</P><P><B>Пароль сети:</B> " + Esc(s.DefaultNmk) +
          "</P>";
      break;
    case 2:
      v = "<P><B>Режим сети:</B> Сеть отключена</P>";
      break;
    default:
      break;
  }
  if (s.PowerlineFound.empty()) return v + "<P>Устройства не обнаружены.</P>";
  return v + "<P><B>Обнаруженные устройства:</B></P>" + MacTable(s.PowerlineFound, "MAC-адреса");
}

// An example number for the dial-rule messages.
const char* const kExampleNumber = "2345678";

// The keys about the found device and its model record; the device layer answers them.
const char* const kDeviceLayerKeys[] = {"SETUP_WLAN",
                                        "SETUP_HPAV",
                                        "FIRMWARE_UPDATE1",
                                        "FIRMWARE_UPDATED",
                                        "FIRMWARE_FAILURE",
                                        "FIRMWARE_RESET",
                                        "RAS_VERSION_NEW",
                                        "RAS_VERSION_OLD",
                                        "PRODUCT_MODEL",
                                        "RAS_VERSION",
                                        "PRODUCT_MODEL_SECOND",
                                        "RAS_VERSION_SECOND",
                                        "DEVICE_FULL_NAME",
                                        "DEVICE_FULL_NAME_SECOND",
                                        "CURRENT_IP_ADDRESS",
                                        "MODEM_IP",
                                        "NOT_SUPPORTED_DEVICE_IP",
                                        "SIP_PHONE_IP",
                                        "SIP_ADAPTER_PASSWORD",
                                        "MENU_ADVICE",
                                        "UNCHANGED_SETTINGS"};

// FillTemplate has already upper-cased the key, so this exact comparison matches it against these
// upper-case names.
bool IsDeviceLayerKey(const QString& key) {
  return std::any_of(std::begin(kDeviceLayerKeys), std::end(kDeviceLayerKeys),
                     [&key](const char* name) { return key == name; });
}

QString SipValue(const TSetup& s, const QString& key, const TemplateSources& src) {
  // A negative provider index means no provider was chosen, so every SIP key is empty.
  if (s.SipProviderIndex < 0) return QString();
  const std::optional<SipProviderContact> provider = src.sipProvider(s.SipProviderIndex);
  // When the index names no provider, the help-desk sentence is dropped and the other keys show
  // "-".
  if (!provider) return key == "SIP_HELP_DESK" ? QString() : "-";
  if (key == "SIP_WWW") return Esc(provider->www);
  if (key == "SIP_HELP_DESK") {
    // Only the contacts the operator's record has; none, no sentence.
    QStringList contacts;
    // Phones and web site are taken in this order, each only when non-empty; "123", "" and a site
    // give "123, " plus the site. The contacts are escaped before they fill %1 of the escaped
    // sentence.
    for (const std::string* part : {&provider->phone1, &provider->phone2, &provider->www})
      if (!part->empty()) contacts << Esc(*part);
    if (contacts.isEmpty()) return QString();
    return HtmlEscape(ProjectText(addedtexts::kSipHelpDesk)).arg(contacts.join(", "));
  }
  if (key == "SIP_EMAIL") return Esc(provider->email);
  // SIP_PHONES, the one key left: the first phone, with the second after ", " when there is one.
  return Esc(provider->phone1) +
         (provider->phone2.empty() ? QString() : ", " + Esc(provider->phone2));
}

QString WlanFileText(const TSetup& s, const TemplateSources& src) {
  auto text = [&src](const char* k) { return src.getText(k); };
  // Without a saved file only the fourth text is shown.
  if (!s.SaveWlanFile) return text("WLAN_TEXT_4");
  const std::string name = s.WlanSettingsFileName();
  const QString quoted = "\"" + Esc(name) + "\"";
  const std::string desktop = src.desktopFolder();
  // When the desktop folder appears anywhere in the file's full path, the sentence places the file
  // on the desktop, with texts 1 and 2 around the quoted name. An empty desktop folder, or a path
  // outside it, gives texts 1 and 3 with the quoted name and a full stop.
  if (!desktop.empty() && (s.DesktopDir + "/" + name).find(desktop) != std::string::npos)
    return text("WLAN_TEXT_1") + " " + quoted + " " + text("WLAN_TEXT_2");
  return text("WLAN_TEXT_1") + " " + text("WLAN_TEXT_3") + " " + quoted + ".";
}

// Why the settings file the user asked for was not written, as page text.
QString WlanFileFailureText(const TSetup& s) {
  // An empty folder is shown as "-".
  const QString folder = s.DesktopDir.empty() ? QString("-") : QString::fromStdString(s.DesktopDir);
  // NoFolder picks its own sentence, and every other failure value picks the not-written one; both
  // take the folder as %1.
  const AddedText& why = s.WlanFileFailed == TSetup::WlanFileFailure::NoFolder
                             ? addedtexts::kWlanFileNoFolder
                             : addedtexts::kWlanFileNotWritten;
  return HtmlEscape(ProjectText(why).arg(folder));
}

// The Wi-Fi result's paragraph on the settings file: none when the user did not ask for it, else
// where it was written or why it was not.
QString WlanFileResult(const TSetup& s, const TemplateSources& src) {
  if (!s.SaveWlanFile) return QString();
  using Failure = TSetup::WlanFileFailure;
  // Failure None means the file was written, so the page tells where.
  if (s.WlanFileFailed == Failure::None) return "<p>" + WlanFileText(s, src) + "</p>";
  return "<p>" + WlanFileFailureText(s) + "</p>";
}

// The items as one text, ", " between them.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  // ", " goes before each item once the text is non-empty, so {"a", "b"} gives "a, b"; no items
  // give an empty text.
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// A result value as the page shows it: one whose console line the device left unanswered says
// it is not confirmed.
// The device's own routes as one text, ", " between them, each with its gateway.
std::string JoinedRoutes(const std::vector<TDeviceRoute>& routes) {
  // A route with an empty gateway gets the text with the network alone as %1; the others name
  // network and gateway as %1 and %2.
  std::vector<std::string> named;
  for (const TDeviceRoute& route : routes)
    named.push_back(
        (route.Gate.empty()
             ? ProjectText(addedtexts::kDeviceRouteUnread).arg(QString::fromStdString(route.Net))
             : ProjectText(addedtexts::kDeviceRouteVia)
                   .arg(QString::fromStdString(route.Net), QString::fromStdString(route.Gate)))
            .toStdString());
  return Joined(named);
}

QString ResultValue(const TSetup& s, const char* key, const std::string& value) {
  const std::vector<std::string>& unconfirmed = s.ResultUnconfirmed;
  // A key not listed in ResultUnconfirmed shows its value escaped.
  if (std::find(unconfirmed.begin(), unconfirmed.end(), key) == unconfirmed.end())
    return Esc(value);
  const QString note = HtmlEscape(ProjectText(addedtexts::kWanValueUnconfirmed));
  return value.empty() ? note : Esc(value) + " (" + note + ")";
}

QString ShownAddress(const std::string& address) {
  return address == "0.0.0.0" ? QString("-") : Esc(address);
}

// The set-up lines the device refused, each with its answer; empty when it took every line.
QString RefusedSetupLines(const TSetup& s) {
  if (s.RefusedSetupLines.empty()) return QString();
  // With Lang null, that is before the language texts exist, the built-in text is used.
  const QString meaning = Lang ? Lang->GetAddedText(addedtexts::kRefusedSetupLines)
                               : BuiltInText(addedtexts::kRefusedSetupLines);
  // The text goes through std::string so Esc can escape it; each refused line is escaped as well.
  QString text = "<p>" + Esc(meaning.toStdString()) + "</p><ul>";
  for (const std::string& line : s.RefusedSetupLines) text += "<li>" + Esc(line) + "</li>";
  return text + "</ul>";
}

// The PC routes the VPN route set-up asked for, each with where it lasts; empty when it asked
// for none.
QString PcRoutes() {
  const std::vector<PcRouteResult>& routes = VpnPcRouteResults();
  if (routes.empty()) return QString();
  QString text = "<p>" + HtmlEscape(ProjectText(addedtexts::kPcRoutesNote)) + "</p><ul>";
  for (const PcRouteResult& r : routes) {
    const QString route = QString::fromStdString(r.route);
    const QString gateway = QString::fromStdString(r.gateway);
    QString line;
    // Each way of keeping a route has its own sentence and argument order. Most put route and
    // gateway first, then where it is kept or the error. UsersRoute puts the user's existing route
    // between the route and the gateway, and UntilRestart takes just the two.
    switch (r.kept) {
      case PcRouteResult::Kept::Profile:
        line = ProjectText(addedtexts::kPcRouteProfile)
                   .arg(route, gateway, QString::fromStdString(r.where));
        break;
      case PcRouteResult::Kept::NetworkdDropIn:
        line = ProjectText(addedtexts::kPcRouteNetworkd)
                   .arg(route, gateway, QString::fromStdString(r.where));
        break;
      case PcRouteResult::Kept::UntilRestart:
        line = ProjectText(addedtexts::kPcRouteUntilRestart).arg(route, gateway);
        break;
      case PcRouteResult::Kept::UsersRoute:
        line = ProjectText(addedtexts::kPcRouteUsers)
                   .arg(route, QString::fromStdString(r.usersRoute), gateway);
        break;
      case PcRouteResult::Kept::NotAdded:
        line = ProjectText(addedtexts::kPcRouteNotAdded)
                   .arg(route, gateway, QString::fromStdString(r.error));
        break;
    }
    // The whole line is escaped after its values are in, so the values are escaped with it.
    text += "<li>" + HtmlEscape(line) + "</li>";
  }
  return text + "</ul>";
}

// A paragraph naming what the device reported (reported, with the value as %1), or that it
// reported nothing (none).
QString ReportParagraph(const std::string& value, const AddedText& reported,
                        const AddedText& none) {
  // An empty value picks the nothing-reported text; otherwise the value fills %1.
  const QString text =
      value.empty() ? ProjectText(none) : ProjectText(reported).arg(QString::fromStdString(value));
  return "<p>" + HtmlEscape(text) + "</p>";
}

// A paragraph of the project's own words.
QString Paragraph(const AddedText& text) { return "<p>" + HtmlEscape(ProjectText(text)) + "</p>"; }

// The gateway's WAN states by their number in its model's list (CH_INTERNET/STATUS_0 ... 6): 0
// idle, 2 no server, 3 login refused, 4 no answer, 5 connecting, 6 its WAN inside its LAN's
// subnet, each in the user's words with the step to take. 1 (connected) never leads to the page.
struct GatewayWanWords {
  int number;
  const AddedText& state;
  const AddedText& advice;
};
const GatewayWanWords kGatewayWanWords[] = {
    {0, addedtexts::kGatewayWanIdle, addedtexts::kGatewayWanAdviceWait},
    {2, addedtexts::kGatewayWanNoServer, addedtexts::kGatewayWanAdviceProvider},
    {3, addedtexts::kGatewayWanLoginRefused, addedtexts::kGatewayWanAdviceLogin},
    {4, addedtexts::kGatewayWanNoAnswer, addedtexts::kGatewayWanAdviceProvider},
    {5, addedtexts::kGatewayWanConnecting, addedtexts::kGatewayWanAdviceWait},
    {6, addedtexts::kGatewayWanSameSubnet, addedtexts::kGatewayWanAdviceAddress},
};

// Linear look-up by GatewayWanStateNumber; a number without an entry, including 1 and any value
// outside the table, gives null.
const GatewayWanWords* GatewayWanWordsOf(const TSetup& s) {
  for (const GatewayWanWords& words : kGatewayWanWords)
    if (words.number == s.GatewayWanStateNumber) return &words;
  return nullptr;
}

// What the gateway reported about its WAN connection, and where its LAN moved, as page text: a
// state the wizard knows in the user's words, another quoted in the gateway's own (escaped) with
// a word that the wizard does not know it, or that it reported none.
QString GatewayWanReport(const TSetup& s) {
  QString text;
  // A known number wins over the reported text; with neither, the not-reported paragraph is used.
  if (const GatewayWanWords* words = GatewayWanWordsOf(s))
    text = Paragraph(words->state);
  else if (s.GatewayWanState.empty())
    text = Paragraph(addedtexts::kGatewayWanNotReported);
  else
    text = "<p>" +
           HtmlEscape(ProjectText(addedtexts::kGatewayWanReported)
                          .arg(QString::fromStdString(s.GatewayWanState)) +
                      " " + ProjectText(addedtexts::kGatewayWanUnknown)) +
           "</p>";
  // The LAN paragraph is added only when the gateway reported where its LAN moved.
  if (!s.GatewayLanMovedTo.empty())
    text += "<p>" +
            HtmlEscape(ProjectText(addedtexts::kGatewayLanMoved)
                           .arg(QString::fromStdString(s.GatewayLanMovedTo))) +
            "</p>";
  return text;
}

}  // namespace

// A label/value table of the wired adapters with fixed addresses. Labels are literals of this
// file, and values pass through ShownAddress or Esc; with no such adapter the table is empty.
QString AdapterTable(const std::vector<PcAdapter>& adapters) {
  QString v = "<TABLE cellSpacing=5 cellPadding=0 border=0 >";
  auto row = [&v](const char* label, const QString& value) {
    v += QString("<TR><TD><B>%1:&nbsp;</B></TD><TD>").arg(QString::fromUtf8(label)) + value +
         "</TD></TR>";
  };
  for (const PcAdapter& adapter : adapters) {
    if (adapter.mediaSubType != 1 || adapter.dhcpEnabled) continue;  // wired, with a fixed address
    row("Название адаптера", "<B>" + Esc(adapter.name) + "</B>");
    // Each address and its mask give a pair of rows, in the adapter's order.
    for (const auto& [address, mask] : adapter.addresses) {
      row("IP-адрес", ShownAddress(address));
      row("Маска подсети", ShownAddress(mask));
    }
    row("Основной шлюз", ShownAddress(adapter.gateway));
    // The first DNS server is labelled preferred and each later one alternative.
    for (std::size_t i = 0; i < adapter.dnsServers.size(); ++i)
      row(i == 0 ? "Предпочитаемый DNS-сервер" : "Альтернативный DNS-сервер",
          ShownAddress(adapter.dnsServers[i]));
  }
  return v + "</TABLE>";
}

int AdslRate(const std::string& text) {
  // Only the text before the first space counts; with no space, find gives npos and the whole text
  // is used.
  std::string head = text.substr(0, text.find(' '));
  try {
    std::size_t used = 0;
    const int v = std::stoi(head, &used);
    // The number must fill that part: "8128 kbps" gives 8128 and "8128k" gives 0. An empty,
    // non-numeric or out-of-range part throws, and that also gives 0.
    return used == head.size() ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

QString FillTemplate(const TSetup& s, const QString& rawKey, const TemplateSources& src) {
  // Upper-casing makes each key match whatever case the template wrote it in.
  const QString key = rawKey.toUpper();
  auto text = [&src](const char* k) { return src.getText(k); };
  try {
    // Keys the device layer answers go to deviceValue; one it has no value for shows "-".
    if (IsDeviceLayerKey(key)) return src.deviceValue(key).value_or("-");
    if (key == "WIFI_PORTAL")
      return s.WifiPortal.empty()
                 ? QString()
                 : "<a target='_blank' href=\"http://" + Esc(s.WifiPortal) + "\">Портал " +
                       HtmlEscape(s.Provider) + ": " + Esc(s.WifiPortal) + "</a>&nbsp;";
    if (key == "FIRMWARE_UPDATE2") return QString();
    if (key == "ADSL_SPEED_RX" || key == "ADSL_SPEED_TX") {
      const bool rx = key == "ADSL_SPEED_RX";
      // The interleaved rate comes first, then the fast rate, then the plain one, each used only
      // when the earlier gave 0 or less. Interleaved "0" and fast "1024 kbps" give 1024, and three
      // failures give "0".
      int rate = AdslRate(rx ? s.NearInterleavedRate : s.FarInterleavedRate);
      if (rate <= 0) rate = AdslRate(rx ? s.NearFastRate : s.FarFastRate);
      if (rate <= 0) rate = AdslRate(rx ? s.NearRate : s.FarRate);
      return QString::number(rate);
    }
    if (key == "LAN_SPEED") return QString::number(s.LanSpeed);
    // A page that names the last archive says so when none was made yet.
    if (key == "DIAG_FILENAME")
      return s.DiagFileName.empty() ? HtmlEscape(ProjectText(addedtexts::kDiagFileNameNone))
                                    : Esc(s.DiagFileName);
    if (key == "VPI") return QString::number(s.Vpi);
    if (key == "VCI") return QString::number(s.Vci);
    if (key == "MODULATION") return Esc(s.Modulation);
    if (key == "ENCAPSULATION") return Esc(s.Encapsulation);
    if (key == "MULTIPLEXING") return Esc(s.Multiplexing);
    const std::string* wlanSec[] = {&s.WlanSec0, &s.WlanSec1, &s.WlanSec2, &s.WlanSec3,
                                    &s.WlanSec4};
    // WLAN_SEC_0 to WLAN_SEC_4 each show their own field.
    for (int i = 0; i < 5; ++i)
      if (key == QString("WLAN_SEC_%1").arg(i)) return Esc(*wlanSec[i]);
    if (key == "INTERFACE_ERROR_TEXT") return Esc(s.InterfaceErrorText);
    if (key == "DIRECT_CONNECTION_TEXT") return DirectConnectionText(LastDesktopProxy());
    if (key == "REFUSED_SETUP_LINES") return RefusedSetupLines(s);
    if (key == "PC_ROUTES") return PcRoutes();
    if (key == "PASSWORD_RESTART")
      return s.RestartedForPassword
                 ? "<p>" + HtmlEscape(ProjectText(addedtexts::kRestartedForPassword)) + "</p>"
                 : QString();
    if (key == "GATEWAY_LEFT_BRIDGE")
      return s.GatewayLeftBridge
                 ? "<p>" + HtmlEscape(ProjectText(addedtexts::kGatewayLeftBridge)) + "</p>"
                 : QString();
    if (key == "WLAN_TEXT_1") return WlanFileText(s, src);
    if (key == "WLAN_FILE_RESULT") return WlanFileResult(s, src);
    if (key == "WLAN_SEC") {
      const char* keys[] = {"cbWLAN_SEC5", "cbWLAN_SEC1", "cbWLAN_SEC2", "cbWLAN_SEC3",
                            "cbWLAN_SEC4"};
      // Security 0 uses the caption key ending in 5, and values 1 to 4 the key with the same
      // number; 5 or more gives nothing.
      return s.WlanSecurity < 5 ? text(keys[s.WlanSecurity]) : QString();
    }
    if (key == "WLAN_WEP_NOTE")
      return s.WlanSecurity < 2
                 ? "<LI>Для совместимости с устаревшими адаптерами настройте беспроводную сеть "
                   "устройства с базовой защитой (WEP).</LI>"
                 : QString();
    // Security 4 hides the network name, and any value above 2 hides the key.
    if (key == "WLAN_NAME") return s.WlanSecurity == 4 ? QString() : Esc(s.WlanSsid);
    if (key == "WLAN_KEY") return s.WlanSecurity > 2 ? QString() : Esc(s.WlanKey);
    if (key == "WLAN_CHANNEL") return Esc(s.WlanChannel);
    if (key == "WLAN_FILE") {
      if (!s.WlanFileWritten.empty()) return Esc(s.WlanFileWritten);
      return HtmlEscape(ProjectText(addedtexts::kWlanFileNone));
    }
    // These four share SipValue, which falls back to the phone list for SIP_PHONES.
    if (key == "SIP_WWW" || key == "SIP_EMAIL" || key == "SIP_PHONES" || key == "SIP_HELP_DESK")
      return SipValue(s, key, src);
    if (key == "SIP_ADAPTER_NETWORK") return Esc(s.SipAdapterNetworkNote);
    if (key == "WAN_CONNECT_PARAMS")
      return text(s.WanIpSettings.Static ? "WAN_CONNECT_PARAMS_STATIC"
                                         : "WAN_CONNECT_PARAMS_DYNAMIC");
    const std::pair<const char*, const std::string*> results[] = {
        {"WAN_IP", &s.ResultWanIp},
        {"WAN_MASK", &s.ResultWanMask},
        {"WAN_GATE", &s.ResultWanGate},
        {"WAN_DNS_1", &s.ResultDns1},
        {"WAN_DNS_2", &s.ResultDns2},
        {"WAN_DNS_3", &s.ResultDns3},
        {"WAN_VPN_SERVER", &s.ResultVpnServer},
        {"WAN_SERVICE_NAME", &s.ResultServiceName},
        {"WAN_LOGIN", &s.ResultLogin},
        {"WAN_PASSWORD", &s.ResultPassword},
        {"WAN_AUTH_TYPE", &s.ResultAuthType},
        {"WAN_ENCODE_TYPE", &s.ResultEncryption},
        {"WAN_DMZ", &s.ResultDmz},
        {"NEW_DEVICE_IP", &s.NewDeviceIp}};
    // Each result key is passed to ResultValue under its own name, so ResultUnconfirmed lists
    // these placeholder names.
    for (const auto& [name, field] : results)
      if (key == name) return ResultValue(s, name, *field);
    // The joined text is escaped as a whole, project words included.
    if (key == "ROUTER_ROUTES") return Esc(JoinedRoutes(s.RouterRoutesShown));
    if (key == "CHAIN_SO_FAR") {
      const QString done = src.chainSoFar();
      // An empty chain gives nothing rather than an empty paragraph.
      if (done.isEmpty()) return {};
      return "<p>" + HtmlEscape(ProjectText(addedtexts::kChainSoFar).arg(done)) + "</p>";
    }
    // With routes removed, the removed ones are named. They come after the written routes when
    // there are any; otherwise they come before the sentence that none were written.
    if (key == "WAN_ROUTES" && !s.ResultRoutesRemoved.empty()) {
      const QString removed =
          HtmlEscape(ProjectText(addedtexts::kWanRoutesRemovedList)
                         .arg(QString::fromStdString(JoinedRoutes(s.ResultRoutesRemoved))));
      if (s.ResultRoutes.empty())
        return removed + "; " + HtmlEscape(ProjectText(addedtexts::kWanRoutesNoneWritten));
      return ResultValue(s, "WAN_ROUTES", Joined(s.ResultRoutes)) + "; " + removed;
    }
    if (key == "WAN_ROUTES") {
      if (s.ResultRoutes.empty())
        return HtmlEscape(ProjectText(s.ResultRoutesCleared ? addedtexts::kWanRoutesRemoved
                                                            : addedtexts::kWanRoutesNone));
      return ResultValue(s, "WAN_ROUTES", Joined(s.ResultRoutes));
    }
    if (key == "WAN_FIXED_ADDRESS") {
      if (s.ResultFixedWan.empty()) return QString();
      return "<p>" + HtmlEscape(ProjectText(addedtexts::kWanFixedWritten)) + " <b>" +
             Esc(Joined(s.ResultFixedWan)) + "</b></p>";
    }
    if (key == "WAN_NAT") {
      if (s.ResultNat.empty()) return HtmlEscape(ProjectText(addedtexts::kWanNatLeft));
      // The on-text goes through ResultValue, so an unconfirmed WAN_NAT carries the note.
      return ResultValue(s, "WAN_NAT", ProjectText(addedtexts::kWanNatOn).toStdString());
    }
    if (key == "WAN_TYPE_CONNECT") {
      const char* keys[] = {"WAN_TYPE_CONNECT_NONE", "WAN_TYPE_CONNECT_PPPOE",
                            "WAN_TYPE_CONNECT_PPTP", "WAN_TYPE_CONNECT_L2TP"};
      // WanType 0 to 3 pick none, PPPoE, PPTP and L2TP in that order; higher values give nothing.
      return s.WanType < 4 ? text(keys[s.WanType]) : QString();
    }
    if (key == "WAN_MAC")
      return (!s.WanMac.empty() && s.WanMac != "00:00:00:00:00:00" && s.WanMac != "000000000000")
                 ? Esc(ShownMac(s.WanMac))
                 : text("WAN_MAC_0");
    if (key == "PFS_DIAG_TABLE")
      return QString::fromStdString(s.PfaDiagTable);  // built by the program as markup
    // The adapters are asked from the sources each time the key is filled.
    if (key == "NET_IFACE_PARAMS") return AdapterTable(src.pcAdapters());
    if (key == "IPTV_PORT0") return PortName(s.IptvConnector);
    if (key == "IPTV_PORT") return IptvText(s);
    if (key == "IPTV_PORTS") return IptvPortsText(s);
    // An unchanged password matches no other branch, so this key then ends in the final "-".
    if (key == "HQL_PW_NEW_NMK" && s.Nmk != s.PrevNmk) return "<P>Пароль сети изменён.</P>";
    if (key == "HQL_PW_NEW_DEV")
      return s.PowerlineNew.empty() ? QString() : MacTable(s.PowerlineNew, "MAC");
    if (key == "HQL_PW_DEV")
      return s.PowerlineDevices.empty() ? QString() : MacTable(s.PowerlineDevices, "MAC");
    if (key == "HQL_PW_DAK_LIST_ERR") {
      // No errors gives no heading and no table.
      if (s.DakErrors.empty()) return QString();
      return "<BR><P>Устройства, которые не удалось добавить в сеть HomePlug AV:</P>" +
             MacTable(s.DakErrors, "Ключ");
    }
    if (key == "HQL_PW2_PARAMS") return PowerlineSummary(s);
    if (key == "HPAV_MODE")
      return s.HpavMode == 2 ? "Сеть выключена"
                             : (s.Nmk != s.DefaultNmk ? "Защищённая сеть" : "Открытая сеть");
    if (key == "HPAV_NMK") return s.HpavMode == 2 ? QString("-") : Esc(s.Nmk);
    if (key == "GATEWAY_WAN_STATE") return GatewayWanReport(s);
    // The step to take for the state the gateway reported.
    if (key == "GATEWAY_WAN_ADVICE") {
      const GatewayWanWords* words = GatewayWanWordsOf(s);
      // A state without an entry gets the advice to wait.
      return Paragraph(words ? words->advice : addedtexts::kGatewayWanAdviceWait);
    }
    if (key == "SIP_REG_STATE")
      return ReportParagraph(s.SipRegState, addedtexts::kSipRegReported,
                             addedtexts::kSipRegNotReported);
    if (key == "STATUS_SIP")
      return s.SipStatusOpen ? QString()
                             : "<p>Далее вам будет предложено настроить подключение к оператору "
                               "IP-телефонии.</p>";
    if (key == "DIAL_RULES_MESSAGE") {
      // Both messages show the same example number twice. A set dial rule gives the SIP prefix
      // message; otherwise the city-line prefix message follows, with advice on automatic
      // connection choice.
      const QString n = kExampleNumber;
      if (s.DialRulesSet)
        return "<P>Чтобы позвонить на SIP-номер другому пользователю IP-телефонии, необходимо "
               "использовать префикс "
               "<B>#00</B>. Например, чтобы позвонить на SIP-номер <b>" +
               n +
               "</b>, необходимо на телефоне, подключенном к адаптеру IP-телефонии, набрать "
               "<B>#00 " +
               n + "</B>.</p>";
      return "<p>Чтобы направить исходящий звонок в городскую линию, необходимо использовать "
             "префикс <b>000</b>. "
             "Например, чтобы позвонить на номер <b>" +
             n +
             "</b>, необходимо на телефоне, подключенном к адаптеру IP-телефонии, набрать: "
             "<b>000 " +
             n +
             "</b>.</P><P>Рекомендуется настроить автоматический выбор соединения (см. пункты "
             "главного меню).</P>";
    }
    if (key == "HPAV_DAK_LIST") return DakList(s);
    if (key == "UTIL_TEXT") {
      const std::string params = src.runUtilParams();
      // A case-sensitive substring search in the run parameters; either word shows the paragraph
      // about the desktop connection icon.
      return params.find("pppoe") != std::string::npos || params.find("pptp") != std::string::npos
                 ? "<p>Для подключения к Интернету на рабочем столе вашего компьютера создана "
                   "иконка сетевого "
                   "подключения.</p>"
                 : QString();
    }
  } catch (const std::exception&) {
    // Any std::exception from the sources, the texts or a conversion turns the key into "-"
    // instead of reaching the page builder.
    return "-";
  }
  // A key that matches no branch.
  return "-";
}
