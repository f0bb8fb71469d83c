// The rule page and its rule editor, offscreen: the rules with their computers, the editor's
// lists of free applications and the home network's computers, and what accepting the editor
// refuses, keeps or adds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleText.h"
#include "Ordana/steps/portforwarding/TPFS_RULES_LIST.h"
#include "Ordana/steps/portforwarding/TfmRule.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

// Types text key by key as a keyboard of any layout does: QTest's key clicks take ASCII only.
void Type(QLineEdit* edit, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &release);
  }
}

const QString kUsedName = "Указанное название приложения уже существует.";
// The rule page's message says what the editor's note says.
const QString kInvalidName =
    "Название: латинские буквы, цифры, \"-\" и \"_\", без пробелов, не длиннее 32 знаков";
const QString kEmptyName = "Введите название приложения.";
const QString kOverlap = "Указанные порты уже открыты для других приложений.";

std::shared_ptr<THost> Host(const char* ip, const char* name, bool thisPc = false,
                            uint8_t type = dtOther) {
  auto host = std::make_shared<THost>();
  host->Ip = ip;
  host->Mac = "00:11:22:33:44:" + std::string(ip).substr(std::string(ip).rfind('.') + 1);
  host->Name = name;
  host->IsThisPc = thisPc;
  host->DevType = type;
  return host;
}

// The home network the preparation would find: a named computer, an unnamed one, a storage
// device and this PC (listed last, without a name), and the device's FTP rule to the first.
struct RulePageRig {
  StepRig rig;
  PortForwardingStores* stores;

  explicit RulePageRig(bool withHosts = true) {
    auto made = CreatePortForwardingStores(rig.Services());
    stores = static_cast<PortForwardingStores*>(made.get());
    rig.Services().familyStores.Keep(PortForwardingStores::kFamily, std::move(made));
    if (!withHosts) return;
    for (const auto& host :
         {Host("192.168.1.20", "desktop.home"), Host("192.168.1.21", "-"),
          Host("192.168.1.30", "KDX520 EE, nas.home", false, dtNAS), Host("192.168.1.2", "", true)})
      stores->HostList.AddHost(host);
    AddRule("FTP", stores->HostList.Items(0));
  }
  void AddRule(const std::string& service, std::shared_ptr<THost> host) {
    auto rule = std::make_shared<TRule>();
    rule->Service = stores->ServicesList.FindByName(service);
    rule->Host = std::move(host);
    stores->RulesList.Add(rule);
  }
  TPFS_RULES_LIST* Page() {
    auto* page = dynamic_cast<TPFS_RULES_LIST*>(rig.Run("pfs_rules_list", {"NEXT"}).step);
    rig.View().titles[TitleLine::StepName] = "Открытые порты";
    return page;
  }
  std::vector<std::string> Rows(const TPFS_RULES_LIST& page) const {
    std::vector<std::string> rows;
    for (int row = 0; row < stores->RulesList.GetCount(); ++row)
      rows.push_back(page.sgRULES->item(row, 0)->text().toStdString() + " | " +
                     page.sgRULES->item(row, 1)->text().toStdString());
    return rows;
  }
  std::vector<QString> MessageBoxAsked() {
    std::vector<QString> texts;
    for (const auto& question : rig.MessageBox().asked) texts.push_back(question.text);
    return texts;
  }
  QString Note() { return rig.Pages().Notes().WideNoteLabel->text(); }
  bool NoteShown() { return !rig.Pages().Notes().WideNotePanel->isHidden(); }
};

std::vector<QString> Entries(const QComboBox& list) {
  std::vector<QString> entries;
  for (int i = 0; i < list.count(); ++i) entries.push_back(list.itemText(i));
  return entries;
}

void ChooseService(TfmRule& form, const QString& name) {
  const int index = form.cbServiceList->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  form.cbServiceList->setCurrentIndex(index);
}

