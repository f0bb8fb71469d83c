// The sample scenario as its readable source gives it: where each step leads and what its pages
// say.

#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kDataDir = QString(build_paths::kSourceDir) + "/data/";

struct Transition {
  QString name, kind;
  int target = 0;
};

struct Step {
  QString name, type;
  std::map<QString, QString> files, titles;  // by language
  std::vector<Transition> transitions;
};

std::map<int, Step> ReadScenario() {
  std::map<int, Step> steps;
  QFile file(kDataDir + "steps.xml");
  if (!file.open(QIODevice::ReadOnly)) return steps;
  QXmlStreamReader xml(&file);
  Step* step = nullptr;
  Transition* transition = nullptr;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString element = xml.name().toString();
    const QXmlStreamAttributes a = xml.attributes();
    const QString space = xml.namespaceUri().toString();
    if (element == "languages") break;
    if (element == "step") {
      step = &steps[space.toInt()];
      transition = nullptr;
    } else if (element == "head" && step) {
      step->name = space;
      step->type = a.value("TYPE_STEP").toString();
    } else if (element == "trans" && step) {
      step->transitions.push_back({a.value("NAME_TRANS").toString(),
                                   a.value("TYPE_TRANS").toString(),
                                   a.value("ID_STEP_TRANS").toInt()});
      transition = &step->transitions.back();
    } else if (element == "lang" && step && !transition) {
      step->files[space] = a.value("FILE_NAME").toString().replace('\\', '/');
      step->titles[space] = a.value("NAME_STEP").toString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return steps;
}

QString PageText(const QString& fileName) {
  QFile file(kDataDir + fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// The names that action steps give their outcomes: internal words, not texts for the user.
// Short plain words ("Next", "Skip") are left out: a page may well use them.
std::set<QString> OutcomeNames(const std::map<int, Step>& steps) {
  static const QRegularExpression internal(QStringLiteral("^.[A-Za-z_]*[A-Z_][A-Za-z_]*$"));
  std::set<QString> names;
  for (const auto& [id, step] : steps)
    for (const Transition& t : step.transitions)
      if (t.kind == "NONE" && t.name.size() >= 5 && internal.match(t.name).hasMatch())
        names.insert(t.name);
  return names;
}

TEST(SampleScenario, EveryTransitionLeadsToAStepAndEveryPageFileIsThere) {
  const std::map<int, Step> steps = ReadScenario();
  ASSERT_FALSE(steps.empty());
  for (const auto& [id, step] : steps) {
    for (const Transition& t : step.transitions)
      EXPECT_TRUE(steps.count(t.target)) << id << " " << t.name.toStdString() << " -> " << t.target;
    if (step.type != "html") continue;
    for (const auto& [language, file] : step.files)
      EXPECT_FALSE(PageText(file).isEmpty()) << id << " " << language.toStdString();
  }
}

// A result page says what happened in words: it never shows the outcome that led to it. The
// names of the values a page fills in (<%=KEY%>) are never shown and do not count.
TEST(SampleScenario, NoPageShowsAnOutcomeName) {
  const std::map<int, Step> steps = ReadScenario();
  const std::set<QString> outcomes = OutcomeNames(steps);
  ASSERT_FALSE(outcomes.empty());
  static const QRegularExpression valueKey(QStringLiteral("<%=[A-Za-z0-9_]+%>"));
  for (const auto& [id, step] : steps) {
    if (step.type != "html") continue;
    for (const auto& [language, file] : step.files) {
      const QString text = PageText(file).remove(valueKey);
      for (const QString& outcome : outcomes)
        EXPECT_FALSE(text.contains(outcome))
            << file.toStdString() << " shows " << outcome.toStdString();
    }
  }
}

// "Добро пожаловать в Интернет!" claims a working connection. No chain of the sample scenario
// leads there: a set-up that was not made (a model whose connection type or Wi-Fi the sample
// does not set up) ends on a page that says so.
TEST(SampleScenario, NoTransitionLeadsToTheWelcomeToTheInternetPage) {
  const std::map<int, Step> steps = ReadScenario();
  for (const auto& [id, step] : steps)
    for (const Transition& t : step.transitions) {
      const auto target = steps.find(t.target);
      if (target == steps.end()) continue;
      for (const auto& [language, title] : target->second.titles)
        EXPECT_NE(title, "[MES_OPEND_OPTIONS]")
            << step.name.toStdString() << " " << t.name.toStdString() << " -> "
            << target->second.name.toStdString();
    }
}

// A tunnel connection (PPTP, L2TP) left without its server asks for it before anything reaches
// the router: the page of each tunnel kind leads to the question, whose "yes" shows the server
// page and whose "no" goes on where that page goes on.
TEST(SampleScenario, EveryTunnelPageAsksForAMissingServerFirst) {
  const std::map<int, Step> steps = ReadScenario();
  const auto target = [&](const Step& step, const QString& name) {
    for (const Transition& t : step.transitions)
      if (t.name == name) return t.target;
    return 0;
  };
  int tunnelPages = 0;
  for (const auto& [id, step] : steps) {
    if (step.type != "hql_s_wan_pptp" && step.type != "hql_s_wan_l2tp") continue;
    ++tunnelPages;
    SCOPED_TRACE(step.name.toStdString());
    const auto question = steps.find(target(step, "NEXT"));
    ASSERT_NE(question, steps.end());
    EXPECT_EQ(question->second.type, "sa_is_need_vpn_ethernet");
    const auto page = steps.find(target(question->second, "yes"));
    ASSERT_NE(page, steps.end());
    EXPECT_EQ(page->second.type, "sa_vpn_ethernet");
    const int onward = target(question->second, "no");
    EXPECT_NE(onward, 0);
    EXPECT_EQ(target(page->second, "NEXT"), onward);
  }
  EXPECT_GT(tunnelPages, 0);
}

// The outcomes that the steps choosing a device's chain can name: the branch of the device's line
// (the wizard's own branches for an HQL router, a powerline bridge and the second powerline
// generation fall back where the scenario lacks them), and the kind of the loaded tariff.
const std::map<QString, std::vector<QString>> kOutcomesByType = {
    {"algoritm_check_device_type",
     {"ETHERNET_WLAN", "ETHERNET_WLAN_HPAV", "ETHERNET_SIP", "ETHERNET_SIP_R-5301V-Q1",
      "ADSL_WLAN_VOIP", "ADSL_VOIP", "ETHERNET_SIP_4PORTS", "VRX9108", "ADSL_WLAN_PW", "ADSL_WLAN",
      "ADSL", "VOIP", "WAN_WLAN"}},
    {"algoritm_load_channels",
     {"WIFI_MANUAL", "ManualWAN", "ManualChannelList", "Manual regim", "Provider",
      "AlgorithmIsNeedPVC", "StaticRoute", "WIFI_AUTO", "NotChannels"}},
};

// The branches that end on the page saying the wizard does not set that connection up: no chain
// of the wizard fits them (Ordana/steps/README.md gives the same list).
struct NotBuiltBranch {
  const char* step;
  const char* outcome;
  const char* why;
};
constexpr std::array kNotBuiltBranches = {
    NotBuiltBranch{"EthernetChain", "VOIP", "a SIP adapter sets up no Internet connection"},
    NotBuiltBranch{"HqlInet_Branch", "VOIP", "a SIP adapter sets up no Internet connection"},
    NotBuiltBranch{"ManualWan_Family", "VOIP", "a SIP adapter sets up no Internet connection"},
    NotBuiltBranch{"Load_Channels", "NotChannels",
                   "a tariff of no known kind, or without channels"},
    NotBuiltBranch{"WifiUplink_LoadTariff", "NotChannels",
                   "a tariff of no known kind, or without channels"},
    NotBuiltBranch{"R720_LoadTariff", "NotChannels",
                   "a tariff of no known kind, or without channels"},
    NotBuiltBranch{"R720_LoadTariff", "AlgorithmIsNeedPVC", "the R-720W has no ADSL line"},
    NotBuiltBranch{"R720_LoadTariff", "ManualChannelList", "the R-720W has no ADSL line"},
    NotBuiltBranch{"R720_LoadTariff", "WIFI_AUTO", "the R-720W takes no Internet over Wi-Fi"},
    NotBuiltBranch{"R720_LoadTariff", "WIFI_MANUAL", "the R-720W takes no Internet over Wi-Fi"},
    NotBuiltBranch{"GwInet_LoadTariff", "NotChannels",
                   "a tariff of no known kind, or without channels"},
    NotBuiltBranch{"GwInet_LoadTariff", "WIFI_AUTO", "a VoIP gateway takes no Internet over Wi-Fi"},
    NotBuiltBranch{"GwInet_LoadTariff", "WIFI_MANUAL",
                   "a VoIP gateway takes no Internet over Wi-Fi"},
};

// Outcomes a step cannot name where it stands: the Wi-Fi uplink's tariff step runs in the uplink's
// mode, in which only Wi-Fi tariffs are offered and a set-up by hand names WIFI_MANUAL.
const std::set<std::pair<QString, QString>> kCannotName = {
    {"WifiUplink_LoadTariff", "ManualWAN"},    {"WifiUplink_LoadTariff", "ManualChannelList"},
    {"WifiUplink_LoadTariff", "Manual regim"}, {"WifiUplink_LoadTariff", "AlgorithmIsNeedPVC"},
    {"WifiUplink_LoadTariff", "StaticRoute"},
};

bool SaysNotBuilt(const Step& step) {
  const auto title = step.titles.find("RUSSIAN");
  return title != step.titles.end() &&
         title->second == QString::fromUtf8("Этот тип подключения мастер пока не настраивает");
}

// Every outcome of the steps that pick a device's chain leads to that chain: a branch ends on the
// not-set-up page only where it is listed, and every listed branch still does.
TEST(SampleScenario, EveryDeviceAndTariffBranchLeadsToItsChain) {
  const std::map<int, Step> steps = ReadScenario();
  std::set<std::pair<QString, QString>> listed, seen;
  for (const NotBuiltBranch& branch : kNotBuiltBranches)
    listed.insert({branch.step, branch.outcome});
  int deciders = 0;
  for (const auto& [id, step] : steps) {
    const auto outcomes = kOutcomesByType.find(step.type);
    if (outcomes == kOutcomesByType.end()) continue;
    ++deciders;
    for (const QString& outcome : outcomes->second) {
      if (kCannotName.count({step.name, outcome})) continue;
      SCOPED_TRACE(step.name.toStdString() + " " + outcome.toStdString());
      const auto transition = std::find_if(step.transitions.begin(), step.transitions.end(),
                                           [&](const Transition& t) { return t.name == outcome; });
      ASSERT_NE(transition, step.transitions.end()) << "the outcome leads nowhere";
      const auto target = steps.find(transition->target);
      ASSERT_NE(target, steps.end());
      const bool notBuilt = SaysNotBuilt(target->second);
      if (notBuilt) seen.insert({step.name, outcome});
      EXPECT_EQ(notBuilt, listed.count({step.name, outcome}) == 1)
          << (notBuilt ? "ends on the not-set-up page" : "is listed but leads to ")
          << (notBuilt ? "" : target->second.name.toStdString());
    }
  }
  EXPECT_GE(deciders, 10);
  for (const auto& [step, outcome] : listed)
    EXPECT_TRUE(seen.count({step, outcome})) << step.toStdString() << " " << outcome.toStdString()
                                             << " is listed but not in the scenario";
}

// The pages after a SIP account page that send the user back to mend it (the question before the
// adapter's reset, the operator's refusal of the name, the number or the password) lead back
// through the operator's branch to that operator's account page, with what was typed, never to
// the operator page.
TEST(SampleScenario, BackAfterASipAccountLeadsToThatAccount) {
  const std::map<int, Step> steps = ReadScenario();
  for (const char* name : {"SipResetQuestion", "SipWrongLogin", "SipWrongPassword",
                           "GatewaySipLoginRefused", "GatewaySipNumberRefused"}) {
    SCOPED_TRACE(name);
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [&](const auto& entry) { return entry.second.name == name; });
    ASSERT_NE(step, steps.end());
    const std::vector<Transition>& transitions = step->second.transitions;
    const auto back = std::find_if(transitions.begin(), transitions.end(),
                                   [](const Transition& t) { return t.name == "BACK"; });
    ASSERT_NE(back, transitions.end()) << "the page has BACK";
    const auto target = steps.find(back->target);
    ASSERT_NE(target, steps.end());
    EXPECT_EQ(target->second.type.toStdString(), "sa_check_sip_provider")
        << "BACK leads to " << target->second.name.toStdString();
  }
}

// The set-ups that try every value on its console line before they touch the device, and end
// with ValuesRefused when one does not fit.
const std::set<QString> kRefusingSetUps = {"algoritm_device_setup",
                                           "algoritm_static_route_setup",
                                           "hql_sa_wan_clone",
                                           "hql_sa_internet_setup",
                                           "9108_sa_internet_setup",
                                           "vog_sa_wan_clone",
                                           "vog_sa_internet_setup",
                                           "720_sa_wan_clone",
                                           "720_sa_internet_setup",
                                           "algoritm_before_internet_setup_720",
                                           "step_wan_wlan_setup",
                                           "algoritm_wan_wlan_ap_setup",
                                           "algoritm_wan_wlan_gate_setup",
                                           "algoritm_wlan_setup",
                                           "720_sa_wlan_setup",
                                           "sip_setup_a",
                                           "vog_sip_sa_setup"};

// A set-up that refused a value before it touched the device wrote nothing: every step of those
// set-ups leads its ValuesRefused to a page of its own that says so and leads back, never to one
// that says the device does not answer or asks to check the cable.
TEST(SampleScenario, EverySetUpThatRefusesAValueEndsOnThePageThatSaysSo) {
  const std::map<int, Step> steps = ReadScenario();
  static const QRegularExpression notWritten(QString::fromUtf8("не записа|ни одной команды"));
  static const QRegularExpression blames(QString::fromUtf8("не отвеча|перестал|проверьте кабель"));
  std::set<QString> seen;
  for (const auto& [id, step] : steps) {
    if (!kRefusingSetUps.count(step.type)) continue;
    SCOPED_TRACE(step.name.toStdString());
    seen.insert(step.type);
    const auto refused =
        std::find_if(step.transitions.begin(), step.transitions.end(),
                     [](const Transition& t) { return t.name == "ValuesRefused"; });
    ASSERT_NE(refused, step.transitions.end()) << "no page for a refused value";
    const auto page = steps.find(refused->target);
    ASSERT_NE(page, steps.end());
    EXPECT_EQ(page->second.type, "html");
    const QString text = PageText(page->second.files.at("RUSSIAN"));
    EXPECT_TRUE(text.contains(notWritten)) << page->second.name.toStdString();
    EXPECT_FALSE(text.contains(blames)) << page->second.name.toStdString();
    EXPECT_TRUE(std::any_of(page->second.transitions.begin(), page->second.transitions.end(),
                            [](const Transition& t) { return t.name == "BACK"; }))
        << page->second.name.toStdString() << " leads back to the values";
  }
  EXPECT_EQ(seen, kRefusingSetUps) << "each set-up stands in the scenario";
}

}  // namespace
