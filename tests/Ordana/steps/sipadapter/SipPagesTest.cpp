// The SIP operator and account pages and the branch between them, through the factory on an
// offscreen page host over a providersip.xml of the test's own: what each page leaves in the
// wizard state, the one NEXT rule of the account pages, the operator list and the remembered
// account, and a providersip.xml that cannot be read whole.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/steps/gateway/GatewaySip.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Ordana/steps/shared/SipTemplate.h"
#include "Ordana/steps/sipadapter/SipAdapterScript.h"
#include "Ordana/steps/sipadapter/TS_SIP_USER_LOGIN_2.h"
#include "Ordana/steps/sipadapter/TStepPhoneUserPassSIP.h"
#include "Ordana/steps/sipadapter/TStepProviderSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tools/xmlcodec/XmlCodecTree.h"

namespace {

using namespace sipaccount;

// One operator line of the fixture; id, parent and number as the file writes them.
struct Entry {
  int id, parent;
  std::string name;
  std::string domain = "";
  bool betamax = false;
  std::string web = "", email = "", regData = "";
};

std::string Line(const Entry& e) {
  const std::string id = std::to_string(e.id);
  return "<p ID_SIP=\"" + id + "\" ID_SIP_PARENT=\"" + std::to_string(e.parent) +
         "\" NAME_PROVIDER=\"" + e.name + "\" SERVER=\"sip" + id +
         ".example.invalid\" PORT=\"5060\" SERVER_PROXY=\"\" PORT_PROXY=\"5060\" SERVER_STUN=\"\" "
         "PORT_STUN=\"3478\" DEFAULT_DOMAIN=\"" +
         e.domain + "\" SIP_WWW=\"" + e.web + "\" SIP_EMAIL=\"" + e.email +
         "\" SIP_PHONE_1=\"+7 000 000-00-0" + id + "\" SIP_PHONE_2=\"\" SIP_LOGO=\"\" NUM_PP=\"" +
         std::to_string(100 + e.id) + "\" GET_REG_DATA_REF=\"" + e.regData + "\" BETAMAX=\"" +
         (e.betamax ? "True" : "False") + "\" DIAL_RULES_P8=\"\" DIAL_RULES_P=\"\"/>";
}

int Number(int id) { return 100 + id; }

// The operators with rules of their own, a plain one with contacts, and a tariff under it.
const std::vector<Entry> kOperators = {
    {1, -1, "Example SIP", "", false, "http://sip.example.invalid", "help@example.invalid",
     "https://sip.example.invalid/register"},
    {2, 1, "Example SIP Business"},
    {3, -1, "Sipnet"},
    {4, -1, "Free Call"},
    {5, -1, "SIPmobile", "sipmobile.example.invalid"},
    {6, -1, "QIP", "qip.example.invalid"},
    {7, -1, "Гравител", ".gravitel.example.invalid"},
    {8, -1, "Манго Телеком"},
    {9, -1, "Евросеть"},
    {10, -1, "Betamax SIP", "", true},
};

struct SipRig : StepRig {
  TDev device;
  std::unique_ptr<TXMLProviderSIP> operators;

  explicit SipRig(const std::vector<Entry>& entries = kOperators, const std::string& tail = "") {
    std::string text = "<sips>";
    for (const Entry& e : entries) text += Line(e);
    WriteOperators(text + tail + "</sips>");
    device.Model = "R-5300 TMV";
    Setup().CurrentDevice = &device;
    Services().languageText = [](const QString& key) { return "<" + key + ">"; };
    Factory();  // wires the device layer, which the account file reads the operators from
    Services().familyStores.Keep(SipAdapterStores::kFamily, CreateSipAdapterStores(Services()));
    Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(Services()));
    Services().openUrl = [this](const QString& url) {
      opened.push_back(url);
      return true;
    };
  }
  ~SipRig() { Setup().CurrentDevice = nullptr; }

