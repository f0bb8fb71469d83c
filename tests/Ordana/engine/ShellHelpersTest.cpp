/*
 * Tests a mixed set of engine helpers: template expansion and HTML escaping, address and netmask
 * texts, running programs and opening URLs, time zone and locale lookups, kernel and administrator
 * checks, the exit summary, the template values filled from the wizard state, the desktop proxy
 * switch and the title placeholders. Most tests drive one function directly with a table of cases.
 * Those that need stored state build it through TemplateWorld or EngineFixture, which keep the
 * registry and the settings files in temporary folders. Several tests set environment variables
 * (TZ, the locale variables, the XDG and proxy variables) and put the old values back at the end,
 * so later tests see the process's own values.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Ordana/engine/ExitSummary.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/PcUtilities.h"
#include "Platform/desktop/ProxySettings.h"
#include "Ordana/engine/SystemChecks.h"
#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TitlePlaceholders.h"

namespace {

// ExpandTemplateLines replaces each <%=KEY%> with value(KEY). A line of twelve placeholders shows
// that the first eleven are expanded and the twelfth is left as written.
TEST(PageTemplate, ExpandsUpToElevenPlaceholdersPerLine) {
  // Keys not listed give "-". The spaced placeholder at 449 also comes out as "-", so its key does
  // not match WAN_IP.
  auto value = [](const QString& key) {
    if (key == "WAN_IP") return QString("10.0.0.2");
    if (key == "WAN_MASK") return QString("255.0.0.0");
    if (key == "RU") return QString("Да");
    return QString("-");
  };
  const QString twelve = QString("<%=WAN_IP%>").repeated(12);
  const QStringList out = ExpandTemplateLines({"<%=WAN_IP%><%=WAN_MASK%>", twelve, "<%= WAN_IP %>",
                                               "x <%=RU%> y", "open <%=WAN_IP", "plain"},
                                              value);
  EXPECT_EQ(out[0], "10.0.0.2255.0.0.0");
  EXPECT_EQ(out[1], QString("10.0.0.2").repeated(11) + "<%=WAN_IP%>");
  EXPECT_EQ(out[2], "-");
  // Non-ASCII output is written as decimal entities: the two Cyrillic letters become &#1044; and
  // &#1072;.
  EXPECT_EQ(out[3], "x &#1044;&#1072; y");
  // An unclosed placeholder is left as plain text.
  EXPECT_EQ(out[4], "open <%=WAN_IP");
  EXPECT_EQ(out[5], "plain");
}

// A result table shows only the rows that apply: a row whose every value is empty goes, a row
// with one value left, a "-" or fixed text stays, and so does any other line.
TEST(PageTemplate, ATableRowWithNoValueIsLeftOut) {
  // An empty text stands for a value the wizard does not have; "-" counts as a value, so its row
  // stays.
  auto value = [](const QString& key) {
    if (key == "WAN_IP") return QString("10.0.0.2");
    if (key == "WAN_ROUTES") return QString("-");
    return QString();
  };
  struct Case {
    const char* line;
    bool kept;
  };
  // The first two rows hold only empty values and go, whatever the case of TR and any leading
  // spaces. A row with one non-empty value stays, a row with no placeholder stays, and the
  // paragraph stays because it is no table row.
  const Case cases[] = {
      {"<tr><td>DMZ:</td><td><%=WAN_DMZ%></td></tr>", false},
      {"  <TR><td>VPN:</td><td><%=WAN_VPN_SERVER%> <%=WAN_LOGIN%></td></TR>", false},
      {"<tr><td>IP:</td><td><%=WAN_IP%></td></tr>", true},
      {"<tr><td>DNS:</td><td><%=WAN_DNS_1%> <%=WAN_IP%></td></tr>", true},
      {"<tr><td>Routes:</td><td><%=WAN_ROUTES%></td></tr>", true},
      {"<tr><td>NAT:</td><td>on</td></tr>", true},
      {"<p><%=WAN_DMZ%></p>", true},
  };
  for (const Case& c : cases) {
    // The table's opening and closing lines must remain whatever becomes of the row between them.
    const QStringList out = ExpandTemplateLines({"<table>", c.line, "</table>"}, value);
    EXPECT_EQ(out.size(), c.kept ? 3 : 2) << c.line;
    EXPECT_EQ(out.first(), "<table>");
    EXPECT_EQ(out.last(), "</table>");
  }
}

TEST(PageTemplate, EscapesAndEntities) {
  // HtmlEscape covers &, <, >, the double quote and the single quote.
  EXPECT_EQ(HtmlEscape("<b>\"a\" & 'b'</b>"), "&lt;b&gt;&quot;a&quot; &amp; &#39;b&#39;&lt;/b&gt;");
  // HtmlEntities writes a code point above 127 as &# with at least four decimal digits: 0x0100 is
  // 256, written 0256, and 0x0410 is 1040, while ASCII stays as it is.
  EXPECT_EQ(HtmlEntities(QString(QChar(0x0100)) + "a" + QChar(0x0410)), "&#0256;a&#1040;");
}

// The PC's own address toward a device: loopback toward loopback, nothing for a text that is no
// address.
TEST(PcUtilities, TheAddressTowardADevice) {
  EXPECT_EQ(PcAddressToward("127.0.0.1"), "127.0.0.1");
  // An empty text, a host name, an address with a trailing command and one with a line end all
  // give an empty text.
  for (const char* bad : {"", "localhost", "127.0.0.1 ; sys reset", "127.0.0.1\r\n"})
    EXPECT_EQ(PcAddressToward(bad), "") << bad;
}

TEST(PcUtilities, Netmasks) {
  EXPECT_TRUE(IsValidNetmask("255.255.255.0"));
  EXPECT_TRUE(IsValidNetmask("128.0.0.0"));
  EXPECT_TRUE(IsValidNetmask("255.255.255.255"));
  for (const char* bad :
       {"255.255.255.1", "0.0.0.0", "255.255.255.0 ", "255.255.255.00", "255.0.255.0"})
    EXPECT_FALSE(IsValidNetmask(bad)) << bad;

  const std::vector<std::pair<std::string, std::string>> masks = {{"10.0.0.1", "255.0.0.0"},
                                                                  {"172.16.0.1", "255.255.0.0"},
                                                                  {"192.168.1.1", "255.255.255.0"},
                                                                  {"224.0.0.1", "old"},
                                                                  {"", "old"}};
  for (const auto& [ip, expected] : masks) {
    std::string mask = "old";
    DefaultNetmask(ip, mask);
    EXPECT_EQ(mask, expected) << ip;
  }
  std::string mask;
  // A first part that is not a number throws instead of leaving the mask.
  EXPECT_THROW(DefaultNetmask("abc.1.1.1", mask), std::invalid_argument);
  // IntToBinText gives eight bits for 5 and sixteen for 256, while 0 gives all 32 bits.
  EXPECT_EQ(IntToBinText(0), std::string(32, '0'));
  EXPECT_EQ(IntToBinText(5), "00000101");
  EXPECT_EQ(IntToBinText(256), "0000000100000000");
}

TEST(PcUtilities, AddressTexts) {
  // NextIP adds one to the last part without carrying, so .255 becomes .256. A last part that is
  // not a number leaves the output untouched.
  std::string next = "unchanged";
  NextIP("192.168.1.255", next);
  EXPECT_EQ(next, "192.168.1.256");
  next = "unchanged";
  NextIP("1.2.3.x", next);
  EXPECT_EQ(next, "unchanged");
  // SameNet24 compares the first three parts; 010 and 10 count as different.
  EXPECT_TRUE(SameNet24("192.168.1.1", "192.168.1.200"));
  EXPECT_FALSE(SameNet24("192.168.1.1", "192.168.10.1"));
  EXPECT_FALSE(SameNet24("010.1.1.1", "10.1.1.1"));
}

TEST(PcUtilities, WifiDefaultsHaveTheirFormAndDiffer) {
  // A key is a fixed lower-case prefix, three digits and three lower-case letters joined by
  // dashes, 13 characters in all; an SSID ends in four digits.
  const QRegularExpression key("^orvek-\\d{3}-[a-z]{3}$"), ssid("^Orvek-\\d{4}$");
  std::set<QString> keys;
  for (int i = 0; i < 50; ++i) {
    const QString k = MakeDefaultWlanKey();
    EXPECT_TRUE(key.match(k).hasMatch()) << k.toStdString();
    EXPECT_EQ(k.size(), 13);
    keys.insert(k);
    EXPECT_TRUE(ssid.match(MakeDefaultSsid()).hasMatch());
  }
  // More than 40 distinct keys out of 50 shows the keys do not repeat a fixed sequence, while
  // leaving room for a few chance repeats.
  EXPECT_GT(keys.size(), 40u) << "keys come from a random source, not a fixed sequence";
}

TEST(PcUtilities, RunAndWaitAndShellStart) {
  // RunAndWait returns 0 once a program has run and -1 when it cannot start. Given a command line,
  // it does not pass the exit code on.
  EXPECT_EQ(RunAndWait(std::vector<std::string>{"true"}), 0);
  EXPECT_EQ(RunAndWait(std::vector<std::string>{"/nonexistent/program"}), -1);
  EXPECT_EQ(RunAndWait("sh -c \"exit 3\""), 0) << "the exit code is not read";
  // RunForExitCode returns the exit status. It returns -1 both when the program cannot start and
  // when a signal ends it, so -1 alone does not tell the two apart.
  EXPECT_EQ(RunForExitCode({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(RunForExitCode({"sh", "-c", "kill -9 $$"}), -1) << "ended by a signal";
  EXPECT_EQ(RunForExitCode({"/nonexistent/program"}), -1);
  // SplitCommandLine splits on spaces and keeps a quoted part as one argument without its quotes.
  EXPECT_EQ(SplitCommandLine("a \"b c\" d"), (std::vector<std::string>{"a", "b c", "d"}));
  // Anything but a web address is refused before a program starts.
  for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/", "http://",
                             "& rm -rf /", "-oProxyCommand=x"})
    EXPECT_FALSE(ShellStart(target)) << target;
}

// What the opener hands on: web addresses as they are, a mail address rebuilt as a mailto URL
// whose parts cannot add headers or recipients; anything else opens nothing.
TEST(PcUtilities, OnlyWebAndMailAddressesOpen) {
  // A mail address needs exactly one @ with text on both sides. A space, a control character, a
  // line break or the U+202E format character refuses it. An accepted address has its scheme
  // lowered and a question mark in its name percent-encoded.
  for (const auto& [target, url] : std::initializer_list<std::pair<QString, QString>>{
           {"http://sip.example.invalid", "http://sip.example.invalid"},
           {"https://sip.example.invalid/register?x=1", "https://sip.example.invalid/register?x=1"},
           {"mailto:help@example.invalid", "mailto:help@example.invalid"},
           {"MAILTO:help@example.invalid", "mailto:help@example.invalid"},
           {"mailto:a?cc=b@c", "mailto:a%3Fcc=b@c"},  // a name, not a header
           {"mailto:a b@c", ""},
           {"mailto:a@b@c", ""},
           {"mailto:abc", ""},
           {"mailto:@c", ""},
           {"mailto:a@", ""},
           {"mailto:", ""},
           {"mailto:a@b\nBcc: x@y", ""},
           {QString("mailto:a@b") + QChar(0x0a) + "c", ""},
           {QString("mailto:a") + QChar(0x07) + "@b", ""},
           {QString("mailto:a@b") + QChar(0x202e), ""},
           {"a@b@c", ""},
           {"help@example.invalid", ""},
           {"file:///etc/passwd", ""},
           {"javascript:alert(1)", ""},
           {"ftp://host/", ""},
           {"http://", ""}}) {
    // FullyEncoded shows the percent-encoding, and a refused target gives an empty QUrl, printed
    // as an empty text.
    EXPECT_EQ(UrlToOpen(target).toString(QUrl::FullyEncoded), url) << target.toStdString();
  }
  // Refused before any program starts, and logged.
  EngineFixture env;
  env.MakeSetup();
  EXPECT_FALSE(ShellStart("mailto:a b@c"));
  EXPECT_FALSE(ShellStart("javascript:alert(1)"));
  const std::string log = ReadText(env.program.Path() / "LOG.TXT");
  EXPECT_NE(log.find("Not opened (only web and mail addresses open): mailto:a b@c"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("javascript:alert(1)"), std::string::npos) << log;
}

TEST(PcUtilities, UtcOffsetIgnoresDaylightSaving) {
  // TZ is saved and put back, because UtcOffsetHours reads the process's time zone and later tests
  // must see the original one.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  // Offsets come in whole hours truncated toward zero: 5:30 gives 5 and −3:30 gives −3. St John's
  // gives −3 in summer as well, because daylight saving is left out.
  const std::vector<std::pair<const char*, int>> zones = {
      {"Asia/Kolkata", 5}, {"America/St_Johns", -3}, {"Europe/Moscow", 3}, {"UTC", 0}};
  for (const auto& [zone, hours] : zones) {
    setenv("TZ", zone, 1);
    EXPECT_EQ(UtcOffsetHours(), hours) << zone;
  }
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
}

TEST(PcUtilities, FirmwareFolders) {
  QTemporaryDir dir;
  // An empty folder holds no firmware folders; one folder named FWN_16 is enough.
  EXPECT_FALSE(FirmwareFoldersPresent(dir.path()));
  QDir(dir.path()).mkdir("FWN_16");
  EXPECT_TRUE(FirmwareFoldersPresent(dir.path()));
}

TEST(SystemChecks, KernelVersions) {
  // Kernels from 5.0 onward pass and 4.19 does not; a text that is no version fails.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"4.19.0-26-amd64", false}, {"5.0.0", true}, {"6.1.0-18-amd64", true},
      {"6.18.44-fc", true},       {"7.0", true},   {"garbage", false}};
  for (const auto& [release, ok] : cases)
    EXPECT_EQ(KernelSupported(ParseKernelRelease(release)), ok) << release;
  EXPECT_EQ(ParseKernelRelease("6.1.0").minor, 1);
}

TEST(SystemChecks, AdministratorIsRootOrHoldsBothNetworkCapabilities) {
  // The mask is hex: 0x3000 sets bits 12 and 13, CAP_NET_ADMIN and CAP_NET_RAW. Uid 0 passes with
  // no bits set, and an empty mask fails.
  EXPECT_TRUE(IsAdminFrom(0, "0000000000000000"));
  EXPECT_TRUE(IsAdminFrom(1000, "0000000000003000"));
  EXPECT_FALSE(IsAdminFrom(1000, "0000000000001000")) << "CAP_NET_ADMIN alone";
  EXPECT_FALSE(IsAdminFrom(1000, "0000000000002000")) << "CAP_NET_RAW alone";
  EXPECT_FALSE(IsAdminFrom(1000, ""));
}

TEST(ExitSummary, ListsWhatIsNotConfigured) {
  ExitSummaryInput in;
  // A default input reports nothing, so every item counts as configured by default.
  EXPECT_TRUE(BuildExitSummary(in).isEmpty());
  in.wlanStatusOpen = true;
  // The Wi-Fi line alone starts with a newline.
  EXPECT_EQ(BuildExitSummary(in), "\nБеспроводная сеть Wi-Fi не защищена.");
  in = {};
  in.internetOk = false;
  in.deviceModel = QString("R-5301VL-Q1");
  in.bridgeMode = 1;
  EXPECT_TRUE(BuildExitSummary(in).isEmpty())
      << "a bridge of those models has no Internet of its own";
  // With bridge mode off, the summary holds three lines joined by newlines, with no leading
  // newline this time.
  in.bridgeMode = 0;
  in.hpavStatusOpen = true;
  in.hpavMode = 2;
  in.sipStatusOpen = false;
  in.dialRulesSet = false;
  EXPECT_EQ(
      BuildExitSummary(in),
      "Подключение к Интернету отсутствует или ограничено.\nПодключение к оператору IP-телефонии "
      "отсутствует.\nАвтоматический выбор соединения не настроен.");
  // HQL_Menu counts as the final menu and 9108_Menu does not.
  EXPECT_TRUE(IsFinalMenuForExit("HQL_Menu"));
  EXPECT_FALSE(IsFinalMenuForExit("9108_Menu"));
}

}  // namespace

#include <QTemporaryDir>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"

namespace {

// The registry is pointed at this world's own temporary folder before the setup is made, so no
// stored state leaks in from other tests. getText answers {KEY}, so a test sees which language
// text was picked.
struct TemplateWorld {
  QTemporaryDir dir;
  std::unique_ptr<TSetup> setup;
  TemplateSources sources;
  TemplateWorld() {
    qputenv("ROUTELYNX_REGISTRY", (dir.path() + "/registry").toUtf8());
    setup = std::make_unique<TSetup>("SETUP.INI", (dir.path() + "/").toStdString(),
                                     dir.path().toStdString());
    sources.getText = [](const std::string& key) {
      return QString::fromStdString("{" + key + "}");
    };
  }
  // Calls FillTemplate with the current setup and sources, so a test can change either between
  // calls.
  QString operator()(const char* key) { return FillTemplate(*setup, key, sources); }
};

TEST(TemplateValues, KeysFromTheWizardState) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  // An unknown key gives "-", and keys are not trimmed.
  EXPECT_EQ(v("NO_SUCH_KEY"), "-");
  EXPECT_EQ(v(" WAN_IP "), "-");
  s.ResultWanIp = "10.0.0.2";
  EXPECT_EQ(v("wan_ip"), "10.0.0.2") << "keys compare in upper case";
  // WLAN_NAME is empty only at security mode 4, and WLAN_KEY is empty at modes 3 and 4.
  for (int mode = 0; mode <= 4; ++mode) {
    s.WlanSecurity = static_cast<uint8_t>(mode);
    s.WlanSsid = "Home";
    s.WlanKey = "secret";
    EXPECT_EQ(v("WLAN_NAME"), mode == 4 ? "" : "Home") << mode;
    EXPECT_EQ(v("WLAN_KEY"), mode > 2 ? "" : "secret") << mode;
  }
  // The channel the Wi-Fi set-up wrote, as the device's line took it.
  s.WlanChannel = "11";
  EXPECT_EQ(v("WLAN_CHANNEL"), "11");
  // The Wi-Fi settings file written in this walk, or a word that none was.
  EXPECT_EQ(v("WLAN_FILE"), "не сохранялся");
  s.WlanFileWritten = "/home/user/Desktop/R & D.txt";
  // The file path is escaped for the page.
  EXPECT_EQ(v("WLAN_FILE"), "/home/user/Desktop/R &amp; D.txt");
  // The routes and the NAT line the WAN set-up wrote, or a word that it left them; a device's
  // line is no markup.
  EXPECT_EQ(v("WAN_ROUTES"), "не менялись");
  EXPECT_EQ(v("WAN_NAT"), "не менялся");
  s.ResultRoutes = {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"};
  EXPECT_EQ(v("WAN_ROUTES"), "10.0.0.0/255.0.0.0, 172.16.0.0/255.240.0.0");
  // The NAT line the set-up sent is the log's, not the user's: the page says it is on.
  s.ResultNat = "nat <on> & save";
  EXPECT_EQ(v("WAN_NAT"), "включён");
  // A value whose line the device left unanswered shows with a note that it is not confirmed;
  // an empty one shows the note alone, and only the keys marked carry it.
  s.ResultDns1 = "8.8.8.8";
  s.ResultLogin = "";
  s.ResultVpnServer = "<vpn>";
  s.ResultUnconfirmed = {"WAN_DNS_1", "WAN_LOGIN", "WAN_VPN_SERVER"};
  // A marked key gets the note in parentheses after its escaped value, or the note alone when
  // empty. WAN_IP at 733 is not marked and stays bare.
  EXPECT_EQ(v("WAN_DNS_1"), "8.8.8.8 (не подтверждено: устройство не ответило на команду)");
  EXPECT_EQ(v("WAN_LOGIN"), "не подтверждено: устройство не ответило на команду");
  EXPECT_EQ(v("WAN_VPN_SERVER"),
            "&lt;vpn&gt; (не подтверждено: устройство не ответило на команду)");
  EXPECT_EQ(v("wan_ip"), "10.0.0.2");
  s.ResultUnconfirmed.clear();
  // The MAC 000000000000 shows the language text WAN_MAC_0 instead of an address.
  s.WanMac = "000000000000";
  EXPECT_EQ(v("WAN_MAC"), "{WAN_MAC_0}");
  // In the form the MAC page asks for, whatever form the device gave.
  for (const char* mac : {"00:11:22:aa:44:55", "001122AA4455", "00-11-22-AA-44-55"}) {
    s.WanMac = mac;
    EXPECT_EQ(v("WAN_MAC"), "00:11:22:AA:44:55") << mac;
  }
  // Connectors 1 to 4 name one port each. 5 gives no LAN name, and 6 names LAN3, the first of its
  // two ports at 754.
  const std::vector<std::pair<int, QString>> ports = {{1, "LAN1"}, {2, "LAN2"}, {3, "LAN3"},
                                                      {4, "LAN4"}, {5, ""},     {6, "LAN3"}};
  for (const auto& [c, name] : ports) {
    s.IptvConnector = static_cast<uint8_t>(c);
    EXPECT_EQ(v("IPTV_PORT0"), name) << c;
  }
  // The IPTV result page names every port the mapping gives the receiver, or says none is.
  const std::vector<std::pair<int, QString>> given = {
      {1, "Для ресивера IPTV назначено: LAN1."},
      {5, "Для ресивера IPTV назначено: HomePlug AV."},
      {6, "Для ресивера IPTV назначено: LAN3, LAN4."},
      {0, "Для IPTV не назначен ни один разъем: все разъемы служат домашней сети и Интернету."}};
  // 0 maps no connector at all.
  for (const auto& [c, text] : given) {
    s.IptvConnector = static_cast<uint8_t>(c);
    EXPECT_EQ(v("IPTV_PORTS"), text) << c;
  }
  // Mode 2 switches the network off and hides its key.
  s.HpavMode = 2;
  EXPECT_EQ(v("HPAV_MODE"), "Сеть выключена");
  EXPECT_EQ(v("HPAV_NMK"), "-");
  s.HpavMode = 0;
  s.Nmk = "HomePlugAV";
  EXPECT_EQ(v("HPAV_MODE"), "Открытая сеть");
  s.PrevNmk = "HomePlugAV";
  EXPECT_EQ(v("HQL_PW_NEW_NMK"), "-") << "an unchanged key matches nothing further";
  s.Nmk = "mine";
  EXPECT_EQ(v("HPAV_MODE"), "Защищённая сеть");
  // A key different from PrevNmk produces the paragraph that says the key was changed.
  EXPECT_EQ(v("HQL_PW_NEW_NMK"), "<P>Пароль сети изменён.</P>");
}

// What the gateway reported: a state the wizard knows in the user's words with the step to take,
// another in the gateway's own words (a device's text, no markup) with a word that the wizard
// does not know it, or that it reported nothing; the move of its LAN only where one was made.
TEST(TemplateValues, WhatTheGatewayReported) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  const QString wait =
      "<p>Что делать: нажмите «Далее», чтобы проверить подключение: проверка подождёт "
      "подключения и покажет, где оно прерывается.</p>";
  // With neither a state number nor a text reported, the state and the advice both fall back to
  // their general wording.
  EXPECT_EQ(v("GATEWAY_WAN_STATE"), "<p>Шлюз не сообщил, в каком состоянии его подключение.</p>");
  EXPECT_EQ(v("GATEWAY_WAN_ADVICE"), wait);
  const struct {
    int number;
    const char* state;
    const char* advice;  // its first words
  } known[] = {
      {0, "Шлюз ещё не начал подключаться к провайдеру.", "Что делать: нажмите «Далее»"},
      {2, "Шлюз не нашёл сервер провайдера", "Что делать: проверьте, что кабель провайдера"},
      {3, "Провайдер не принял имя пользователя или пароль.",
       "Что делать: нажмите «Назад» и проверьте имя пользователя и пароль"},
      {4, "Сервер провайдера не отвечает", "Что делать: проверьте, что кабель провайдера"},
      {5, "Шлюз ещё подключается к провайдеру.", "Что делать: нажмите «Далее»"},
      {6, "Провайдер выдал шлюзу адрес из домашней сети шлюза",
       "Что делать: нажмите «Далее», чтобы проверить подключение ещё раз"},
  };
  // For each known number, the gateway's own text is set yet must not show, and both paragraphs
  // begin with the expected words.
  for (const auto& [number, state, advice] : known) {
    s.GatewayWanStateNumber = number;
    s.GatewayWanState = "WAN state: as the model names it";
    const QString shown = v("GATEWAY_WAN_STATE");
    EXPECT_TRUE(shown.startsWith("<p>" + QString::fromUtf8(state)))
        << number << shown.toStdString();
    EXPECT_FALSE(shown.contains("WAN state")) << "the user's words, not the gateway's";
    EXPECT_TRUE(v("GATEWAY_WAN_ADVICE").startsWith("<p>" + QString::fromUtf8(advice)))
        << number << v("GATEWAY_WAN_ADVICE").toStdString();
  }
  // A state the model's list does not name (or connected, which never leads here): quoted, as
  // text, with the general step.
  for (const int number : {-1, 1, 7}) {
    // -1, 1 and 7 are outside the known list: the gateway's text is quoted and escaped, and the
    // general advice follows.
    s.GatewayWanStateNumber = number;
    s.GatewayWanState = "WAN state: login <refused>";
    EXPECT_EQ(v("GATEWAY_WAN_STATE"),
              "<p>Шлюз сообщает о подключении: «WAN state: login &lt;refused&gt;». Мастер не знает "
              "такого состояния шлюза.</p>")
        << number;
    EXPECT_EQ(v("GATEWAY_WAN_ADVICE"), wait) << number;
  }
  s.GatewayLanMovedTo = "192.168.2.1";
  // A LAN move adds the gateway's new address to the state paragraph.
  EXPECT_NE(v("GATEWAY_WAN_STATE").indexOf("теперь у шлюза адрес 192.168.2.1."), -1);
  EXPECT_EQ(v("SIP_REG_STATE"), "<p>Шлюз не сообщил состояние регистрации.</p>");
  s.SipRegState = "Register status: Register OK";
  // A registration state is quoted as reported, inside a paragraph.
  EXPECT_EQ(v("SIP_REG_STATE"), "<p>Шлюз сообщает: «Register status: Register OK».</p>");
}

TEST(TemplateValues, OutsideDataIsEscapedButOwnMarkupStays) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  s.WlanSecurity = 0;
  s.WlanSsid = "<script>x</script>&";
  // Values from device or user text are escaped, while the wizard's own tags around them stay.
  EXPECT_EQ(v("WLAN_NAME"), "&lt;script&gt;x&lt;/script&gt;&amp;");
  s.WifiPortal = "portal.example\" onclick=\"x";
  s.Provider = "Пров";
  // The portal text is escaped in both the href and the link text, so its quote does not end the
  // attribute.
  EXPECT_EQ(v("WIFI_PORTAL"),
            "<a target='_blank' href=\"http://portal.example&quot; onclick=&quot;x\">Портал Пров: "
            "portal.example&quot; onclick=&quot;x</a>&nbsp;");
  s.PowerlineNew = {"00:11:22:33:44:55"};
  // One new device makes one numbered row under the header row.
  EXPECT_EQ(v("HQL_PW_NEW_DEV"),
            "<TABLE cellSpacing=5 cellPadding=0 border=0 ><TR><TD "
            "width=15%><B>#</B></TD><TD><B>MAC</B></TD></TR>"
            "<TR><TD width=15%>1</TD><TD>00:11:22:33:44:55</TD></TR></TABLE>");
}

TEST(TemplateValues, AdslRatesFallBackAndKeepTheState) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  // A zero interleaved rate falls back to the fast rate, of which only the leading number shows.
  s.NearInterleavedRate = "0 ";
  s.NearFastRate = "8128 kbps";
  EXPECT_EQ(v("ADSL_SPEED_RX"), "8128");
  EXPECT_EQ(s.NearFastRate, "8128 kbps") << "showing a page changes nothing";
  s.FarInterleavedRate = "1024";
  EXPECT_EQ(v("ADSL_SPEED_TX"), "1024") << "a bare number is a rate";
  s.FarInterleavedRate = "junk";
  // A rate holding no number shows 0.
  EXPECT_EQ(v("ADSL_SPEED_TX"), "0");
}

// The last archive's name, or, before the first one, words that say there is none, in the
// language in use.
TEST(TemplateValues, LastArchiveNameOrThatThereIsNone) {
  struct Case {
    const char* language;
    const char* archive;
    const char* shown;
  };
  // An empty archive name gives the words for "none" in the language in use; otherwise the name
  // shows as it is.
  for (const Case& c :
       {Case{"RUSSIAN", "", "ещё не создавался"}, Case{"ENGLISH", "", "none made yet"},
        Case{"RUSSIAN", "LX110303140509.ZIP", "LX110303140509.ZIP"}}) {
    TemplateWorld v;
    CurrentLanguage = c.language;
    v.setup->DiagFileName = c.archive;
    EXPECT_EQ(v("DIAG_FILENAME"), QString::fromUtf8(c.shown)) << c.language << " " << c.archive;
  }
  // CurrentLanguage is global, so the loop's last language would otherwise carry into later tests.
  CurrentLanguage = "RUSSIAN";
}

TEST(TemplateValues, DeviceLayerAnswersItsOwnKeys) {
  TemplateWorld v;
  // Without a device source, a device key shows "-".
  EXPECT_EQ(v("PRODUCT_MODEL"), "-");
  v.sources.deviceValue = [](const QString& key) {
    return key == "PRODUCT_MODEL" ? std::optional<QString>("R-1") : std::nullopt;
  };
  EXPECT_EQ(v("PRODUCT_MODEL"), "R-1");
  v.sources.deviceValue = [](const QString&) { return std::optional<QString>("device"); };
  EXPECT_EQ(v("WAN_IP"), "") << "the device layer answers only its own keys";
}

// Every key of the pages but those of the device layer has a value (or an empty text) in a fresh
// state; "-" is left for the values whose source is still to come.
TEST(TemplateValues, OnlyDeviceLayerKeysWaitForASource) {
  TemplateWorld v;
  v.setup->Nmk = "changed";  // an unchanged key is a match of nothing, as the pages mean
  // An empty adapter list keeps NET_IFACE_PARAMS off this machine's own interfaces.
  v.sources.pcAdapters = [] { return std::vector<PcAdapter>{}; };
  const char* const keys[] = {"WIFI_PORTAL",
                              "FIRMWARE_UPDATE2",
                              "ADSL_SPEED_RX",
                              "ADSL_SPEED_TX",
                              "LAN_SPEED",
                              "DIAG_FILENAME",
                              "VPI",
                              "VCI",
                              "MODULATION",
                              "ENCAPSULATION",
                              "MULTIPLEXING",
                              "WLAN_SEC_0",
                              "WLAN_SEC_4",
                              "INTERFACE_ERROR_TEXT",
                              "DIRECT_CONNECTION_TEXT",
                              "WLAN_TEXT_1",
                              "WLAN_SEC",
                              "WLAN_WEP_NOTE",
                              "WLAN_NAME",
                              "WLAN_KEY",
                              "SIP_WWW",
                              "SIP_EMAIL",
                              "SIP_PHONES",
                              "SIP_HELP_DESK",
                              "WAN_CONNECT_PARAMS",
                              "WAN_IP",
                              "WAN_MASK",
                              "WAN_GATE",
                              "WAN_DNS_1",
                              "WAN_DNS_2",
                              "WAN_DNS_3",
                              "WAN_TYPE_CONNECT",
                              "WAN_VPN_SERVER",
                              "WAN_SERVICE_NAME",
                              "WAN_LOGIN",
                              "WAN_PASSWORD",
                              "WAN_AUTH_TYPE",
                              "WAN_ENCODE_TYPE",
                              "WAN_MAC",
                              "NEW_DEVICE_IP",
                              "PFS_DIAG_TABLE",
                              "NET_IFACE_PARAMS",
                              "IPTV_PORT0",
                              "IPTV_PORT",
                              "IPTV_PORTS",
                              "HQL_PW_NEW_NMK",
                              "HQL_PW_NEW_DEV",
                              "HQL_PW_DEV",
                              "HQL_PW_DAK_LIST_ERR",
                              "HQL_PW2_PARAMS",
                              "HPAV_MODE",
                              "HPAV_NMK",
                              "STATUS_SIP",
                              "DIAL_RULES_MESSAGE",
                              "HPAV_DAK_LIST",
                              "UTIL_TEXT",
                              "GATEWAY_WAN_STATE",
                              "GATEWAY_WAN_ADVICE"};
  for (const char* key : keys) EXPECT_NE(v(key), "-") << key;
  // These keys belong to the device layer and stay "-" because no deviceValue is set.
  for (const char* key : {"SETUP_WLAN", "PRODUCT_MODEL", "DEVICE_FULL_NAME", "SIP_PHONE_IP"})
    EXPECT_EQ(v(key), "-") << key;
}

TEST(TemplateValues, SipProviderContact) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  int asked = -1;
  // The source records each number asked for; only 7 has a contact.
  v.sources.sipProvider = [&asked](int number) {
    asked = number;
    return number == 7 ? std::optional<SipProviderContact>(
                             {"www.sip.example", "a&b@sip.example", "+7 1", ""})
                       : std::nullopt;
  };
  const struct {
    int index;
    const char* key;
    QString value;
  } cases[] = {
      {-1, "SIP_WWW", ""},
      {-1, "SIP_EMAIL", ""},
      {-1, "SIP_PHONES", ""},  // no provider chosen
      {7, "SIP_WWW", "www.sip.example"},
      {7, "SIP_EMAIL", "a&amp;b@sip.example"},
      {7, "SIP_PHONES", "+7 1"},
      {3, "SIP_WWW", "-"},  // a chosen provider the list does not hold
  };
  for (const auto& c : cases) {
    s.SipProviderIndex = c.index;
    EXPECT_EQ(v(c.key), c.value) << c.index << " " << c.key;
  }
  // No provider (-1) gives empty texts, while a provider missing from the list (3) gives "-". The
  // last number asked for is 3.
  EXPECT_EQ(asked, 3);
  v.sources.sipProvider = [](int) {
    return std::optional<SipProviderContact>({"w", "e", "+7 1", "+7 2"});
  };
  // Two phone numbers are joined with a comma.
  EXPECT_EQ(v("SIP_PHONES"), "+7 1, +7 2");
}

// The error pages' help-desk sentence names only the contacts the operator has, and none at all
// without one, rather than "help desk: , .".
TEST(TemplateValues, SipHelpDeskNamesOnlyTheContactsThereAre) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  // The sentence lists the phones, then the web address, joined by commas and ending in a full
  // stop. The e-mail is left out, and with none of these there is no sentence.
  const struct {
    int index;
    SipProviderContact contact;
    QString sentence;
  } cases[] = {
      {7,
       {"www.sip.example", "e", "+7 1", "+7 2"},
       "Справочная служба оператора: +7 1, +7 2, www.sip.example."},
      {7, {"", "e", "+7 1", ""}, "Справочная служба оператора: +7 1."},
      {7, {"<b>x</b>", "", "", ""}, "Справочная служба оператора: &lt;b&gt;x&lt;/b&gt;."},
      {7, {"", "e", "", ""}, ""},
      {3, {"www.sip.example", "", "+7 1", ""}, ""},   // not in the list
      {-1, {"www.sip.example", "", "+7 1", ""}, ""},  // none chosen
  };
  for (const auto& c : cases) {
    s.SipProviderIndex = c.index;
    // The case is captured by reference, so each pass's source returns that pass's contact.
    v.sources.sipProvider = [&c](int number) {
      return number == 7 ? std::optional<SipProviderContact>(c.contact) : std::nullopt;
    };
    EXPECT_EQ(v("SIP_HELP_DESK"), c.sentence) << c.index << " " << c.contact.www;
  }
}

TEST(TemplateValues, UtilityTextFollowsTheTariffParameters) {
  TemplateWorld v;
  const QString note =
      "<p>Для подключения к Интернету на рабочем столе вашего компьютера создана иконка сетевого "
      "подключения.</p>";
  // A note follows only when the parameters contain lower-case pppoe or pptp; an empty text,
  // upper-case PPPoE and l2tp give none.
  const struct {
    const char* params;
    QString value;
  } cases[] = {{"", ""}, {"-c pppoe", note}, {"pptp 10.0.0.1", note}, {"PPPoE", ""}, {"l2tp", ""}};
  for (const auto& c : cases) {
    v.sources.runUtilParams = [&c] { return std::string(c.params); };
    EXPECT_EQ(v("UTIL_TEXT"), c.value) << c.params;
  }
}

TEST(TemplateValues, WlanFileTextNamesTheFile) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  FakeDevice device;
  s.DeviceFacts = &device;
  s.DesktopDir = "/home/user/Desktop";
  // Without SaveWlanFile, the text of WLAN_TEXT_4 stands. With it but no current device, no file
  // is named and the value is "-".
  EXPECT_EQ(v("WLAN_TEXT_1"), "{WLAN_TEXT_4}") << "no file written";
  s.SaveWlanFile = true;
  EXPECT_EQ(v("WLAN_TEXT_1"), "-") << "no device names no file";
  s.CurrentDevice = device.Dev();
  const QString file = "\"Orvek R-5300 TMV - Настройка сети Wi-Fi.txt\"";
  v.sources.desktopFolder = [] { return std::string("/home/user/Desktop"); };
  // When the desktop folder matches DesktopDir, WLAN_TEXT_2 follows the file name; for another
  // folder, WLAN_TEXT_3 comes before the name and a full stop ends it.
  EXPECT_EQ(v("WLAN_TEXT_1"), "{WLAN_TEXT_1} " + file + " {WLAN_TEXT_2}");
  v.sources.desktopFolder = [] { return std::string("/home/other/Desktop"); };
  EXPECT_EQ(v("WLAN_TEXT_1"), "{WLAN_TEXT_1} {WLAN_TEXT_3} " + file + ".");
}

// The Wi-Fi result's paragraph on the file: nothing when not asked for, where it went, or why it
// was not written (the folder in the text, escaped for the page).
TEST(TemplateValues, WlanFileResultSaysWhetherTheFileWasWritten) {
  TemplateWorld v;
  TSetup& s = *v.setup;
  FakeDevice device;
  s.DeviceFacts = &device;
  s.CurrentDevice = device.Dev();
  s.DesktopDir = "/home/user/Desktop";
  v.sources.desktopFolder = [] { return std::string("/home/user/Desktop"); };
  using Failure = TSetup::WlanFileFailure;
  // Each case sets whether the file was asked for, why writing failed and the folder. An empty
  // folder shows as "-", and the folder name is escaped.
  const struct {
    bool asked;
    Failure failure;
    const char* desktop;
    QString paragraph;
  } cases[] = {
      {false, Failure::NoFolder, "/home/user/Desktop", ""},
      {true, Failure::None, "/home/user/Desktop",
       "<p>{WLAN_TEXT_1} \"Orvek R-5300 TMV - Настройка сети Wi-Fi.txt\" {WLAN_TEXT_2}</p>"},
      {true, Failure::NoFolder, "/home/user/Desktop",
       "<p>Файл с параметрами сети Wi-Fi не записан: папки «/home/user/Desktop» нет.</p>"},
      {true, Failure::NoFolder, "",
       "<p>Файл с параметрами сети Wi-Fi не записан: папки «-» нет.</p>"},
      {true, Failure::NotWritten, "/home/a<b>",
       "<p>Файл с параметрами сети Wi-Fi не записан: в папку «/home/a&lt;b&gt;» нельзя записать "
       "файл.</p>"},
  };
  for (const auto& c : cases) {
    s.SaveWlanFile = c.asked;
    s.WlanFileFailed = c.failure;
    s.DesktopDir = c.desktop;
    EXPECT_EQ(v("WLAN_FILE_RESULT"), c.paragraph) << c.desktop;
  }
}

TEST(TemplateValues, AdapterTableShowsWiredAdaptersWithFixedAddresses) {
  std::vector<PcAdapter> adapters(3);
  adapters[0] = {"dhcp0", 1, true, {{"10.0.0.5", "255.0.0.0"}}, "10.0.0.1", {}};
  adapters[1] = {"wlan0", 2, false, {{"10.1.0.5", "255.0.0.0"}}, "10.1.0.1", {}};
  adapters[2] = {"lan<1>",  1,
                 false,     {{"192.168.1.2", "255.255.255.0"}, {"0.0.0.0", "0.0.0.0"}},
                 "0.0.0.0", {"8.8.8.8", "0.0.0.0", "1.1.1.1"}};
  EXPECT_EQ(AdapterTable(adapters),
            "<TABLE cellSpacing=5 cellPadding=0 border=0 >"
            "<TR><TD><B>Название адаптера:&nbsp;</B></TD><TD><B>lan&lt;1&gt;</B></TD></TR>"
            "<TR><TD><B>IP-адрес:&nbsp;</B></TD><TD>192.168.1.2</TD></TR>"
            "<TR><TD><B>Маска подсети:&nbsp;</B></TD><TD>255.255.255.0</TD></TR>"
            "<TR><TD><B>IP-адрес:&nbsp;</B></TD><TD>-</TD></TR>"
            "<TR><TD><B>Маска подсети:&nbsp;</B></TD><TD>-</TD></TR>"
            "<TR><TD><B>Основной шлюз:&nbsp;</B></TD><TD>-</TD></TR>"
            "<TR><TD><B>Предпочитаемый DNS-сервер:&nbsp;</B></TD><TD>8.8.8.8</TD></TR>"
            "<TR><TD><B>Альтернативный DNS-сервер:&nbsp;</B></TD><TD>-</TD></TR>"
            "<TR><TD><B>Альтернативный DNS-сервер:&nbsp;</B></TD><TD>1.1.1.1</TD></TR>"
            "</TABLE>");
  // An empty list still gives the table tags.
  EXPECT_EQ(AdapterTable({}), "<TABLE cellSpacing=5 cellPadding=0 border=0 ></TABLE>");
}

TEST(TemplateValues, AdapterTableFromTheInterfaceListing) {
  TemplateWorld v;
  v.sources.pcAdapters = [] {
    return std::vector<PcAdapter>{{"eth0", 1, false, {{"10.0.0.2", "255.0.0.0"}}, "", {}}};
  };
  EXPECT_TRUE(v("NET_IFACE_PARAMS").contains("<B>eth0</B>"));
  // A listing that throws is caught inside FillTemplate.
  v.sources.pcAdapters = []() -> std::vector<PcAdapter> { throw std::runtime_error("no listing"); };
  EXPECT_EQ(v("NET_IFACE_PARAMS"), "-") << "a listing that cannot be made";
}

}  // namespace

#include "Platform/win/Registry.h"

namespace {

// Sets the locale variables for one test and restores them after it.
class LocaleVariables {
 public:
  // Each Set records the old value before changing it, so the destructor can restore variables
  // that were unset as well; a null value unsets.
  LocaleVariables(const char* all, const char* messages, const char* lang) {
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleVariables() {
    for (const auto& [name, value] : saved)
      value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// Only the territory after the underscore counts, and it must be upper case, so ru_ru gives 0. A
// locale with no territory, C, POSIX and an empty text give 0, and a codeset or @modifier is
// ignored.
TEST(PcUtilities, GeoNationOfTheLocaleTerritory) {
  const struct {
    const char* locale;
    int nation;
  } cases[] = {
      {"ru_RU.UTF-8", 203},  {"be_BY.UTF-8", 29}, {"kk_KZ", 137}, {"uk_UA.UTF-8", 241},
      {"ru_UA.KOI8-U", 241},  // the territory counts, not the language
      {"be_BY@latin", 29},   {"en_US.UTF-8", 0},  {"de_DE", 0},   {"ru", 0},
      {"C.UTF-8", 0},        {"POSIX", 0},        {"", 0},        {"ru_ru.UTF-8", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoNationOfLocale(c.locale), c.nation) << c.locale;
}

TEST(PcUtilities, MessagesLocaleFollowsTheVariablesInOrder) {
  // LC_ALL comes before LC_MESSAGES, which comes before LANG. An empty variable counts as unset,
  // and with none set the result is empty.
  const struct {
    const char *all, *messages, *lang, *locale;
  } cases[] = {
      {"kk_KZ", "uk_UA", "ru_RU", "kk_KZ"},
      {"", "uk_UA", "ru_RU", "uk_UA"},  // an empty variable is not set
      {nullptr, nullptr, "ru_RU", "ru_RU"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    LocaleVariables locale(c.all, c.messages, c.lang);
    EXPECT_EQ(MessagesLocale(), c.locale) << c.locale;
  }
}

TEST(PcUtilities, GeoNationFromTheSettingTheRegistryOrTheLocale) {
  // LANG alone supplies the nation when neither the setting nor the registry has one.
  LocaleVariables locale(nullptr, nullptr, "be_BY.UTF-8");
  EngineFixture env;
  platform::win::Registry& registry = env.reg;
  EXPECT_EQ(GetGeoNation(registry), 29) << "no setting and no key: the locale";
  registry.Open(platform::win::Hive::CurrentUser, "Control Panel\\International\\Geo", true)
      ->WriteString("Nation", "x");
  // A registry value that is not a number is passed over in favour of the locale.
  EXPECT_EQ(GetGeoNation(registry), 29) << "odd data is no location";
  registry.Open(platform::win::Hive::CurrentUser, "Control Panel\\International\\Geo", true)
      ->WriteString("Nation", "137");
  EXPECT_EQ(GetGeoNation(registry), 137);
  // A GEO_NATION setting wins once the setup is made again. A setting of 0 counts as none, so the
  // registry's 137 comes back.
  WriteText(env.program.Path() / "SETUP.INI", "[DEFAULT_SETTINGS]\nGEO_NATION=241\n");
  EXPECT_EQ(env.MakeSetup().GeoNation, 241);
  EXPECT_EQ(GetGeoNation(registry), 241) << "the setting wins";
  WriteText(env.program.Path() / "SETUP.INI", "[DEFAULT_SETTINGS]\nGEO_NATION=0\n");
  env.MakeSetup();
  EXPECT_EQ(GetGeoNation(registry), 137);
}

// The desktop's proxy of the running account (GNOME's mode in a private key-file store) and of
// every account of the password file: each value found is logged, and an account without the
// settings makes the result false while the running one is still switched. The only test of this
// program that reaches GSettings, which keeps its store for the whole process.
TEST(PcUtilities, DirectInternetSettingsLogEveryAccountAndFailWhereOneLacksThem) {
  // Without the proxy schema there is no GNOME proxy setting to read, so the test is skipped.
  if (!QFile::exists("/usr/share/glib-2.0/schemas/org.gnome.system.proxy.gschema.xml"))
    GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
  EngineFixture env;
  env.MakeSetup();
  QTemporaryDir dir;
  // A private config folder whose key-file store puts the running account's proxy in manual mode.
  const QString config = dir.path() + "/config";
  QDir().mkpath(config + "/glib-2.0/settings");
  WriteText(std::filesystem::path((config + "/glib-2.0/settings/keyfile").toStdString()),
            "[system/proxy]\nmode='manual'\n");
  QDir().mkpath(dir.path() + "/bob");
  // bob gets a uid other than the running one, so the password file adds a second account.
  const uid_t bob = ::getuid() == 4243 ? 4244 : 4243;
  WriteText(std::filesystem::path((dir.path() + "/passwd").toStdString()),
            "bob:x:" + std::to_string(bob) + ":" + std::to_string(bob) +
                "::" + (dir.path() + "/bob").toStdString() + ":/bin/bash\n");
  // Each variable's old value is kept at 1217 and restored at the end.
  const std::vector<std::pair<const char*, QString>> variables = {
      {"XDG_CONFIG_HOME", config},
      {"GSETTINGS_BACKEND", "keyfile"},
      {"XDG_DATA_DIRS", "/usr/share"},
      {"ROUTELYNX_PASSWD", dir.path() + "/passwd"},
      {"SUDO_UID", ""},  // no desktop user who started the tests: bob and the running account
      {"PKEXEC_UID", ""}};
  std::vector<std::pair<const char*, QByteArray>> saved;
  for (const auto& [name, value] : variables) {
    saved.emplace_back(name, qgetenv(name));
    qputenv(name, value.toUtf8());
  }

  std::vector<platform::desktop::AccountProxies> accounts;
  // The running account comes first in the list and is switched to direct, yet the result is false
  // because bob lacks the settings.
  EXPECT_FALSE(SetDirectInternetSettings(true, &accounts)) << "bob has neither setting";
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_TRUE(accounts[0].Direct());
  EXPECT_EQ(accounts[0].gnome.previous, "manual");
  EXPECT_EQ(accounts[1].account.name, "bob");
  EXPECT_FALSE(accounts[1].Direct());
  const std::string log = ReadText(env.program.Path() / "LOG.TXT");
  EXPECT_NE(log.find("GNOME mode: was \"manual\", now direct; KDE ProxyType: not found (no "
                     "kioslaverc)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Desktop proxy of bob: GNOME mode: not found"), std::string::npos) << log;
  // Without the account list, only the running account is handled; it is already direct, so the
  // call succeeds.
  EXPECT_TRUE(SetDirectInternetSettings(false)) << "the running account alone, already direct";
  EXPECT_NE(
      ReadText(env.program.Path() / "LOG.TXT").find("GNOME mode: was \"none\", already direct"),
      std::string::npos);

  for (const auto& [name, value] : saved) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
}

TEST(TitlePlaceholders, ValuesFromTheWizardStateAndTheStoredNetworkKey) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  s.HpavMode = 2;
  s.IptvConnector = 3;
  s.DiagFileName = "diag.zip";
  // The error word ends with a non-breaking space.
  EXPECT_EQ(TitlePlaceholderValue(s, "ERR_WORD", false), QString("Сообщение") + QChar(0x00A0));
  EXPECT_EQ(TitlePlaceholderValue(s, "HPAV_STATUS", false), "Сеть HomePlug AV выключена");
  EXPECT_EQ(TitlePlaceholderValue(s, "IPTV_STATUS", false), "Режим TVdock включен");
  EXPECT_EQ(TitlePlaceholderValue(s, "DIAG_FILENAME", false), "diag.zip");
  EXPECT_EQ(TitlePlaceholderValue(s, "err_word", false), "") << "keys are case-sensitive";
  EXPECT_EQ(TitlePlaceholderValue(s, "NMK_KEY", false, env.reg),
            QString::fromStdString(s.DefaultNmk))
      << "no key stored yet";
  // Once a key is stored in the registry, NMK_KEY reads it back from there instead of the default.
  RegWritePowerlineNmk("Secret-Net-1", env.reg);
  EXPECT_EQ(TitlePlaceholderValue(s, "NMK_KEY", false, env.reg), "Secret-Net-1");
  EXPECT_EQ(TitlePlaceholderValue(s, "NMK_KEY", true, env.reg), "")
      << "the sub-title knows only DeviceName";
  // With Wi-Fi closed and the powerline network open in mode 0, the message asks for that network
  // to be set up.
  s.WlanStatusOpen = false;
  s.HpavStatusOpen = true;
  s.HpavMode = 0;
  EXPECT_EQ(TitlePlaceholderValue(s, "MES_OPEND_OPTIONS", false),
            "Необходимо настроить сеть HomePlug AV");
}

}  // namespace