TEST(RulePage, ListsEachRuleWithItsComputer) {
  RulePageRig rig;
  const auto& hosts = rig.stores->HostList;
  rig.AddRule("HTTP", hosts.Items(1));
  rig.AddRule("Torrent", hosts.Items(2));
  rig.AddRule("TELNET", hosts.Items(3));
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rig.Rows(*page), (std::vector<std::string>{
                                 "20-21 (FTP) | desktop.home (192.168.1.20)",
                                 "80 (HTTP) | 192.168.1.21",
                                 "6880-6881 (Torrent) | KDX520 EE, nas.home (192.168.1.30)",
                                 "23 (TELNET) | 192.168.1.2 (этот компьютер)",
                             }));
  EXPECT_TRUE(page->paEMPTY->isHidden());
  EXPECT_TRUE(page->btADD->isEnabled());
  EXPECT_TRUE(page->btDELETE->isEnabled());
  EXPECT_EQ(page->sgRULES->horizontalHeaderItem(0)->text(), "Порт (Приложение)");
  EXPECT_EQ(page->sgRULES->horizontalHeaderItem(1)->text(), "Компьютер/Сервер");
}

// An application's name is shown as the result page shows it, a number too; a named computer
// that is this PC says so.
TEST(RulePage, CellTexts) {
  struct Case {
    TService service;
    THost host;
    const char* ports;
    const char* computer;
  };
  for (const Case& c : std::vector<Case>{
           {{"1", TService::Tcp, 80, 80}, {"192.168.1.5", "", "-"}, "80 (1)", "192.168.1.5"},
           {{"1234567890", TService::TcpUdp, 27015, 27015, TService::Custom},
            {"192.168.1.5", "", ""},
            "27015 (1234567890)",
            "192.168.1.5"},
           {{"web", TService::TcpUdp, 8080, 8081},
            {"192.168.1.2", "", "pc.home", true},
            "8080-8081 (web)",
            "pc.home (этот компьютер)"},
           {{"HTTP", TService::Tcp, 80, 80}, {"192.168.1.7", "", ""}, "80 (HTTP)", "192.168.1.7"},
       }) {
    SCOPED_TRACE(c.ports);
    EXPECT_EQ(TPFS_RULES_LIST::PortsCell(c.service).toStdString(), c.ports);
    EXPECT_EQ(TPFS_RULES_LIST::HostCell(c.host).toStdString(), c.computer);
    // The result page names the application alike.
    TRulesList rules;
    auto rule = std::make_shared<TRule>();
    rule->Service = std::make_shared<TService>(c.service);
    rule->Host = std::make_shared<THost>(c.host);
    rules.Add(rule);
    EXPECT_NE(portforwarding::RulesSummary(rules).find("<TD>" + std::string(c.ports) + "</TD>"),
              std::string::npos)
        << portforwarding::RulesSummary(rules);
  }
}

TEST(RulePage, AnEmptyListSaysEveryConnectionIsBlocked) {
  RulePageRig rig;
  rig.stores->RulesList.Clear();
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->paEMPTY->isHidden());
  EXPECT_EQ(page->paEMPTY->text(), "  Все входящие соединения блокируются");
  EXPECT_EQ(page->sgRULES->rowCount(), 1);
  EXPECT_TRUE(page->btADD->isEnabled());
  EXPECT_FALSE(page->btDELETE->isEnabled());
  EXPECT_FALSE(rig.NoteShown());
}