  void WriteOperators(const std::string& readable) {
    const std::string file = ProgramDir().toStdString() + "providersip.xml";
    std::ofstream(file + ".readable") << readable;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, file + ".readable", file);
    std::filesystem::remove(file + ".readable");
    operators = std::make_unique<TXMLProviderSIP>(ProgramDir().toStdString());
    Devices().sipProviders = operators.get();
  }
  void Choose(int id) { Setup().SipProviderIndex = Number(id); }
  template <class Page>
  Page& Open(const std::string& type) {
    const StepRun run = Run(type, {"NEXT", "PRIOR"});
    auto* page = dynamic_cast<Page*>(run.step);
    if (!page) throw std::runtime_error(type + " was not built: " + run.error);
    return *page;
  }
  // The account page of operator id with the password "pw" typed twice.
  template <class Page>
  Page& OpenAccount(int id, const std::string& type) {
    operators->Load();
    Choose(id);
    Page& page = Open<Page>(type);
    page.Password->Edit->setText("pw");
    page.Password->Confirmation->setText("pw");
    return page;
  }
  QString Note() {
    const NotePanels& n = Pages().Notes();
    return n.NotePanel && !n.NotePanel->isHidden() ? n.NoteLabel->text() : QString();
  }
  QString WideNote() {
    const NotePanels& n = Pages().Notes();
    return n.WideNotePanel && !n.WideNotePanel->isHidden() ? n.WideNoteLabel->text() : QString();
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static void Leave(TStepPage& page, const char* button = "NEXT") {
    QPushButton pressed;
    pressed.setObjectName(button);
    bool proceed = true;
    page.Apply(&pressed, proceed);
    EXPECT_TRUE(proceed);
  }

  std::vector<QString> opened;
};

TProviderSIP Op(const std::string& name, const std::string& domain = "", bool betamax = false) {
  TProviderSIP p;
  p.NAME_PROVIDER = name;
  p.DEFAULT_DOMAIN = domain;
  p.BETAMAX = betamax;
  return p;
}

// ---- What the account pages leave

struct NormalizeCase {
  const char* name;
  AccountPageKind page;
  TProviderSIP op;
  SipAccount typed, left;
};

void PrintTo(const NormalizeCase& c, std::ostream* out) { *out << c.name; }

class Normalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalize, LeavesTheAccountTheOperatorTakes) {
  const NormalizeCase& c = GetParam();
  EXPECT_EQ(NormalizeSipAccount(c.page, c.op, c.typed), c.left);
}

constexpr auto kNumberPage = AccountPageKind::PhoneUserPass;
constexpr auto kLoginPage = AccountPageKind::OperatorLogin;

