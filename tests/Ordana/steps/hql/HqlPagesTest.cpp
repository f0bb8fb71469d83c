// The HQL routers' connection pages, offscreen: the password block with its box, the PPTP page's
// authentication and MPPE lists on the SALVANTO family, the PPPoE page's options and the 802.1X
// page's copies of the account.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/steps/hql/THQL_S_8021X.h"
#include "Ordana/steps/hql/THQL_S_WAN_L2TP.h"
#include "Ordana/steps/hql/THQL_S_WAN_PPPoE.h"
#include "Ordana/steps/hql/THQL_S_WAN_PPTP.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

template <typename Page>
Page* Show(StepRig& rig, const char* type) {
  return dynamic_cast<Page*>(rig.Run(type, {"NEXT", "BACK"}).step);
}

void Apply(TStep* page) {
  bool proceed = true;
  page->Apply(nullptr, proceed);
}

// The block opens masked with the stored password in both edits, so it passes as it is.
TEST(HqlPasswordBlock, OpensMaskedWithTheStoredPasswordPassing) {
  StepRig rig;
  rig.Setup().WanVpn.Login = "bob";
  rig.Setup().WanVpn.Password = "Pa55-word";
  auto* page = Show<THQL_S_WAN_L2TP>(rig, "hql_s_wan_l2tp");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rig.Setup().WanType, 3);
  EXPECT_TRUE(page->cbTwice->isChecked());
  EXPECT_EQ(page->Password->Edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(page->Password->Confirmation->text(), "Pa55-word");
  EXPECT_TRUE(rig.View().nextEnabled);
}

TEST(HqlPasswordBlock, NextFollowsTheBoxAndTheTwoEdits) {
  const struct {
    const char* name;
    bool twice;
    const char* password;
    const char* confirmation;
    bool next;
    bool note;  // the note under the password block: a character refused, or what is missing
  } cases[] = {
      {"the same twice", true, "a1", "a1", true, false},
      {"different", true, "a1", "a2", false, false},
      {"both empty", true, "", "", false, true},
      {"once, typed", false, "a1", "", true, false},
      {"once, empty", false, "", "", false, true},
      {"a line end", true, "a1\nsys default", "a1\nsys default", false, true},
  };
  for (const auto& c : cases) {
    StepRig rig;
    auto* page = Show<THQL_S_WAN_PPTP>(rig, "hql_s_wan_pptp");
    ASSERT_NE(page, nullptr);
    page->edUser->setText("bob");
    page->cbTwice->setChecked(c.twice);
    page->Password->Edit->setText(c.password);
    page->Password->Confirmation->setText(c.confirmation);
    EXPECT_EQ(rig.View().nextEnabled, c.next) << c.name;
    EXPECT_EQ(page->laBadChar->isVisibleTo(page->laBadChar->parentWidget()), c.note) << c.name;
    EXPECT_EQ(page->Password->Edit->echoMode(), c.twice ? QLineEdit::Password : QLineEdit::Normal)
        << c.name;
    EXPECT_EQ(page->Password->Confirmation->isVisibleTo(page->Password->Edit->parentWidget()),
              c.twice)
        << c.name;
  }
  // A control character in the server holds NEXT back too.
  StepRig rig;
  auto* page = Show<THQL_S_WAN_PPTP>(rig, "hql_s_wan_pptp");
  ASSERT_NE(page, nullptr);
  page->Password->Edit->setText("a1");
  page->Password->Confirmation->setText("a1");
  page->edServer->setText("vpn\r\nexample");
  EXPECT_FALSE(rig.View().nextEnabled);
}