// The editor takes the page's place with its own Back and Accept: the free applications with
// the manual entry last, the home network's computers with this PC chosen; Back leaves
// everything as it was.
TEST(RuleEditor, OffersTheFreeApplicationsAndTheHomeNetwork) {
  RulePageRig rig;
  // A name from the device's own listing that no console line may carry is never offered.
  rig.stores->ServicesList.Add(std::make_shared<TService>(
      TService{"Web Server", TService::Tcp, 8000, 8000, TService::Custom}));
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->btADD, Qt::LeftButton);
  ASSERT_TRUE(page->EditorOpen());
  TfmRule& form = page->Form();
  EXPECT_EQ(form.parentWidget(), page->Inner());
  EXPECT_TRUE(page->sgRULES->isHidden());
  EXPECT_EQ(rig.rig.View().titles[TitleLine::StepName], "Добавление порта (приложения)");
  EXPECT_EQ(rig.rig.View().events.back(), "hide-buttons");
  ASSERT_TRUE(page->btBACK && page->btACCEPT);
  EXPECT_EQ(page->btBACK->geometry(), QRect(166, 437, 80, 24));
  EXPECT_EQ(page->btACCEPT->geometry(), QRect(266, 437, 80, 24));
  EXPECT_TRUE(page->btACCEPT->isEnabled());

  const std::vector<QString> services = Entries(*form.cbServiceList);
  EXPECT_EQ(std::count(services.begin(), services.end(), "FTP"), 0) << "the rule uses it";
  EXPECT_EQ(std::count(services.begin(), services.end(), "Web Server"), 0);
  EXPECT_EQ(services.front(), "CounterStrike");
  EXPECT_EQ(services.back(), "(Задать вручную)");
  EXPECT_EQ(services.size(), 11u);
  EXPECT_EQ(
      Entries(*form.cbHostList),
      (std::vector<QString>{"desktop.home / 192.168.1.20", "192.168.1.21",
                            "KDX520 EE, nas.home / 192.168.1.30", "192.168.1.2 - этот компьютер"}));
  EXPECT_EQ(form.cbHostList->currentIndex(), 3);
  // A listed application shows its own ports, locked.
  EXPECT_TRUE(form.edServiceName->isHidden());
  EXPECT_FALSE(form.sePortMin->isEnabled());
  EXPECT_EQ(form.sePortMin->text(), "27015");
  ChooseService(form, "(Задать вручную)");
  EXPECT_FALSE(form.edServiceName->isHidden());
  EXPECT_TRUE(form.sePortMin->isEnabled());
  EXPECT_TRUE(form.sePortMax->isEnabled());

  const int navBuilds = rig.rig.View().navBuilds;
  QTest::mouseClick(page->btBACK, Qt::LeftButton);
  EXPECT_FALSE(page->EditorOpen());
  EXPECT_EQ(rig.rig.View().titles[TitleLine::StepName], "Открытые порты");
  EXPECT_EQ(rig.rig.View().navBuilds, navBuilds + 1) << "the main window's buttons are back";
  EXPECT_FALSE(page->sgRULES->isHidden());
  EXPECT_NE(form.parentWidget(), page->Inner());
  EXPECT_EQ(rig.stores->RulesList.GetCount(), 1);
}

// Accepting refuses a name a rule or a listed application has, an empty name (said as such), an
// invalid name (by the editor's own rule) and ports another rule has open, and stays open; a range
// the rule writers refuse (reversed, or a port that is no number from 1 to 65535) keeps the editor
// open with its note and what was typed; else the rule is added, to the chosen computer, with a new
// application where it was named by hand.
TEST(RuleEditor, AcceptRefusesKeepsOrAdds) {
  struct Case {
    const char* service;  // a listed one, or nullptr: by hand
    const char* name;
    const char* first;
    const char* last;
    QString refused;  // the message, or empty
    const char* row;  // the rule added, or nullptr: the range refused in the editor
  };
  for (const Case& c : std::vector<Case>{
           {nullptr, "web", "8080", "8081", "", "8080-8081 (web) | 192.168.1.2 (этот компьютер)"},
           {"HTTP", "", "", "", "", "80 (HTTP) | 192.168.1.2 (этот компьютер)"},
           {nullptr, "ftp", "5000", "5000", kUsedName, nullptr},
           // A listed application no rule uses yet: typed again, its name would make a second
           // service of that name on the device.
           {nullptr, "radmin", "9100", "9100", kUsedName, nullptr},
           {nullptr, "", "5000", "5000", kEmptyName, nullptr},
           {nullptr, "Мой сервер 1234567890", "5000", "5000", kInvalidName, nullptr},
           {nullptr, "games", "21", "25", kOverlap, nullptr},
           {nullptr, "rev", "9000", "8000", "", nullptr},
           {nullptr, "zero", "7000", "0", "", nullptr},
           {nullptr, "big", "7000", "70000", "", nullptr},
           {nullptr, "word", "7000", "80a", "", nullptr},
       }) {
    SCOPED_TRACE(std::string(c.service ? c.service : "") + c.name);
    RulePageRig rig;
    TPFS_RULES_LIST* page = rig.Page();
    ASSERT_NE(page, nullptr);
    page->AddClick();
    TfmRule& form = page->Form();
    ChooseService(form, c.service ? c.service : "(Задать вручную)");
    if (!c.service) {
      Type(form.edServiceName, c.name);
      form.sePortMin->setText(c.first);
      form.sePortMax->clear();
      QTest::keyClicks(form.sePortMax, c.last);
    }
    const int services = rig.stores->ServicesList.GetCount();
    QTest::mouseClick(page->btACCEPT, Qt::LeftButton);
    const std::vector<QString> asked = rig.MessageBoxAsked();
    if (!c.refused.isEmpty()) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], c.refused);
      EXPECT_EQ(rig.rig.MessageBox().asked[0].ok, "OK");
      EXPECT_TRUE(page->EditorOpen());
      EXPECT_EQ(rig.stores->RulesList.GetCount(), 1);
      continue;
    }
    EXPECT_TRUE(asked.empty());
    if (!c.row) {
      EXPECT_TRUE(page->EditorOpen());
      EXPECT_TRUE(form.laPORTS_NOTE->isVisibleTo(&form));
      EXPECT_EQ(form.laPORTS_NOTE->text(),
                "Порты: числа от 1 до 65535, первый не больше последнего");
      EXPECT_EQ(form.sePortMax->text(), c.last) << "kept as typed";
      EXPECT_EQ(form.edServiceName->text(), c.name);
      EXPECT_FALSE(rig.NoteShown());
      EXPECT_EQ(rig.stores->RulesList.GetCount(), 1);
      EXPECT_EQ(rig.stores->ServicesList.GetCount(), services);
      continue;
    }
    EXPECT_FALSE(page->EditorOpen());
    EXPECT_FALSE(form.laPORTS_NOTE->isVisibleTo(&form));
    ASSERT_EQ(rig.stores->RulesList.GetCount(), 2);
    EXPECT_EQ(rig.Rows(*page).back(), c.row);
    const TRule& rule = *rig.stores->RulesList.Items(1);
    EXPECT_TRUE(rule.FirewallMark && rule.NatMark);
    EXPECT_TRUE(rule.Host->IsThisPc);
    if (c.service) {
      EXPECT_EQ(rule.Service, rig.stores->ServicesList.FindByName(c.service));
      EXPECT_EQ(rig.stores->ServicesList.GetCount(), services);
    } else {
      EXPECT_EQ(rig.stores->ServicesList.GetCount(), services + 1);
      EXPECT_EQ(rule.Service->Kind, TService::Custom);
      EXPECT_EQ(rule.Service->Protocol, TService::TcpUdp);
    }
  }
}