INSTANTIATE_TEST_SUITE_P(
    Operators, Normalize,
    ::testing::Values(
        // Blanks and dashes leave all three; a letter in the number stays (only warned about).
        NormalizeCase{"SipnetAnyCase",
                      kNumberPage,
                      Op("SipNet"),
                      {"12-3 4a", "a b-c", "p -w", "d"},
                      {"1234a", "abc", "pw", "d"}},
        NormalizeCase{"OtherOnTheNumberPageAsTyped",
                      kNumberPage,
                      Op("Example SIP"),
                      {"12-3 4", "a b-c", "p -w", "d"},
                      {"12-3 4", "a b-c", "p -w", "d"}},
        NormalizeCase{"SipnetRulesOnlyOnTheNumberPage",
                      kLoginPage,
                      Op("SIPNET"),
                      {"1 2", "a b", "p w", ""},
                      {"1 2", "a b", "p w", ""}},
        // The login is shown without the operator's domain, which comes back here.
        NormalizeCase{"QipDomainAppended",
                      kLoginPage,
                      Op("QIP", "qip.example.invalid"),
                      {"us er", "us er", "p w-1", ""},
                      {"user", "user@qip.example.invalid", "pw-1", ""}},
        NormalizeCase{"QipIsExact",
                      kLoginPage,
                      Op("Qip", "qip.example.invalid"),
                      {"us er", "us er", "p w", ""},
                      {"us er", "us er", "p w", ""}},
        // The number keeps the login's dashes, the login and password lose them.
        NormalizeCase{"FreeCall",
                      kLoginPage,
                      Op("free call"),
                      {"", "12-34 5", "p- w", ""},
                      {"12-345", "12345", "pw", ""}},
        NormalizeCase{"SipmobileGetsTheDefaultDomain",
                      kLoginPage,
                      Op("SipMobile", "sipmobile.example.invalid"),
                      {"", "bob", "pw", ""},
                      {"bob", "bob@sipmobile.example.invalid", "pw", ""}},
        NormalizeCase{"SipmobileWithADomainStaysAsTyped",
                      kLoginPage,
                      Op("SIPMOBILE", "sipmobile.example.invalid"),
                      {"", "bob@x.y", "pw", ""},
                      {"bob", "bob@x.y", "pw", ""}},
        NormalizeCase{"SipmobileWithoutADomainInTheData",
                      kLoginPage,
                      Op("SIPMOBILE"),
                      {"", "bob", "pw", ""},
                      {"bob", "bob", "pw", ""}},
        NormalizeCase{"GravitelDomain",
                      kLoginPage,
                      Op("Гравител", ".gravitel.example.invalid"),
                      {"1", "1", "pw", "my dom"},
                      {"1", "1", "pw", "mydom.gravitel.example.invalid"}},
        NormalizeCase{"MangoAsTyped",
                      kLoginPage,
                      Op("Манго Телеком"),
                      {"u@d", "u@d", "p w", "x"},
                      {"u@d", "u@d", "p w", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SipAccountRules, TheLoginOfTheOperatorThatNeedsAnAtSign) {
  for (const auto& [login, ok] :
       std::initializer_list<std::pair<const char*, bool>>{{"user@domain", true},
                                                           {"u@d", true},
                                                           {"user@", false},
                                                           {"@domain", false},
                                                           {"@", false},
                                                           {"user", false},
                                                           {"", false},
                                                           {"a@b@", false},
                                                           {"a@b@c", false}})
    EXPECT_EQ(MangoLoginAcceptable(login), ok) << login;
  EXPECT_EQ(QipLoginShown("user@qip.example.invalid", "qip.example.invalid"), "user");
  EXPECT_EQ(QipLoginShown("user", "qip.example.invalid"), "user");
  EXPECT_EQ(GravitelDomainShown("my.gravitel.example.invalid", ".gravitel.example.invalid"), "my");
}

// ---- The branch

TEST(SipBranch, ByTheOperatorsPlatformAndName) {
  for (const auto& [op, outcome] : std::initializer_list<std::pair<TProviderSIP, const char*>>{
           {Op("Евросеть", "", true), "Betamax"},  // the platform before the name
           {Op("Евросеть"), "Euroset"},
           {Op("евросеть"), "Other"},  // the retail chain's name is compared exactly
           {Op("sipmobile"), "SIPmobile"},
           {Op("SIPMOBILE"), "SIPmobile"},
           {Op("Example SIP"), "Other"}})
    EXPECT_EQ(SipProviderBranch(op), outcome) << op.NAME_PROVIDER;
}

TEST(SipBranch, RunsOnTheChosenOperator) {
  for (const auto& [id, outcome] : std::initializer_list<std::pair<int, const char*>>{
           {10, "Betamax"}, {9, "Euroset"}, {5, "SIPmobile"}, {1, "Other"}}) {
    SipRig rig;
    rig.operators->Load();
    rig.Choose(id);
    EXPECT_EQ(
        rig.Run("sa_check_sip_provider", {"Betamax", "Euroset", "SIPmobile", "Other"}).outcome,
        std::optional<std::string>(outcome))
        << id;
  }
}

// ---- The operator page

std::vector<QString> Items(const QComboBox& combo) {
  std::vector<QString> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i));
  return items;
}

TEST(SipOperatorPage, ListsOnlyTheOperatorsOfTheirOwn) {
  SipRig rig;
  auto& page = rig.Open<TStepProviderSIP>("sip_provider");
  EXPECT_EQ(Items(*page.cbProvider),
            (std::vector<QString>{"Example SIP", "Sipnet", "Free Call", "SIPmobile", "QIP",
                                  "Гравител", "Манго Телеком", "Евросеть", "Betamax SIP"}));
  EXPECT_EQ(page.cbProvider->currentIndex(), -1);
  EXPECT_EQ(page.cbProvider->placeholderText(), "(выберите оператора из списка)");
  EXPECT_FALSE(rig.View().nextEnabled) << "no operator chosen";
  EXPECT_TRUE(page.edWeb->isHidden());
  EXPECT_TRUE(page.laRegData->isHidden());

  page.cbProvider->setCurrentIndex(0);
  EXPECT_TRUE(rig.View().nextEnabled);
  EXPECT_EQ(rig.Setup().SipProviderIndex, Number(1));
  EXPECT_EQ(page.edWeb->text(), "http://sip.example.invalid");
  EXPECT_FALSE(page.laRegData->isHidden());
  EXPECT_FALSE(rig.Note().isEmpty()) << "the link's note";

  QTest::mouseClick(page.edWeb, Qt::LeftButton);
  QTest::mouseClick(page.edEmail, Qt::LeftButton);
  QTest::mouseClick(page.laRegData, Qt::LeftButton);
  EXPECT_EQ(rig.opened,
            (std::vector<QString>{"http://sip.example.invalid", "mailto:help@example.invalid",
                                  "https://sip.example.invalid/register"}));

  page.cbProvider->setCurrentIndex(1);
  EXPECT_TRUE(page.edWeb->isHidden()) << "Sipnet has no site in the fixture";
  EXPECT_TRUE(page.laRegData->isHidden());
  EXPECT_EQ(rig.Note(), "");
  SipRig::Leave(page);
  EXPECT_TRUE(rig.Logged("ProviderSIP: Sipnet"));
}

TEST(SipOperatorPage, TheRetailChainOnlyForItsAdapter) {
  SipRig rig;
  rig.device.Model = "R-5300";
  auto& page = rig.Open<TStepProviderSIP>("sip_provider");
  EXPECT_EQ(page.cbProvider->findText("Евросеть"), -1);
  EXPECT_NE(page.cbProvider->findText("Example SIP"), -1);
}

// SIP.xml of an earlier run, written by the account file itself.
void RememberAccount(SipRig& rig, int id) {
  rig.operators->Load();
  TSetup& state = rig.Setup();
  state.SipProviderIndex = Number(id);
  state.SipPhone = "+7 495 000-00-00";
  state.SipLogin = "alice";
  state.SipPassword = "secret";
  rig.Services().familyStores.Of<SipAdapterStores>().XmlSip.Save(false);
  state.SipProviderIndex = -1;
  state.SipPhone = state.SipLogin = state.SipPassword = "";
}

TEST(SipOperatorPage, AnotherOperatorEmptiesTheRememberedAccountTheStoredOneKeepsIt) {
  SipRig rig;
  RememberAccount(rig, 3);
  auto& page = rig.Open<TStepProviderSIP>("sip_provider");
  EXPECT_EQ(page.cbProvider->currentText(), "Sipnet") << "the remembered operator";
  EXPECT_TRUE(rig.View().nextEnabled);
  EXPECT_EQ(rig.Setup().SipLogin, "alice");
  EXPECT_EQ(rig.Setup().SipPassword, "secret");

  // Back to the page later in the run: the same choice keeps the account.
  auto& again = rig.Open<TStepProviderSIP>("sip_provider");
  again.cbProvider->setCurrentIndex(again.cbProvider->findText("Sipnet"));
  EXPECT_EQ(rig.Setup().SipLogin, "alice");

  again.cbProvider->setCurrentIndex(again.cbProvider->findText("QIP"));
  EXPECT_EQ(rig.Setup().SipProviderIndex, Number(6));
  EXPECT_EQ(rig.Setup().SipPhone, "");
  EXPECT_EQ(rig.Setup().SipLogin, "");
  EXPECT_EQ(rig.Setup().SipPassword, "");
}

// A tariff is not listed: its operator stands for it and the account stays.
TEST(SipOperatorPage, ARememberedTariffShowsItsOperatorAndKeepsTheAccount) {
  SipRig rig;
  RememberAccount(rig, 2);
  auto& page = rig.Open<TStepProviderSIP>("sip_provider");
  EXPECT_EQ(page.cbProvider->currentText(), "Example SIP");
  EXPECT_EQ(rig.Setup().SipProviderIndex, Number(1));
  EXPECT_EQ(rig.Setup().SipProviderSubIndex, 0);
  EXPECT_EQ(rig.Setup().SipLogin, "alice");
  EXPECT_EQ(rig.Setup().SipPassword, "secret");
}

// A bad number ends the list there: the operators before it are offered and the note and the
// log name the file.
TEST(SipOperatorPage, AProviderFileThatCannotBeReadIsNamed) {
  SipRig rig({{1, -1, "Example SIP"}},
             "<p ID_SIP=\"x\" ID_SIP_PARENT=\"-1\" NAME_PROVIDER=\"Broken\" PORT=\"5060\" "
             "PORT_PROXY=\"5060\" PORT_STUN=\"3478\" NUM_PP=\"7\" BETAMAX=\"False\"/>");
  auto& page = rig.Open<TStepProviderSIP>("sip_provider");
  EXPECT_EQ(Items(*page.cbProvider), (std::vector<QString>{"Example SIP"}));
  EXPECT_TRUE(rig.Note().contains("providersip.xml")) << rig.Note().toStdString();
  EXPECT_TRUE(rig.Logged("providersip.xml"));
  page.cbProvider->setCurrentIndex(0);
  EXPECT_TRUE(rig.Note().contains("providersip.xml")) << "still named after a choice";
  EXPECT_TRUE(rig.View().nextEnabled);
}

// ---- The account pages

TEST(SipAccountPages, ThePasswordIsAskedTwiceAtFirst) {
  for (const char* type : {"sip_phone_user_pass", "step_sip_user_login_2"}) {
    SCOPED_TRACE(type);
    SipRig rig;
    rig.operators->Load();
    rig.Choose(1);
    rig.Setup().NailedUp = true;
    rig.Setup().SipPhone = "74950001122";  // a number the operator's rule takes
    auto& page = rig.Open<SipAccountPage>(type);
    EXPECT_FALSE(rig.Setup().NailedUp);
    PasswordPair& pair = *page.Password;
    EXPECT_TRUE(page.cbTwice->isChecked());
    EXPECT_FALSE(pair.Confirmation->isHidden());
    EXPECT_EQ(pair.Edit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(rig.View().nextEnabled) << "both empty";
    pair.Edit->setText("pw");
    EXPECT_FALSE(rig.View().nextEnabled);
    EXPECT_EQ(pair.MatchLabel->text(), "Пароли не совпадают!");
    pair.Confirmation->setText("pw");
    EXPECT_TRUE(rig.View().nextEnabled);
    EXPECT_EQ(pair.MatchLabel->text(), QString::fromUtf8("Пароли совпадают"));
    EXPECT_EQ(rig.Setup().SipPassword, "pw");
    pair.Confirmation->setText("pw2");
    page.cbTwice->click();
    EXPECT_TRUE(rig.View().nextEnabled) << "asked once: the password alone";
    EXPECT_EQ(pair.Edit->echoMode(), QLineEdit::Normal);
  }
}

TEST(SipAccountPages, AStoredPasswordFillsBothEdits) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(1);
  rig.Setup().SipPassword = "kept";
  rig.Setup().SipPhone = "74950001122";
  auto& page = rig.Open<TStepPhoneUserPassSIP>("sip_phone_user_pass");
  EXPECT_EQ(page.Password->Confirmation->text(), "kept");
  EXPECT_TRUE(rig.View().nextEnabled) << "the factory ran the page's check";
}

// The login rule and the password rule are one: a password typed after a bad login does not
// enable NEXT, nor a good login over a bad password.
TEST(SipAccountPages, NextNeedsTheLoginAndThePasswordOfTheOperatorThatNeedsAnAtSign) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(8);
  auto& page = rig.Open<TS_SIP_USER_LOGIN_2>("step_sip_user_login_2");
  page.edLogin->setText("user@");
  EXPECT_FALSE(rig.View().nextEnabled);
  page.Password->Edit->setText("pw");
  page.Password->Confirmation->setText("pw");
  EXPECT_FALSE(rig.View().nextEnabled) << "the password does not override the login";
  page.UpdateNextButton();
  EXPECT_FALSE(rig.View().nextEnabled);
  page.edLogin->setText("user@mango.example.invalid");
  EXPECT_TRUE(rig.View().nextEnabled);
  page.Password->Confirmation->setText("p");
  EXPECT_FALSE(rig.View().nextEnabled);
  EXPECT_EQ(rig.Setup().SipPhone, "user@mango.example.invalid") << "the login is the number";
}

