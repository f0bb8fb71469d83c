// The account pages of the Wi-Fi uplink and their small actions, through the factory over the
// sample stores on an offscreen page host: the match check of the password block on every page,
// what each page records and stores, the authentication list of the VPN pages, the check of the
// VPN account, and the branches by connection kind.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_VPN.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_8021X.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_L2TP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_PPPoE.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_PPTP.h"
#include "tests/Ordana/steps/wifi/UplinkPageRig.h"

namespace {

// The match label's expected colours: kRed for a mismatch and kGrey for a match.
const QColor kRed(255, 0, 0);
const QColor kGrey(102, 102, 102);

// The four account pages by type name.
const std::vector<const char*> kPageTypes = {"step_wan_wlan_pppoe", "step_wan_wlan_pptp",
                                             "wan_wlan_l2tp", "wan_wlan_8021x"};

// Opens one account page through the sample-store rig and returns it with a typed reference.
struct AccountRig : UplinkPageRig {
  // Page defaults to the common account page base. A narrower type is given where a test needs
  // fields only that page has. A failed cast throws with the factory's error, so the test stops
  // with the reason.
  template <class Page = UplinkAccountPage>
  Page& Open(const std::string& type) {
    // The page is built and shown with the three exits it may leave by.
    const StepRun run = Run(type, {"BACK", "Next", "EXIT"});
    auto* page = dynamic_cast<Page*>(run.step);
    if (!page) throw std::runtime_error(type + " was not built: " + run.error);
    return *page;
  }
};

// --- the match check

struct MatchCase {
  const char* name;
  bool twice;  // the "twice" box checked
  const char* password;
  const char* confirmation;
  bool next;
  const char* note;  // the match label's text; red for the mismatch, grey for the match
};

// Gives gtest the case name for messages instead of a byte dump of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

// Each parameter pairs one of the four page types with one match case, so every case runs on every
// account page.
class MatchCheck : public ::testing::TestWithParam<std::tuple<const char*, MatchCase>> {};

TEST_P(MatchCheck, EnablesNextAndWritesTheNoteByTheBoxAndBothInputs) {
  const auto& [type, c] = GetParam();
  AccountRig rig;
  UplinkAccountPage& page = rig.Open(type);
  // The box starts checked and is offered, because nothing is stored in a fresh rig.
  EXPECT_TRUE(page.cbTwice->isChecked()) << "asked twice at first";
  EXPECT_FALSE(page.cbTwice->isHidden()) << "no password stored";
  // Next starts off because the page check already ran once on the two empty inputs.
  EXPECT_FALSE(rig.View().nextEnabled) << "the page check ran: both inputs empty";
  page.edUser->setText("bob");  // the account's login: NEXT follows the password block
  PasswordPair& pair = *page.Password;
  pair.Edit->setText(c.password);
  pair.Confirmation->setText(c.confirmation);
  // The box starts checked, so one click clears it for the cases that ask once.
  if (!c.twice) page.cbTwice->click();
  // With the box cleared only the password counts: any non-empty password enables Next, whatever
  // the confirmation holds.
  EXPECT_EQ(rig.View().nextEnabled, c.next);
  EXPECT_EQ(pair.MatchLabel->text().toStdString(), c.note);
  // Colour is checked only where the label holds text. The match text must be grey, and any other
  // text starting with the same word is the mismatch and must be red. An empty label has no colour
  // rule.
  if (QString::fromUtf8(c.note) == QString::fromUtf8("Пароли совпадают")) {
    EXPECT_EQ(pair.MatchLabel->palette().color(QPalette::WindowText), kGrey);
  } else if (QString(c.note).startsWith("Пароли")) {
    EXPECT_EQ(pair.MatchLabel->palette().color(QPalette::WindowText), kRed);
  }
  // With the box cleared, the confirmation and the label hide and the password echoes in clear.
  // With it checked, both show and the input echoes as a password.
  EXPECT_EQ(pair.Confirmation->isHidden(), !c.twice);
  EXPECT_EQ(pair.MatchLabel->isHidden(), !c.twice);
  EXPECT_EQ(pair.Edit->echoMode(), c.twice ? QLineEdit::Password : QLineEdit::Normal)
      << "cleared, the password shows in clear";
}

// Combine varies the last generator fastest, so the eight match cases run in turn for each page
// type.
INSTANTIATE_TEST_SUITE_P(
    Pages, MatchCheck,
    ::testing::Combine(
        ::testing::ValuesIn(kPageTypes),
        ::testing::Values(
            MatchCase{"TwiceBothEmpty", true, "", "", false, ""},
            MatchCase{"TwiceDifferent", true, "pw1", "pw2", false, "Пароли не совпадают!"},
            MatchCase{"TwiceOnlyConfirmation", true, "", "pw", false, "Пароли не совпадают!"},
            MatchCase{"TwiceEqual", true, "Pa$$word", "Pa$$word", true, "Пароли совпадают"},
            MatchCase{"OnceEmpty", false, "", "", false, ""},
            MatchCase{"OnceEmptyWithAConfirmation", false, "", "pw", false, ""},
            MatchCase{"OnceDifferent", false, "pw1", "pw2", true, ""},
            MatchCase{"OnceEqual", false, "pw", "pw", true, ""})),
    [](const auto& info) {
      // Case names repeat across pages, so the page's position is the prefix. For example, index
      // 13 gives 13 / 8 = 1 and case 13 % 8 = 5, which is "1_OnceEmptyWithAConfirmation" on the
      // PPTP page.
      return std::to_string(info.index / 8) + "_" + std::get<1>(info.param).name;
    });

// One sequence per page checks Next after each change. Every edit of either input and every click
// of the box must rerun the check, not only opening the page.
TEST(MatchCheck, EveryChangeOfEitherInputOrTheBoxRunsItAgain) {
  for (const char* type : kPageTypes) {
    SCOPED_TRACE(type);
    AccountRig rig;
    UplinkAccountPage& page = rig.Open(type);
    page.edUser->setText("bob");  // the account's login: NEXT follows the password block
    PasswordPair& pair = *page.Password;
    // Clearing the box first leaves the password alone to decide Next.
    page.cbTwice->click();
    EXPECT_FALSE(rig.View().nextEnabled) << "cleared with an empty password";
    pair.Edit->setText("secret");
    EXPECT_TRUE(rig.View().nextEnabled);
    pair.Edit->clear();
    EXPECT_FALSE(rig.View().nextEnabled);
    pair.Edit->setText("secret");
    // Checking the box again brings back the still-empty confirmation, so Next must wait for it.
    page.cbTwice->click();
    EXPECT_FALSE(rig.View().nextEnabled) << "asked twice again, the confirmation is empty";
    pair.Confirmation->setText("secret");
    EXPECT_TRUE(rig.View().nextEnabled);
    EXPECT_EQ(pair.MatchLabel->text(), QString::fromUtf8("Пароли совпадают"));
    // Changing the first input after a match must turn the label back to the mismatch text and
    // turn Next off.
    pair.Edit->setText("secret2");
    EXPECT_FALSE(rig.View().nextEnabled) << "the password changed after the confirmation";
    EXPECT_EQ(pair.MatchLabel->text(), "Пароли не совпадают!");
  }
}

// A page that finds its own kind's password stored fills both inputs with it. It hides the box,
// echoes as a password, and lets Next on at once.
TEST(MatchCheck, AStoredPasswordFillsBothInputsAndTheBoxIsNotOffered) {
  struct Stored {
    const char* type;
    std::function<void(TSetup&)> store;
  };
  // The PPPoE page keeps its account in WanPppoe, while the other three pages share WanVpn.
  for (const Stored& s : std::initializer_list<Stored>{
           {"step_wan_wlan_pppoe",
            [](TSetup& st) { st.WanPppoe = {.Login = "bob", .Password = "kept-pw"}; }},
           {"step_wan_wlan_pptp",
            [](TSetup& st) { st.WanVpn = {.Login = "bob", .Password = "kept-pw"}; }},
           {"wan_wlan_l2tp",
            [](TSetup& st) { st.WanVpn = {.Login = "bob", .Password = "kept-pw"}; }},
           {"wan_wlan_8021x",
            [](TSetup& st) { st.WanVpn = {.Login = "bob", .Password = "kept-pw"}; }}}) {
    SCOPED_TRACE(s.type);
    AccountRig rig;
    // The store is written before Open, so the page finds it while it is being built.
    s.store(rig.Setup());
    UplinkAccountPage& page = rig.Open(s.type);
    EXPECT_TRUE(page.cbTwice->isHidden());
    EXPECT_EQ(page.Password->Edit->text(), "kept-pw");
    EXPECT_EQ(page.Password->Confirmation->text(), "kept-pw");
    EXPECT_EQ(page.Password->Edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(rig.View().nextEnabled) << "the page check ran on the stored password";
  }
  // The PPPoE page does not take the VPN password, nor the others the PPPoE one.
  AccountRig rig;
  rig.Setup().WanVpn.Password = "vpn-pw";
  EXPECT_FALSE(rig.Open("step_wan_wlan_pppoe").cbTwice->isHidden());
  // Cleared so the PPTP page has no VPN password of its own to find.
  rig.Setup().WanVpn.Password.clear();
  rig.Setup().WanPppoe.Password = "pppoe-pw";
  EXPECT_FALSE(rig.Open("step_wan_wlan_pptp").cbTwice->isHidden());
}

// --- what the pages record and store

TEST(AccountPages, EachRecordsItsConnectionKindWhenItIsBuilt) {
  // The kind each page writes into the state. PPPoE, PPTP and L2TP write WanType 1 to 3 with
  // Wan8021x cleared. The 802.1X page writes WanType 0 with Wan8021x set.
  struct Kind {
    const char* type;
    int wanType;
    bool with8021x;
  };
  for (const Kind& k : {Kind{"step_wan_wlan_pppoe", 1, false}, Kind{"step_wan_wlan_pptp", 2, false},
                        Kind{"wan_wlan_l2tp", 3, false}, Kind{"wan_wlan_8021x", 0, true}}) {
    AccountRig rig;
    // Both fields start at values no page writes: 7, and the reverse of the expected flag. This
    // proves each page wrote them just by being built.
    rig.Setup().WanType = 7;
    rig.Setup().Wan8021x = !k.with8021x;
    rig.Open(k.type);
    EXPECT_EQ(rig.Setup().WanType, k.wanType) << k.type;
    EXPECT_EQ(rig.Setup().Wan8021x, k.with8021x) << k.type;
  }
}

TEST(PppoePage, LoadsAndStoresTheAccountTheServiceNameAndTheSafeMode) {
  AccountRig rig;
  // A reference into the state, so the checks after Leave read what the page stored.
  TWLAN_PPPoE& account = rig.Setup().WanPppoe;
  EXPECT_TRUE(account.SafeMode) << "set at first";
  account.Login = "alice";
  account.UseServiceName = false;
  account.ServiceName = "svc";
  // Service-name use is off but a name is stored. The page shows the name yet keeps its input
  // disabled until the box is ticked.
  auto& page = rig.Open<TS_WAN_WLAN_PPPoE>("step_wan_wlan_pppoe");
  EXPECT_EQ(page.edUser->text(), "alice");
  EXPECT_EQ(page.edServiceName->text(), "svc");
  EXPECT_FALSE(page.edServiceName->isEnabled()) << "enabled only with its box";
  EXPECT_TRUE(page.cbSafeMode->isChecked());
  ASSERT_NE(page.laNote, nullptr);
  EXPECT_EQ(page.laNote->text(), "<WAN_WLAN_PPPOE_USER_PASS_NOTE>");
  // Ticking the box enables the service-name input, so the new name can be typed and stored.
  page.cbServiceName->click();
  EXPECT_TRUE(page.edServiceName->isEnabled());
  page.edServiceName->setText("isp-ac");
  page.cbSafeMode->click();
  page.edUser->setText("bob");
  page.Password->Edit->setText("first");
  // The confirmation differs on purpose. Leave calls Apply directly, so the match check does not
  // stop it, and only the first input is stored.
  page.Password->Confirmation->setText("second");
  rig.Leave(page);
  EXPECT_EQ(account.Login, "bob");
  EXPECT_EQ(account.Password, "first") << "the first input";
  EXPECT_TRUE(account.UseServiceName);
  EXPECT_EQ(account.ServiceName, "isp-ac");
  EXPECT_FALSE(account.SafeMode);
  EXPECT_TRUE(rig.Setup().WanVpn.Login.empty()) << "the VPN account is not touched";
}

TEST(VpnPages, TheStoredItemIsPutBackWithoutTheChangeRuleAndEachChangeClearsTheBox) {
  for (const char* type : {"step_wan_wlan_pptp", "wan_wlan_l2tp"}) {
    SCOPED_TRACE(type);
    AccountRig rig;
    // Loaded values: AuthType 3 selects the fourth of the five items, and MPPE starts set.
    TWLAN_PPTP& account = rig.Setup().WanVpn;
    account.Server = "vpn.example.net";
    account.Login = "carol";
    account.Mppe = true;
    account.AuthType = 3;
    auto& page = rig.Open<UplinkVpnPage>(type);
    EXPECT_EQ(page.edServer->text(), "vpn.example.net");
    EXPECT_EQ(page.edUser->text(), "carol");
    EXPECT_EQ(page.cbAuth->count(), 5);
    EXPECT_EQ(page.cbAuth->itemText(4), "<cbWAN_WLAN_AUTH5>");
    EXPECT_EQ(page.cbAuth->currentIndex(), 3);
    EXPECT_TRUE(page.cbMppe->isHidden()) << "the rule ran for the first item only";
    EXPECT_TRUE(page.cbMppe->isChecked()) << "loaded after the rule";
    // Items 0 and 1 keep the MPPE box hidden. From item 2 on it shows, and each change of item
    // leaves it cleared.
    page.cbAuth->setCurrentIndex(1);
    EXPECT_TRUE(page.cbMppe->isHidden());
    EXPECT_FALSE(page.cbMppe->isChecked());
    page.cbAuth->setCurrentIndex(2);
    EXPECT_FALSE(page.cbMppe->isHidden()) << "the third item and later";
    EXPECT_FALSE(page.cbMppe->isChecked());
    // Ticking it and then changing the item clears it again. The final tick after the last change
    // is the one stored.
    page.cbMppe->click();
    page.cbAuth->setCurrentIndex(4);
    EXPECT_FALSE(page.cbMppe->isHidden());
    EXPECT_FALSE(page.cbMppe->isChecked()) << "each change clears it";
    page.cbMppe->click();
    page.edServer->setText("10.1.2.3");
    page.Password->Edit->setText("vpn-pw");
    // On leaving, the server, the password, the MPPE box and the item position 4 go to WanVpn,
    // while WanPppoe stays empty.
    rig.Leave(page);
    EXPECT_EQ(account.Server, "10.1.2.3");
    EXPECT_EQ(account.Password, "vpn-pw");
    EXPECT_TRUE(account.Mppe);
    EXPECT_EQ(account.AuthType, 4);
    EXPECT_TRUE(rig.Setup().WanPppoe.Login.empty()) << "the PPPoE account is not touched";
  }
}

// AuthType 5 is outside the items 0 to 4 this list holds. The first item is selected and stored
// back as 0.
TEST(VpnPages, AKindTheListLacksLeavesTheFirstItemAndIsStoredAsIt) {
  AccountRig rig;
  rig.Setup().WanVpn.AuthType = 5;  // left by the 802.1X page
  auto& page = rig.Open<UplinkVpnPage>("step_wan_wlan_pptp");
  EXPECT_EQ(page.cbAuth->currentIndex(), 0);
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WanVpn.AuthType, 0);
}

// The note reflects the state when the page opens. An empty account asks for the user field and a
// filled account shows none. VpnInputError, which the VPN check sets, brings up the
// login-and-password note.
TEST(VpnPages, TheNoteSaysAFailedCheckAndOnlyThePptpPageHasItsTopNote) {
  for (const char* type : {"step_wan_wlan_pptp", "wan_wlan_l2tp"}) {
    SCOPED_TRACE(type);
    AccountRig rig;
    auto& fresh = rig.Open<UplinkVpnPage>(type);
    EXPECT_EQ(rig.Note(), "Заполните поле «<laWAN_WLAN_USER>».") << "an empty account";
    // Only the PPTP page builds laNote; on the L2TP page the pointer stays null.
    EXPECT_EQ(fresh.laNote != nullptr, std::string(type) == "step_wan_wlan_pptp");
    // Designated initializers fill server, login and password, and the skipped fields keep their
    // defaults.
    rig.Setup().WanVpn = {.Server = "vpn.example.net", .Login = "bob", .Password = "Pa55-word"};
    rig.Open<UplinkVpnPage>(type);
    EXPECT_EQ(rig.Note(), "");
    // The same rig reopens the page, so only the flag differs for the third note.
    rig.Setup().VpnInputError = 1;
    rig.Open<UplinkVpnPage>(type);
    EXPECT_EQ(rig.Note(), "<edWAN_WLAN_VPN_USER_PASS>");
  }
}

// Positions 1 to 3 are stored as they are, while position 0 is stored as 5. The loaded AuthType 2
// never selects an item: the list always starts at the first.
TEST(Page8021x, StartsAtTheFirstItemStoredAs5AndKeepsTheTariffsLoginApart) {
  struct Item {
    int position;
    int stored;
  };
  for (const Item& item : {Item{0, 5}, Item{1, 1}, Item{2, 2}, Item{3, 3}}) {
    AccountRig rig;
    TSetup& state = rig.Setup();
    state.WanVpn.Login = "dave";
    state.WanVpn.AuthType = 2;
    // The tariff login lives in Wan8021xLogin. The page reads and writes WanVpn only, so these
    // values must come back unchanged.
    state.Wan8021xLogin.Login = "tariff-login";
    state.Wan8021xLogin.Password = "tariff-pw";
    auto& page = rig.Open<TS_WAN_WLAN_8021X>("wan_wlan_8021x");
    EXPECT_EQ(page.edUser->text(), "dave");
    ASSERT_EQ(page.cbAuth->count(), 4);
    EXPECT_EQ(page.cbAuth->itemText(0), "<cbWAN_WLAN_AUTH4>");
    EXPECT_EQ(page.cbAuth->currentIndex(), 0) << "always the first item";
    page.cbAuth->setCurrentIndex(item.position);
    page.edUser->setText("erin");
    page.Password->Edit->setText("dot1x-pw");
    rig.Leave(page);
    EXPECT_EQ(state.WanVpn.AuthType, item.stored) << item.position;
    EXPECT_EQ(state.WanVpn.Login, "erin");
    EXPECT_EQ(state.WanVpn.Password, "dot1x-pw");
    EXPECT_EQ(state.Wan8021xLogin.Login, "tariff-login");
    EXPECT_EQ(state.Wan8021xLogin.Password, "tariff-pw");
  }
}

// --- values the set-up would refuse

// Each account page holds NEXT back on a value its set-up would refuse and says which character;
// what it takes it stores, server and user without the blanks at either end.
TEST(AccountValues, AreRefusedOnThePageByTheSetupsRule) {
  const struct {
    const char* type;
    const char* server;  // typed on the VPN pages only
    const char* user;
    const char* password;
    bool next;
    const char* note;  // a part of the note; empty: none
  } cases[] = {
      {"step_wan_wlan_pppoe", "", "alice", "Pa55-word", true, ""},
      {"step_wan_wlan_pppoe", "", "alice", "Pa55 word", false, "пробел"},
      {"step_wan_wlan_pppoe", "", "alice smith", "Pa55-word", false, "пробел"},
      {"step_wan_wlan_pppoe", "", "alice\r\n", "Pa55-word", true, ""},  // the line end trimmed
      {"step_wan_wlan_pppoe", "", "alice", "Pa55\r\nword", false, "управляющий символ"},
      {"wan_wlan_8021x", "", "alice", "Pa55 word", false, "пробел"},
      {"step_wan_wlan_pptp", " vpn.example.net ", " alice ", "Pa55-word", true, ""},
      {"step_wan_wlan_pptp", "vpn_1.example.net", "alice", "Pa55-word", false, "«_»"},
      {"wan_wlan_l2tp", "vpn.example.net/l2tp", "alice", "Pa55-word", false, "«/»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.server + "/" + c.user + "/" + c.password);
    AccountRig rig;
    UplinkAccountPage& page = rig.Open(c.type);
    auto* vpn = dynamic_cast<UplinkVpnPage*>(&page);
    // Only the VPN pages have a server input. The cast is null on the PPPoE and 802.1X pages, so
    // their server stays untyped.
    if (vpn) vpn->edServer->setText(QString::fromUtf8(c.server));
    page.edUser->setText(QString::fromUtf8(c.user));
    page.Password->Edit->setText(QString::fromUtf8(c.password));
    // The confirmation always matches, so Next depends only on the value rules.
    page.Password->Confirmation->setText(QString::fromUtf8(c.password));
    EXPECT_EQ(rig.View().nextEnabled, c.next);
    // contains("") is always true, so this line checks only cases that name a part. The next check
    // makes an empty part mean no note at all.
    EXPECT_TRUE(rig.Note().contains(QString::fromUtf8(c.note))) << rig.Note().toStdString();
    if (!*c.note) {
      EXPECT_EQ(rig.Note(), "");
    }
    // Refused values are never applied. Only accepted cases go on to check what was stored.
    if (!c.next) continue;
    rig.Leave(page);
    const TSetup& state = rig.Setup();
    // The stored server and user come back trimmed: " vpn.example.net " and " alice " lose their
    // blanks, and a trailing line end on the PPPoE user is dropped.
    if (vpn) {
      EXPECT_EQ(state.WanVpn.Server, "vpn.example.net");
      EXPECT_EQ(state.WanVpn.Login, "alice");
    } else {
      EXPECT_EQ(state.WanPppoe.Login, "alice");
    }
  }
}

// --- the VPN check (101)

struct VpnCase {
  const char* name;
  std::string server, login, password;
  const char* outcome;
};

void PrintTo(const VpnCase& c, std::ostream* out) { *out << c.name; }

class VpnCheck : public ::testing::TestWithParam<VpnCase> {};

TEST_P(VpnCheck, NamesOkOnlyForAGivenAccountWithAServerOrAName) {
  const VpnCase& c = GetParam();
  AccountRig rig;
  TWLAN_PPTP& account = rig.Setup().WanVpn;
  account.Server = c.server;
  account.Login = c.login;
  account.Password = c.password;
  // VpnInputError starts as the reverse of what the step should leave: 1 before an OK and 0 before
  // an Error. The last check then proves the step wrote it.
  const bool ok = std::string(c.outcome) == "OK";
  rig.Setup().VpnInputError = ok ? 1 : 0;  // the step sets it anew either way
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_vpn", {"OK", "Error"}).outcome,
            std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.Setup().VpnInputError, ok ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VpnCheck,
    ::testing::Values(VpnCase{"AddressEndingIn0", "1.2.3.0", "u", "p", "Error"},
                      VpnCase{"AddressEndingIn00", "1.2.3.00", "u", "p", "Error"},
                      VpnCase{"AddressEndingIn7", "1.2.3.7", "u", "p", "OK"},
                      VpnCase{"AddressEndingInALetter", "1.2.3.x", "u", "p", "Error"},
                      VpnCase{"AddressEndingInADot", "1.2.3.", "u", "p", "Error"},
                      VpnCase{"NameWithoutADot", "host", "u", "p", "Error"},
                      VpnCase{"NameEndingInItsOnlyDot", "host.", "u", "p", "Error"},
                      VpnCase{"NameBeginningWithADot", ".host", "u", "p", "Error"},
                      VpnCase{"Name", "vpn.example.net", "u", "p", "OK"},
                      VpnCase{"FourDotsIsNeither", "1.2.3.4.0", "u", "p", "Error"},
                      VpnCase{"NoAddress", "300.1.1.1", "u", "p", "Error"},
                      VpnCase{"Loopback", "127.0.0.1", "u", "p", "Error"},
                      VpnCase{"LettersAreAName", "a.b.c.0", "u", "p", "OK"},
                      VpnCase{"EmptyServer", "", "u", "p", "Error"},
                      VpnCase{"BlankServer", "   ", "u", "p", "Error"},
                      VpnCase{"BlankLogin", "1.2.3.7", " ", "p", "Error"},
                      VpnCase{"EmptyLogin", "1.2.3.7", "", "p", "Error"},
                      VpnCase{"BlankPassword", "1.2.3.7", "u", "  ", "Error"},
                      VpnCase{"EmptyPassword", "1.2.3.7", "u", "", "Error"},
                      // What the set-ups refuse is refused here, before anything is written.
                      VpnCase{"BlankBeforeTheServer", " vpn.example.net", "u", "p", "Error"},
                      VpnCase{"UnderscoreInTheServer", "vpn_1.example.net", "u", "p", "Error"},
                      VpnCase{"SlashInTheServer", "vpn.example.net/pptp", "u", "p", "Error"},
                      VpnCase{"LineEndInTheLogin", "vpn.example.net", "u\r\n", "p", "Error"},
                      VpnCase{"BlankInThePassword", "vpn.example.net", "u", "Pa55 word", "Error"},
                      VpnCase{"DashInTheName", "vpn-1.example.net", "u", "p", "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the branches by kind (129) and the uplink without an account (89)

TEST(KindBranch, PppoeLeadsToItsPageAndEveryOtherKindToTheVpnOne) {
  // Only WanType 1 leads to the PPPoE page; 0, 2 and 3 all take the PPTP branch.
  for (int kind : {0, 1, 2, 3}) {
    AccountRig rig;
    rig.Setup().WanType = static_cast<uint8_t>(kind);
    EXPECT_EQ(rig.Run("algoritm_wan_pppoe_pptp", {"PPPOE", "PPTP"}).outcome,
              std::optional<std::string>(kind == 1 ? "PPPOE" : "PPTP"))
        << kind;
  }
}

// The step for an uplink with no account resets WanType to 0 and clears Wan8021x before it goes on
// by Next.
TEST(NoAccount, ClearsTheKindAnd8021xAndGoesOn) {
  AccountRig rig;
  rig.Setup().WanType = 2;
  rig.Setup().Wan8021x = true;
  EXPECT_EQ(rig.Run("step_wan_wlan_none", {"Next"}).outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Setup().WanType, 0);
  EXPECT_FALSE(rig.Setup().Wan8021x);
}

}  // namespace