// Every page of a connection that logs in holds NEXT back while its login or its password is
// missing, by the set-ups' rule (accountrules::MissingAccountValue): the set-up would write no
// such account. From the moment the page opens, the note names the field that is missing.
TEST(HqlAccountPages, AnAccountWithoutItsLoginOrPasswordIsHeldBack) {
  const struct {
    const char* name;
    const char* user;
    const char* password;
    bool next;
    bool loginMissing;  // else the password, where NEXT waits
  } cases[] = {
      {"both", "bob", "Pa55-word", true, false},
      {"no login", "", "Pa55-word", false, true},
      {"blanks for a login", "   ", "Pa55-word", false, true},
      {"no password", "bob", "", false, false},
      {"neither", "", "", false, true},
  };
  const auto check = [&](auto* page, StepRig& rig, QLineEdit* user, const char* loginCaption,
                         const char* passwordCaption = "laWAN_WLAN_PASS") {
    const auto named = [](const char* caption) {
      return QString("Заполните поле «<%1>».").arg(caption);
    };
    EXPECT_FALSE(rig.View().nextEnabled) << "empty as the page opens";
    EXPECT_EQ(page->laBadChar->text(), named(loginCaption)) << "as the page opens";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      user->setText(c.user);
      page->Password->Edit->setText(c.password);
      page->Password->Confirmation->setText(c.password);
      EXPECT_EQ(rig.View().nextEnabled, c.next);
      EXPECT_EQ(accountrules::MissingAccountValue(c.user, c.password).has_value(), !c.next)
          << "the set-up's rule";
      EXPECT_EQ(page->laBadChar->text(),
                c.next ? QString() : named(c.loginMissing ? loginCaption : passwordCaption));
    }
  };
  const auto captioned = [](StepRig& rig) {
    rig.Services().languageText = [](const QString& key) { return "<" + key + ">"; };
  };
  {
    StepRig rig;
    captioned(rig);
    auto* page = Show<THQL_S_WAN_PPTP>(rig, "hql_s_wan_pptp");
    ASSERT_NE(page, nullptr);
    page->edServer->setText("vpn.example.net");
    check(page, rig, page->edUser, "laWAN_WLAN_USER");
  }
  {
    StepRig rig;
    captioned(rig);
    auto* page = Show<THQL_S_WAN_L2TP>(rig, "hql_s_wan_l2tp");
    ASSERT_NE(page, nullptr);
    page->edServer->setText("vpn.example.net");
    check(page, rig, page->edUser, "laWAN_WLAN_USER");
  }
  {
    StepRig rig;
    captioned(rig);
    auto* page = Show<THQL_S_WAN_PPPoE>(rig, "hql_s_wan_pppoe");
    ASSERT_NE(page, nullptr);
    check(page, rig, page->edUser, "laWAN_WLAN_USER");
  }
  {
    StepRig rig;
    captioned(rig);
    auto* page = Show<THQL_S_8021X>(rig, "hql_s_8021x");
    ASSERT_NE(page, nullptr);
    check(page, rig, page->edLogin, "laLOGIN", "laPASSWORD");
  }
}

// The PPTP and L2TP pages take what the set-up writes and refuse what it would refuse, by its own
// rule: the server an address or a plain host name, login and password without a blank or a
// control character (the line takes each as one word). The note says which character; server
// and login are stored without the blanks at either end.
struct VpnValuesCase {
  const char* name;
  const char* server;
  const char* user;
  const char* password;
  bool next;
  const char* note;  // a part of the note's text; empty: no note
  const char* storedServer = "";
};

const VpnValuesCase kVpnValues[] = {
    {"a name", "vpn.example.net", "bob", "Pa55-word", true, "", "vpn.example.net"},
    {"an address", "10.0.0.1", "bob", "Pa55-word", true, "", "10.0.0.1"},
    {"blanks around", "  vpn.example.net ", " bob ", "Pa55-word", true, "", "vpn.example.net"},
    {"a slash", "vpn.example.net/pptp", "bob", "Pa55-word", false, "«/»"},
    {"an underscore", "vpn_1.example.net", "bob", "Pa55-word", false, "«_»"},
    {"a dash first", "-vpn.example.net", "bob", "Pa55-word", false, "«-»"},
    // A host's address or name, nothing else: what the set-up would refuse to write as the peer.
    {"no address", "300.1.1.1", "bob", "Pa55-word", false, "не IP-адрес и не имя сервера"},
    {"loopback", "127.0.0.1", "bob", "Pa55-word", false, "не IP-адрес и не имя сервера"},
    {"an empty label", "vpn..example.net", "bob", "Pa55-word", false,
     "не IP-адрес и не имя сервера"},
    {"a blank in the login", "vpn.example.net", "bob smith", "Pa55-word", false, "пробел"},
    {"a blank in the password", "vpn.example.net", "bob", "Pa55 word", false, "пробел"},
    {"a line end in the login", "vpn.example.net", "bob\r\nsys", "Pa55-word", false,
     "управляющий символ"},
};