// SIPNET's number is held to the digits as its set-up sends it, without its blanks and dashes:
// a letter is refused with the operator's own note, NEXT waiting.
TEST(SipAccountPages, SipnetRefusesANumberWithALetter) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(3);
  auto& page = rig.Open<TStepPhoneUserPassSIP>("sip_phone_user_pass");
  EXPECT_EQ(page.laPhone->text(), "SIP-номер (SIP ID)");
  page.edPhone->setText("12-3 4a");
  EXPECT_EQ(rig.WideNote(), "В поле SIP ID вводить только цифры");
  page.edLogin->setText("al ice");
  page.Password->Edit->setText("p-w");
  page.Password->Confirmation->setText("p-w");
  EXPECT_FALSE(rig.View().nextEnabled) << "the number is refused";
  page.edPhone->setText("12-3 4");
  EXPECT_EQ(rig.WideNote(), "");
  EXPECT_TRUE(rig.View().nextEnabled);
  SipRig::Leave(page);
  EXPECT_EQ(rig.Setup().SipPhone, "1234");
  EXPECT_EQ(rig.Setup().SipLogin, "alice");
  EXPECT_EQ(rig.Setup().SipPassword, "pw");
}

// The number page holds the number to the operator's number rule, the one its set-up checks
// before any line: digits only, not empty. What it refuses stays as typed, with a red note.
TEST(SipAccountPages, TheNumberIsHeldToTheOperatorsRule) {
  SipRig rig;
  auto& page = rig.OpenAccount<TStepPhoneUserPassSIP>(1, "sip_phone_user_pass");
  const QString note =
      QString::fromUtf8("SIP-номер: только цифры 0–9, без пробелов, дефисов и других знаков");
  struct Case {
    const char* typed;
    bool next;
    bool noted;
  };
  for (const Case& c : std::vector<Case>{{"74950001122", true, false},
                                         {"12ab", false, true},
                                         {"7 495 000-11-22", false, true},
                                         {"+74950001122", false, true},
                                         {"", false, false}}) {
    SCOPED_TRACE(c.typed);
    page.edPhone->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(page.edPhone->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(rig.View().nextEnabled, c.next);
    EXPECT_EQ(rig.WideNote(), c.noted ? note : QString());
    EXPECT_EQ(sipaccount::SipNumberProblem(page.Operator(), c.typed).empty(), c.next)
        << "the set-up's rule";
  }
}

// The operator whose login names its SIP server: the login page holds NEXT back for exactly the
// logins whose server the adapter's set-up would refuse (nothing written, ConnectError), by the
// set-up's own rule: the text after the first "@" is a host name. A login without a user before
// the "@" is the page's own refusal.
TEST(SipAccountPages, TheLoginThatNamesTheServerIsHeldToTheSetupsRule) {
  SipRig rig;
  auto& page = rig.OpenAccount<TS_SIP_USER_LOGIN_2>(8, "step_sip_user_login_2");
  const sipscript::Lookup lookup = [](const std::string& section, const std::string& key) {
    return std::optional<std::string>(section + " " + key + " <SIP_SERVER>");
  };
  for (const auto& [login, taken] : std::initializer_list<std::pair<const char*, bool>>{
           {"user@mango.example.invalid", true},
           {"u@d", true},
           {"user@10.0.0.1", true},
           {"user@-x.example", true},
           {"user@", false},
           {"user@mango_1.example.invalid", false},
           {"user@mango.example.invalid ", false},
           {"user@mango.example.invalid:5060", false},
           {"a@b@c", false},
           {"a@b@", false},
           {"user@манго.рф", false},
       }) {
    SCOPED_TRACE(login);
    page.edLogin->setText(QString::fromUtf8(login));
    EXPECT_EQ(rig.View().nextEnabled, taken);
    EXPECT_EQ(MangoLoginAcceptable(login), taken);
    SipRig::Leave(page);
    const TSetup& state = rig.Setup();
    const SipTemplate values(SipTemplate::AccountValues(page.Operator(), state.SipLogin,
                                                        state.SipPhone, state.SipPassword,
                                                        state.SipDefaultDomain));
    bool refused = false;
    try {
      (void)sipscript::BuildPlan(page.Operator(), values, "admin", lookup,
                                 [](const std::string&) {});
    } catch (const CommandValueError&) {
      refused = true;
    }
    EXPECT_EQ(refused, !taken) << "the adapter's set-up";
  }
}

// The account pages and the SIP set-ups of the adapter and the gateway judge the typed values by
// one rule: the number as the operator's rule takes it, and no control character in any value (it
// would end the account line; both set-ups then end with nothing written). The page holds NEXT
// back for exactly those and names the field in its wide note; blanks and signs go as typed.
TEST(SipAccountPages, AValueTheSetupsRefuseHoldsNextBackNamingItsField) {
  const struct {
    const char* phone;
    const char* login;
    const char* password;
    const char* refusedField;  // "": taken
  } cases[] = {
      {"74950001122", "alice", "pw", ""},
      {"74950001122", "al ice", "p w!<1>", ""},
      {"74950001122", "alice\tx", "pw", "login"},
      {"74950001122", "alice", "pw\r\nconfig save", "password"},
      {"74950001122", "alice", "pw\x7f", "password"},
      {"7495\n0001122", "alice", "pw", "number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phone) + " / " + c.login + " / " + c.password);
    SipRig rig;
    auto& page = rig.OpenAccount<TStepPhoneUserPassSIP>(1, "sip_phone_user_pass");
    page.edPhone->setText(QString::fromUtf8(c.phone));
    page.edLogin->setText(QString::fromUtf8(c.login));
    page.Password->Edit->setText(QString::fromUtf8(c.password));
    page.Password->Confirmation->setText(QString::fromUtf8(c.password));
    const bool taken = *c.refusedField == 0;
    EXPECT_EQ(rig.View().nextEnabled, taken);
    const std::string field = c.refusedField;
    const QLabel* caption = field == "login"      ? page.laLogin
                            : field == "password" ? page.laPassword
                                                  : page.laPhone;
    if (taken)
      EXPECT_EQ(rig.WideNote(), QString());
    else
      EXPECT_TRUE(rig.WideNote().contains(caption->text()) &&
                  rig.WideNote().contains(QString::fromUtf8("управляющий символ")))
          << rig.WideNote().toStdString();
    SipRig::Leave(page);

    // The adapter's set-up and the gateway's, over what the page leaves.
    const TSetup& state = rig.Setup();
    const TProviderSIP& op = page.Operator();
    const auto refusedBy = [](const std::function<void()>& build) {
      try {
        build();
      } catch (const CommandValueError&) {
        return true;
      }
      return false;
    };
    const bool adapterRefuses =
        !sipscript::NothingSent(&op, state.SipPhone).empty() || refusedBy([&] {
          const SipTemplate values(SipTemplate::AccountValues(
              op, state.SipLogin, state.SipPhone, state.SipPassword, state.SipDefaultDomain));
          const sipscript::Lookup lookup = [](const std::string& section, const std::string& key) {
            return std::optional<std::string>(section + " " + key +
                                              " <SIP_USER> <SIP_PASSWORD> <SIP_NUMBER>");
          };
          (void)sipscript::BuildPlan(op, values, "admin", lookup, [](const std::string&) {});
        });
    EXPECT_EQ(adapterRefuses, !taken);
    const bool gatewayRefuses = !SipNumberProblem(op, state.SipPhone).empty() || refusedBy([&] {
      (void)gatewaysip::SipAccountLines(gatewaysip::GatewayAccountOf(op, state),
                                        {.provider = op.NAME_PROVIDER});
    });
    EXPECT_EQ(gatewayRefuses, !taken);
  }
}

// A login the SIP address cannot carry (a letter typed with a Russian layout, any character
// outside ASCII): both account pages hold NEXT back and name the field and the character with a
// word on the keyboard layout; the adapter's set-up over what the page leaves refuses exactly the
// same logins, before anything is sent.
TEST(SipAccountPages, ALoginOutsideAsciiHoldsNextBackAsTheAdaptersSetupRefusesIt) {
  const struct {
    const char* login;
    const char* character;  // "": taken
  } cases[] = {
      {"alice74", ""},
      {"al ice+1@x", ""},
      {"алиса", "а"},
      {"alicе", "е"},  // the last letter is a Cyrillic "е"
      {"jos\xc3\xa9", "\xc3\xa9"},
      {"a\xf0\x9f\x93\x9e", "\xf0\x9f\x93\x9e"},
  };
  const sipscript::Lookup lookup = [](const std::string& section, const std::string& key) {
    return std::optional<std::string>(section + " " + key + " <SIP_USER> <SIP_NUMBER>");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.login);
    const bool taken = *c.character == 0;
    SipRig rig;
    auto& number = rig.OpenAccount<TStepPhoneUserPassSIP>(1, "sip_phone_user_pass");
    number.edPhone->setText("74950001122");
    number.edLogin->setText(QString::fromUtf8(c.login));
    EXPECT_EQ(rig.View().nextEnabled, taken);
    if (taken) {
      EXPECT_EQ(rig.WideNote(), QString());
    } else {
      const QString note = rig.WideNote();
      EXPECT_TRUE(note.contains(number.laLogin->text())) << note.toStdString();
      EXPECT_TRUE(note.contains(QString::fromUtf8("«") + QString::fromUtf8(c.character) + "»"))
          << note.toStdString();
      EXPECT_TRUE(note.contains(QString::fromUtf8("раскладку"))) << note.toStdString();
    }
    SipRig::Leave(number);
    const TSetup& state = rig.Setup();
    bool refused = false;
    try {
      (void)sipscript::BuildPlan(
          number.Operator(),
          SipTemplate(SipTemplate::AccountValues(number.Operator(), state.SipLogin, state.SipPhone,
                                                 state.SipPassword, state.SipDefaultDomain)),
          "admin", lookup, [](const std::string&) {});
    } catch (const CommandValueError&) {
      refused = true;
    }
    EXPECT_EQ(refused, !taken) << "the adapter's set-up";
    EXPECT_EQ(SipLoginProblem(state.SipLogin).empty(), taken);

    // The login page, where the login is the number too.
    auto& login = rig.OpenAccount<TS_SIP_USER_LOGIN_2>(9, "step_sip_user_login_2");
    login.edLogin->setText(QString::fromUtf8(c.login));
    EXPECT_EQ(rig.View().nextEnabled, taken) << "the login page";
    EXPECT_EQ(rig.WideNote().contains(QString::fromUtf8("раскладку")), !taken);
  }
}

// A password typed with another keyboard layout is the operator's to judge: both account pages
// let NEXT through but say so with a word on the layout, as the Internet login page does.
TEST(SipAccountPages, APasswordOutsideTheLatinAlphabetIsTakenWithAWordOnTheLayout) {
  const struct {
    const char* password;
    bool hinted;
  } cases[] = {
      {"S1p-secret", false},
      {"Пароль1", true},
      {"secrеt", true},  // a Cyrillic "е"
      {"12345", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    SipRig rig;
    auto& number = rig.OpenAccount<TStepPhoneUserPassSIP>(1, "sip_phone_user_pass");
    number.edPhone->setText("74950001122");
    number.edLogin->setText("alice74");
    number.Password->Edit->setText(QString::fromUtf8(c.password));
    number.Password->Confirmation->setText(QString::fromUtf8(c.password));
    EXPECT_TRUE(rig.View().nextEnabled);
    EXPECT_EQ(rig.WideNote().contains(QString::fromUtf8("раскладку")), c.hinted)
        << rig.WideNote().toStdString();

    auto& login = rig.OpenAccount<TS_SIP_USER_LOGIN_2>(9, "step_sip_user_login_2");
    login.edLogin->setText("1001");
    login.Password->Edit->setText(QString::fromUtf8(c.password));
    login.Password->Confirmation->setText(QString::fromUtf8(c.password));
    EXPECT_EQ(rig.WideNote().contains(QString::fromUtf8("раскладку")), c.hinted)
        << "the login page: " << rig.WideNote().toStdString();
  }
}

// The typed domain of the operator that asks for one is held to the same rule.
TEST(SipAccountPages, AControlCharacterInTheTypedDomainHoldsNextBack) {
  SipRig rig;
  auto& page = rig.OpenAccount<TS_SIP_USER_LOGIN_2>(7, "step_sip_user_login_2");
  ASSERT_NE(page.edDomain, nullptr);
  page.edLogin->setText("1001");
  page.edDomain->setText("office");
  EXPECT_TRUE(rig.View().nextEnabled);
  page.edDomain->setText("office\r\nconfig save");
  EXPECT_FALSE(rig.View().nextEnabled);
  EXPECT_TRUE(rig.WideNote().contains(QString::fromUtf8("управляющий символ")))
      << rig.WideNote().toStdString();
  page.edDomain->setText("my office");
  EXPECT_TRUE(rig.View().nextEnabled) << "a blank goes: the page drops it";
  EXPECT_EQ(rig.WideNote(), QString());
}

TEST(SipAccountPages, TheOperatorsDomainIsShownBesideTheLoginAndAddedBack) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(6);
  rig.Setup().SipLogin = "user@qip.example.invalid";
  auto& page = rig.Open<TS_SIP_USER_LOGIN_2>("step_sip_user_login_2");
  EXPECT_EQ(page.edLogin->text(), "user");
  ASSERT_NE(page.laDomainAfterLogin, nullptr);
  EXPECT_EQ(page.laDomainAfterLogin->text(), "@qip.example.invalid");
  page.Password->Edit->setText("pw");
  page.Password->Confirmation->setText("pw");
  SipRig::Leave(page);
  EXPECT_EQ(rig.Setup().SipLogin, "user@qip.example.invalid");
  EXPECT_EQ(rig.Setup().SipPhone, "user");
}

TEST(SipAccountPages, TheTypedDomainTakesTheOperatorsSuffix) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(7);
  rig.Setup().SipDefaultDomain = "office.gravitel.example.invalid";
  auto& page = rig.Open<TS_SIP_USER_LOGIN_2>("step_sip_user_login_2");
  ASSERT_NE(page.edDomain, nullptr);
  EXPECT_EQ(page.edDomain->text(), "office");
  EXPECT_EQ(page.laDomainSuffix->text(), ".gravitel.example.invalid");
  page.edDomain->setText("my office");
  EXPECT_EQ(rig.Setup().SipDefaultDomain, "myoffice.gravitel.example.invalid");
  SipRig::Leave(page);
  EXPECT_EQ(rig.Setup().SipDefaultDomain, "myoffice.gravitel.example.invalid");
}

TEST(SipAccountPages, TheRetailChainAsksForTheCardAndItsPin) {
  SipRig rig;
  rig.operators->Load();
  rig.Choose(9);
  auto& page = rig.Open<TS_SIP_USER_LOGIN_2>("step_sip_user_login_2");
  EXPECT_EQ(page.laLogin->text(), "Номер карты");
  EXPECT_EQ(page.laPassword->text(), "PIN-код");
  EXPECT_EQ(page.edDomain, nullptr);
}

}  // namespace