// A refused application named by hand, then a listed one: the listed one is not added twice.
TEST(RuleEditor, AListedApplicationAfterARefusedOneIsNotAddedAgain) {
  RulePageRig rig;
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  page->AddClick();
  TfmRule& form = page->Form();
  ChooseService(form, "(Задать вручную)");
  QTest::keyClicks(form.edServiceName, "ftp");
  page->AcceptClick();
  ASSERT_TRUE(page->EditorOpen());
  const int services = rig.stores->ServicesList.GetCount();
  ChooseService(form, "HTTPS");
  page->AcceptClick();
  EXPECT_FALSE(page->EditorOpen());
  EXPECT_EQ(rig.stores->RulesList.GetCount(), 2);
  EXPECT_EQ(rig.stores->ServicesList.GetCount(), services);
}

// The name field keeps what is typed, as typed; beside it a note says what a name may hold
// while the text holds anything else. The last port follows the first one up.
TEST(RuleEditor, TheFieldsKeepWhatTheRulesTake) {
  RulePageRig rig;
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  page->AddClick();
  TfmRule& form = page->Form();
  ChooseService(form, "(Задать вручную)");
  struct NameCase {
    QString typed;
    bool noted;
  };
  for (const NameCase& c : std::vector<NameCase>{{"myapp1", false},
                                                 {"my-app_1", false},
                                                 {"", false},
                                                 {"my app", true},
                                                 {"Мой сервер 1234567890", true},
                                                 {"web.1!", true}}) {
    SCOPED_TRACE(c.typed.toStdString());
    form.edServiceName->clear();
    Type(form.edServiceName, c.typed);
    EXPECT_EQ(form.edServiceName->text(), c.typed) << "nothing typed is dropped";
    EXPECT_EQ(form.laSERVICE_NAME_NOTE->isVisibleTo(&form), c.noted);
    if (c.noted) {
      EXPECT_EQ(form.laSERVICE_NAME_NOTE->text(),
                "Название: латинские буквы, цифры, \"-\" и \"_\", без пробелов, не длиннее 32 "
                "знаков");
    }
  }
  // A listed application hides the field and its note.
  ChooseService(form, "HTTP");
  EXPECT_FALSE(form.laSERVICE_NAME_NOTE->isVisibleTo(&form));
  ChooseService(form, "(Задать вручную)");
  EXPECT_TRUE(form.laSERVICE_NAME_NOTE->isVisibleTo(&form));
  // The ports stay as typed, each refused range with its note; the listed application shows its
  // own ports and no note.
  for (const auto& [first, last, noted] :
       std::vector<std::tuple<QString, QString, bool>>{{"200", "100", true},
                                                       {"70000", "70000", true},
                                                       {"0", "10", true},
                                                       {"", "10", true},
                                                       {"7000", "27015", false},
                                                       {"80", "80", false}}) {
    SCOPED_TRACE((first + "-" + last).toStdString());
    form.sePortMin->setText(first);
    form.sePortMax->setText(last);
    EXPECT_EQ(form.sePortMin->text(), first);
    EXPECT_EQ(form.sePortMax->text(), last);
    EXPECT_EQ(form.laPORTS_NOTE->isVisibleTo(&form), noted);
    EXPECT_EQ(form.PortsRefused(),
              !portforwarding::PortRangeProblem(first.toInt(), last.toInt()).empty())
        << "the rule writers' rule";
  }
  form.sePortMin->setText("0");
  ChooseService(form, "HTTP");
  EXPECT_FALSE(form.laPORTS_NOTE->isVisibleTo(&form));
  ChooseService(form, "(Задать вручную)");
  // A storage device's application goes to the storage device.
  rig.stores->HostList.FitStorageServices(rig.stores->ServicesList);
  page->BackClick();
  page->AddClick();
  ChooseService(form, "BitTorrentTCP-KDX");
  EXPECT_EQ(form.cbHostList->currentText(), "KDX520 EE, nas.home / 192.168.1.30");
}