template <typename Page>
void TypeVpnValues(const char* type) {
  for (const VpnValuesCase& c : kVpnValues) {
    SCOPED_TRACE(std::string(type) + ": " + c.name);
    StepRig rig;
    auto* page = Show<Page>(rig, type);
    ASSERT_NE(page, nullptr);
    page->edServer->setText(QString::fromUtf8(c.server));
    page->edUser->setText(QString::fromUtf8(c.user));
    page->Password->Edit->setText(QString::fromUtf8(c.password));
    page->Password->Confirmation->setText(QString::fromUtf8(c.password));
    EXPECT_EQ(rig.View().nextEnabled, c.next);
    EXPECT_EQ(page->laBadChar->isVisibleTo(page->laBadChar->parentWidget()), *c.note != 0);
    EXPECT_TRUE(page->laBadChar->text().contains(QString::fromUtf8(c.note)))
        << page->laBadChar->text().toStdString();
    if (c.next) {
      Apply(page);
      EXPECT_EQ(rig.Setup().WanVpn.Server, c.storedServer);
      EXPECT_EQ(rig.Setup().WanVpn.Login, "bob");
      EXPECT_EQ(rig.Setup().WanVpn.Password, c.password);
    }
  }
}

TEST(HqlVpnPages, RefuseWhatTheSetupWouldRefuseAndSayWhichCharacter) {
  TypeVpnValues<THQL_S_WAN_PPTP>("hql_s_wan_pptp");
  TypeVpnValues<THQL_S_WAN_L2TP>("hql_s_wan_l2tp");
}

TEST(HqlPptpPage, StoresTheAccountAndOnTheSalvantoFamilyItsListsByTheirCodes) {
  const struct {
    int stored;
    int item;
    bool mppe;
  } cases[] = {{0, 1, false}, {1, 2, false}, {2, 3, true},
               {3, 4, true},  {4, 0, true},  {7, 0, true}};
  for (const auto& c : cases) {
    StepRig rig;
    TDev device;
    device.Model = "SALVANTO 4G";
    rig.Setup().CurrentDevice = &device;
    rig.Setup().WanVpn.AuthType = static_cast<uint8_t>(c.stored);
    rig.Setup().WanVpn.Encryption = 3;
    auto* page = Show<THQL_S_WAN_PPTP>(rig, "hql_s_wan_pptp");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->cbAuth, nullptr);
    EXPECT_EQ(page->cbAuth->currentIndex(), c.item) << c.stored;
    EXPECT_EQ(page->cbMppe->isVisibleTo(page->cbAuth->parentWidget()), c.mppe) << c.stored;
    EXPECT_EQ(page->cbMppe->currentIndex(), c.mppe ? 3 : 0) << c.stored;
    Apply(page);
    EXPECT_EQ(rig.Setup().WanVpn.AuthType, c.stored == 7 ? 4 : c.stored);
    rig.Setup().CurrentDevice = nullptr;
  }
  // The ordinary router's page has no lists and keeps the stored codes.
  StepRig rig;
  rig.Setup().WanVpn.AuthType = 2;
  auto* page = Show<THQL_S_WAN_PPTP>(rig, "hql_s_wan_pptp");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cbAuth, nullptr);
  page->edServer->setText("vpn.example.net");
  page->edUser->setText("bob");
  page->Password->Edit->setText("Pa$$w0rd");
  Apply(page);
  EXPECT_EQ(rig.Setup().WanVpn.Server, "vpn.example.net");
  EXPECT_EQ(rig.Setup().WanVpn.Login, "bob");
  EXPECT_EQ(rig.Setup().WanVpn.Password, "Pa$$w0rd");
  EXPECT_EQ(rig.Setup().WanVpn.AuthType, 2);
  EXPECT_EQ(rig.Setup().WanType, 2);
  EXPECT_FALSE(rig.Setup().Wan8021x);
}

TEST(HqlPppoePage, TheNoAddressBoxIsKeptAtOnceAndTheServiceNameShowsWithItsBox) {
  StepRig rig;
  rig.Setup().WanIpSettings.Static = true;
  rig.Setup().WanIpSettings.DnsAuto = false;
  auto* page = Show<THQL_S_WAN_PPPoE>(rig, "hql_s_wan_pppoe");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rig.Setup().WanType, 1);
  EXPECT_FALSE(page->edServiceName->isVisibleTo(page->edUser->parentWidget()));
  page->cbNoWanIp->setChecked(true);
  EXPECT_TRUE(rig.Setup().WanPppoe.NoWanIp) << "kept before the page is left";
  page->cbServiceName->setChecked(true);
  EXPECT_TRUE(page->edServiceName->isVisibleTo(page->edUser->parentWidget()));
  page->edServiceName->setText("isp");
  page->edUser->setText("alice");
  Apply(page);
  const TSetup& state = rig.Setup();
  EXPECT_TRUE(state.WanPppoe.UseServiceName);
  EXPECT_EQ(state.WanPppoe.ServiceName, "isp");
  EXPECT_EQ(state.WanPppoe.Login, "alice");
  EXPECT_FALSE(state.WanIpSettings.Static);
  EXPECT_TRUE(state.WanIpSettings.DnsAuto);
}

TEST(Hql8021xPage, TheAccountIsCopiedAsTypedAndKeptOnLeaving) {
  StepRig rig;
  auto* page = Show<THQL_S_8021X>(rig, "hql_s_8021x");
  ASSERT_NE(page, nullptr);
  const TSetup& state = rig.Setup();
  EXPECT_TRUE(state.Wan8021x);
  EXPECT_EQ(state.WanType, 0);
  page->edLogin->setText("carol");
  page->Password->Edit->setText("pw1");
  EXPECT_EQ(state.ChannelLogin, "carol");
  EXPECT_EQ(state.WanVpn.Login, "carol");
  EXPECT_EQ(state.WanPppoe.Login, "carol");
  EXPECT_EQ(state.ChannelPassword, "pw1");
  EXPECT_FALSE(state.Wan8021xLogin.Enabled);
  Apply(page);
  EXPECT_TRUE(state.Wan8021xLogin.Enabled);
  EXPECT_EQ(state.Wan8021xLogin.Login, "carol");
  EXPECT_EQ(state.Wan8021xLogin.Password, "pw1");
}

// The 802.1X page left by Back turns 802.1X on; the kind chosen after it switches it off again,
// on being built and on being left, and keeps the 802.1X account for a way back to its page.
TEST(Hql8021xPage, AnotherKindChosenAfterItLeaves8021xOff) {
  for (const char* type : {"hql_s_wan_pptp", "hql_s_wan_pppoe", "hql_s_wan_l2tp"}) {
    StepRig rig;
    auto* dot1x = Show<THQL_S_8021X>(rig, "hql_s_8021x");
    ASSERT_NE(dot1x, nullptr);
    dot1x->edLogin->setText("carol");
    dot1x->Password->Edit->setText("pw1");
    Apply(dot1x);
    ASSERT_TRUE(rig.Setup().Wan8021xLogin.Enabled);
    TStep* other = rig.Run(type, {"NEXT", "BACK"}).step;
    ASSERT_NE(other, nullptr) << type;
    EXPECT_FALSE(rig.Setup().Wan8021xLogin.Enabled) << type;
    EXPECT_FALSE(rig.Setup().Wan8021x) << type;
    Apply(other);
    EXPECT_FALSE(rig.Setup().Wan8021xLogin.Enabled) << type;
    EXPECT_EQ(rig.Setup().Wan8021xLogin.Login, "carol") << type;
    EXPECT_EQ(rig.Setup().Wan8021xLogin.Password, "pw1") << type;
  }
}

}  // namespace