// With eight rules Add is off (and says why when pressed anyway); a deleted rule frees its
// place, and its application: a custom one goes with the rule, a listed one is offered again.
TEST(RuleEditor, EightRulesAtMostAndDeletedOnesFreeTheirApplication) {
  RulePageRig rig;
  auto custom =
      std::make_shared<TService>(TService{"web", TService::TcpUdp, 8080, 8081, TService::Custom});
  rig.stores->ServicesList.Add(custom);
  for (const char* name : {"web", "HTTP", "HTTPS", "TELNET", "VNC", "Radmin", "eMuleTCP"})
    rig.AddRule(name, rig.stores->HostList.Items(3));
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->btADD->isEnabled());
  page->AddClick();
  EXPECT_FALSE(page->EditorOpen());
  EXPECT_EQ(rig.rig.MessageBox().shown, (std::vector<QString>{"Нельзя создать больше 8 правил!"}));

  for (const char* deleted : {"web", "HTTP"}) {
    SCOPED_TRACE(deleted);
    const auto rows = rig.Rows(*page);
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
      return row.find(std::string("(") + deleted + ")") != std::string::npos;
    });
    ASSERT_NE(at, rows.end());
    page->sgRULES->selectRow(static_cast<int>(at - rows.begin()));
    QTest::mouseClick(page->btDELETE, Qt::LeftButton);
    EXPECT_TRUE(page->btADD->isEnabled());
    page->AddClick();
    const std::vector<QString> offered = Entries(*page->Form().cbServiceList);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), deleted),
              std::string(deleted) == "web" ? 0 : 1);
    page->BackClick();
  }
  EXPECT_EQ(rig.stores->ServicesList.FindByName("web"), nullptr);
}

// No computer found: the editor can only go back.
TEST(RuleEditor, WithoutAComputerNothingCanBeAccepted) {
  RulePageRig rig(false);
  TPFS_RULES_LIST* page = rig.Page();
  ASSERT_NE(page, nullptr);
  page->AddClick();
  ASSERT_TRUE(page->btACCEPT);
  EXPECT_EQ(page->Form().cbHostList->count(), 0);
  EXPECT_FALSE(page->btACCEPT->isEnabled());
  ChooseService(page->Form(), "HTTP");
  page->AcceptClick();
  EXPECT_TRUE(page->EditorOpen());
  EXPECT_EQ(rig.stores->RulesList.GetCount(), 0);
  EXPECT_TRUE(page->btBACK->isEnabled());
  page->BackClick();
  EXPECT_FALSE(page->EditorOpen());
}

}  // namespace
