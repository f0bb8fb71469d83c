// The manual channel editor's pages on an offscreen page host, run through the step factory
// over a scenario laid out as the sample one leads through them: fields are typed into, the
// list's own buttons pressed, and the channels read back from the channel store's file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <sys/stat.h>

#include <functional>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/router/DeviceSetupLines.h"
#include "Ordana/steps/router/TStepMChannelList.h"
#include "Ordana/steps/router/TStepMConnection.h"
#include "Ordana/steps/router/TStepMDNS.h"
#include "Ordana/steps/router/TStepMIPaddresses.h"
#include "Ordana/steps/router/TStepMLANDHCP.h"
#include "Ordana/steps/router/TStepMLANIP.h"
#include "Ordana/steps/router/TStepMModulation.h"
#include "Ordana/steps/router/TStepMNAT.h"
#include "Ordana/steps/router/TStepMRegim.h"
#include "Ordana/steps/router/TStepLoginPassword.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Platform/xml/XmlDocument.h"
#include "tests/Ordana/steps/PageChain.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace {

enum : int32_t {
  kList = 200,
  kAdd,
  kRegim,
  kDel,
  kCheck,
  kNeedLogin,
  kNeedNat,
  kLogin,
  kNat,
  kNeedConnection,
  kDone,
  kConnection,
  kIpAddresses,
  kNeedIp
};
constexpr int32_t kDeadEnd = 1;

struct EditorPages : SampleStoresRig {
  PageView pageView;
  EditorPages() : SampleStoresRig("R-5300") {
    Services().view = &pageView;
    Pages().HostWindow().show();
    Step(kList, "manual_channel_list",
         {{"_Add", kAdd}, {"_Edit", kRegim}, {"_Del", kDel}, {"NEXT", kDone}});
    Step(kAdd, "algoritm_manual_add_channel", {{"ManualRegim", kRegim}});
    Step(kDel, "algoritm_manual_del_channel", {{"ManualChannelList", kList}});
    Step(kRegim, "manual_regim", {{"PRIOR", kList}, {"NEXT", kCheck}});
    Step(kCheck, "algoritm_check_vpi_vci",
         {{"ManualRegim", kRegim}, {"AlgoritmManualIsNeedLoginPass", kNeedLogin}});
    Step(kNeedLogin, "algoritm_manual_is_need_login_pass",
         {{"ManualLoginPassword", kLogin}, {"AlgoritmManualIsNeedNAT", kNeedNat}});
    Step(kLogin, "algoritm_manual_ceck_login_pass", {{"AlgoritmManualIsNeedNAT", kNeedNat}});
    Step(kNeedNat, "algoritm_manual_is_need_nat",
         {{"ManualNAT", kNat}, {"AlgoritmIsNeedConnection", kNeedConnection}});
    Step(kNat, "manual_nat", {{"NEXT", kNeedConnection}});
    Step(kNeedConnection, "algoritm_manual_is_need_connection",
         {{"ManualConnection", kConnection}, {"ManualIPaddresses", kIpAddresses}});
    Step(kConnection, "manual_connection", {{"NEXT", kNeedIp}});
    Step(kNeedIp, "algoritm_manual_is_need_ip",
         {{"ManualIPaddresses", kIpAddresses}, {"Skip", kList}});
    Step(kIpAddresses, "manual_ip_addresses", {{"NEXT", kList}});
    Step(kDone, "progress", {});
  }
  void Step(int32_t id, std::string_view type, std::vector<std::pair<std::string, int32_t>> trans) {
    ChainStep(Scenario(), id, type, trans);
  }
  template <class Page>
  Page& Open(int32_t id) {
    Factory().RunStep(id);
    return Current<Page>();
  }
  template <class Page>
  Page& Current() {
    return ShownPage<Page>(pageView);
  }
  // What a navigation button does: the page's Apply, then its transition unless refused.
  bool Press(const std::string& name) { return PressNavButton(pageView, Factory(), name); }
  void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  QString Note() {
    const NotePanels& n = Pages().Notes();
    return n.NotePanel && !n.NotePanel->isHidden() ? n.NoteLabel->text() : QString();
  }
  TPVC& Channel(std::size_t i) { return *providers->ChannelList.at(i); }
};

// Types each character as a key that carries it, whatever the keyboard.
void Retype(QLineEdit* edit, const QString& text) {
  edit->clear();
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TypeAddress(CEditIPAddr* edit, const QString& address) {
  const QStringList parts = address.split('.');
  for (int i = 0; i < 4; ++i) {
    edit->Field(i)->clear();
    QTest::keyClicks(edit->Field(i), parts.value(i));
  }
}

QStringList Entries(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

// Two channels made on the list, then saved the way the set-up saves them: the file holds both
// with their own IDs and what was typed, and only its owner can read it.
TEST(ManualEditor, TwoChannelsAddedOnTheListAreStored) {
  EditorPages rig;
  TStepMChannelList& empty = rig.Open<TStepMChannelList>(kList);
  EXPECT_EQ(empty.sgCHANNEL_LIST->rowCount(), 1) << "one empty row";
  EXPECT_FALSE(empty.Buttons[0]->isHidden());
  EXPECT_TRUE(empty.Buttons[1]->isHidden());
  EXPECT_TRUE(empty.Buttons[2]->isHidden());
  EXPECT_EQ(empty.Buttons[0]->text(), "<CHANNEL_LIST_BUTTON_1>");
  rig.Click(empty.Buttons[0]);

  TStepMRegim& first = rig.Current<TStepMRegim>();
  EXPECT_EQ(Entries(first.cbENCAPSULATION),
            (QStringList{"PPPoA", "RFC 1483", "ENET ENCAP", "PPPoE"}));
  EXPECT_EQ(first.cbENCAPSULATION->currentText(), "PPPoE");
  EXPECT_FALSE(first.edSERVICE_NAME->isHidden()) << "PPPoE has a service name";
  Retype(first.edPVC_NAME, "Internet");
  Retype(first.edVCI, "35");
  ASSERT_TRUE(rig.Press("NEXT"));
  // PPPoE: the login decision, then NAT for a routed channel.
  TStepMNAT& nat = rig.Current<TStepMNAT>();
  EXPECT_EQ(nat.cbNAT->currentText(), "SUA Only");
  nat.cbNAT->setCurrentText("Full Feature");
  ASSERT_TRUE(rig.Press("NEXT"));
  TStepMConnection& connection = rig.Current<TStepMConnection>();
  EXPECT_TRUE(connection.rbNAILED_UP->isChecked());
  EXPECT_FALSE(connection.edMAX_IDLE_TIME->isEnabled());
  QTest::mouseClick(connection.rbON_DEMAND, Qt::LeftButton);
  EXPECT_TRUE(connection.edMAX_IDLE_TIME->isEnabled());
  Retype(connection.edMAX_IDLE_TIME, "600");
  ASSERT_TRUE(rig.Press("NEXT"));
  rig.Current<TStepMIPaddresses>();
  ASSERT_TRUE(rig.Press("NEXT"));

  TStepMChannelList& one = rig.Current<TStepMChannelList>();
  ASSERT_EQ(one.sgCHANNEL_LIST->rowCount(), 1);
  EXPECT_EQ(one.sgCHANNEL_LIST->item(0, 0)->text(), "Internet");
  EXPECT_EQ(one.sgCHANNEL_LIST->item(0, 2)->text(), "35");
  EXPECT_FALSE(one.Buttons[1]->isHidden());
  rig.Click(one.Buttons[0]);

  TStepMRegim& second = rig.Current<TStepMRegim>();
  EXPECT_EQ(Entries(second.cbENCAPSULATION), QStringList{"RFC 1483"})
      << "a bridge offers only RFC 1483";
  EXPECT_TRUE(second.edSERVICE_NAME->isHidden());
  Retype(second.edVCI, "35");
  ASSERT_TRUE(rig.Press("NEXT"));
  // The pair of the first channel: back to the page with the reason.
  TStepMRegim& again = rig.Current<TStepMRegim>();
  EXPECT_EQ(rig.Note(), "<VPIVCI_ERROR3>");
  EXPECT_EQ(rig.Setup().ManualChannelMode, 0);
  again.cbPVC_TYPE->setCurrentIndex(2);
  Retype(again.edVPI, "1");
  Retype(again.edVCI, "100");
  ASSERT_TRUE(rig.Press("NEXT"));
  rig.Current<TStepMIPaddresses>();  // bridged RFC 1483: no NAT, no connection kind
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Current<TStepMChannelList>().sgCHANNEL_LIST->rowCount(), 2);

  TXMLChannel store(rig.Setup(), *rig.providers);
  store.Save(false);
  struct stat st {};
  ASSERT_EQ(::stat(store.FileName().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  rig.providers->ChannelList.clear();
  ASSERT_TRUE(store.Load());
  ASSERT_EQ(rig.providers->ChannelList.size(), 2u);
  const TPVC& a = rig.Channel(0);
  const TPVC& b = rig.Channel(1);
  EXPECT_EQ(a.ID, "1");
  EXPECT_EQ(b.ID, "2");
  EXPECT_EQ(a.PVC_NAME, "Internet");
  EXPECT_EQ(a.MODE, "Routing");
  EXPECT_EQ(a.ENCAPSULATION, "PPPoE");
  EXPECT_EQ(a.NAT, "Full Feature");
  EXPECT_EQ(a.NAILED_UP, "False");
  EXPECT_EQ(a.MAX_IDLE_TIME, "600");
  EXPECT_EQ(a.VCI, "35");
  EXPECT_EQ(b.PVC_NAME, "2") << "an empty name is the channel's number";
  EXPECT_EQ(b.MODE, "Bridge");
  EXPECT_EQ(b.VPI, "1");
  EXPECT_EQ(b.VCI, "100");
  EXPECT_EQ(b.PVC_TYPE, 2);
  EXPECT_EQ(b.GROUP_ISP, "2");
}

TEST(ManualEditor, EditAndDeleteWorkOnTheChosenRow) {
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE").PVC_NAME = "one";
  rig.AddChannel("Bridge", "RFC 1483").SERVICE_NAME = "two";
  rig.AddChannel("Bridge", "RFC 1483").PVC_NAME = "three";
  TStepMChannelList& list = rig.Open<TStepMChannelList>(kList);
  EXPECT_EQ(list.sgCHANNEL_LIST->item(1, 0)->text(), "two")
      << "the service name stands in for an empty name";
  list.sgCHANNEL_LIST->selectRow(1);
  rig.Click(list.Buttons[1]);
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 1);
  EXPECT_TRUE(rig.Setup().RebuildPortGrid);
  EXPECT_TRUE(rig.Setup().ReloadChannels);
  ASSERT_TRUE(rig.Press("PRIOR"));

  TStepMChannelList& back = rig.Current<TStepMChannelList>();
  back.sgCHANNEL_LIST->selectRow(2);
  rig.Click(back.Buttons[2]);
  TStepMChannelList& shorter = rig.Current<TStepMChannelList>();
  ASSERT_EQ(shorter.sgCHANNEL_LIST->rowCount(), 2);
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 1) << "the index follows the deleted last row";
  shorter.sgCHANNEL_LIST->selectRow(0);
  rig.Click(shorter.Buttons[2]);
  EXPECT_EQ(rig.Current<TStepMChannelList>().sgCHANNEL_LIST->rowCount(), 2)
      << "the first channel stays";

  rig.Current<TStepMChannelList>().sgCHANNEL_LIST->selectRow(1);
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 1);
}

struct FieldCase {
  const char* edit;  // edVPI, edVCI or edSERVICE_NAME
  const char* typed;
  const char* text;  // what the edit holds after
  const char* note;  // the note shown, "" for none
};

class ChannelFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ChannelFields, FilterAndCheckWhatIsTyped) {
  const FieldCase& c = GetParam();
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE");
  TStepMRegim& page = rig.Open<TStepMRegim>(kRegim);
  QLineEdit* edit = std::string(c.edit) == "edVPI"   ? page.edVPI
                    : std::string(c.edit) == "edVCI" ? page.edVCI
                                                     : page.edSERVICE_NAME;
  ASSERT_NE(edit, nullptr);
  Retype(edit, c.typed);
  EXPECT_EQ(edit->text(), c.text);
  EXPECT_EQ(rig.Note(), c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelFields,
    ::testing::Values(
        FieldCase{"edVPI", "300", "300", "<VPIVCI_ERROR1>"}, FieldCase{"edVPI", "12", "12", ""},
        FieldCase{"edVPI", "1a", "1", "<VPIVCI_ERROR4>"},
        FieldCase{"edVCI", "20", "20", "<VPIVCI_ERROR2>"},
        FieldCase{"edVCI", "70000", "70000", "<VPIVCI_ERROR2>"}, FieldCase{"edVCI", "35", "35", ""},
        FieldCase{"edVCI", "x", "", "<VPIVCI_ERROR4>"}, FieldCase{"edVCI", "123456", "12345", ""},
        FieldCase{"edSERVICE_NAME", "a b", "ab", "<edSERVICE_NAMEKeyPressError>"},
        FieldCase{"edSERVICE_NAME", "isp-1", "isp-1", ""},
        FieldCase{"edSERVICE_NAME", "тест", "", "<edSERVICE_NAMEKeyPressError>"}));

struct LeaveCase {
  const char* vpi;
  const char* vci;
  const char* note;    // "" when the page may be left
  const char* stored;  // VPI/VCI of the channel after going back (it had 0/33)
};

class LeavingTheChannelPage : public ::testing::TestWithParam<LeaveCase> {};

// Pasted or cleared edits get past the key filter; leaving the page refuses what the command
// builders could not use, so no later step fails on it.
TEST_P(LeavingTheChannelPage, RefusesAnAtmAddressOutOfRange) {
  const LeaveCase& c = GetParam();
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE");
  TStepMRegim& page = rig.Open<TStepMRegim>(kRegim);
  page.edVPI->setText(c.vpi);
  page.edVCI->setText(c.vci);
  const bool left = rig.Press("NEXT");
  EXPECT_EQ(left, std::string(c.note).empty());
  EXPECT_EQ(rig.Note(), c.note);
  EXPECT_EQ(rig.Channel(0).VCI, left ? c.vci : "33");
}

// Going back is never refused: the page is left whatever the ATM address, with what was typed
// stored except a VPI or VCI the command builders could not use.
TEST_P(LeavingTheChannelPage, GoesBackWhateverTheAtmAddress) {
  const LeaveCase& c = GetParam();
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE");
  TStepMRegim& page = rig.Open<TStepMRegim>(kRegim);
  page.edPVC_NAME->setText("tv");
  page.edVPI->setText(c.vpi);
  page.edVCI->setText(c.vci);
  EXPECT_TRUE(rig.Press("PRIOR"));
  EXPECT_NO_THROW(rig.Current<TStepMChannelList>());
  EXPECT_EQ(rig.Channel(0).PVC_NAME, "tv");
  EXPECT_EQ(rig.Channel(0).VPI + "/" + rig.Channel(0).VCI, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingTheChannelPage,
                         ::testing::Values(LeaveCase{"", "35", "<VPIVCI_ERROR1>", "0/35"},
                                           LeaveCase{"256", "35", "<VPIVCI_ERROR1>", "0/35"},
                                           LeaveCase{"0", "65536", "<VPIVCI_ERROR2>", "0/33"},
                                           LeaveCase{"x1", "35", "<VPIVCI_ERROR1>", "0/35"},
                                           LeaveCase{"0", "", "<VPIVCI_ERROR2>", "0/33"},
                                           LeaveCase{"0", "31", "<VPIVCI_ERROR2>", "0/33"},
                                           LeaveCase{"0", "3 2", "<VPIVCI_ERROR2>", "0/33"},
                                           LeaveCase{"0", "32", "", "0/32"},
                                           LeaveCase{"255", "65535", "", "255/65535"}));

// A manual pass after an earlier one that left the channel index further on: the default channel
// is the one the page shows and edits, and what is typed is what the set-up gets.
TEST(ManualEditor, TheDefaultChannelOfALaterPassIsTheOneEdited) {
  EditorPages rig;
  TXMLChannel saved(rig.Setup(), *rig.providers);  // no channels saved by an earlier run
  rig.Devices().channels = &saved;
  constexpr int32_t kLoad = 300;
  rig.Step(kLoad, "algoritm_load_channels", {{"Manual regim", kRegim}});
  rig.Setup().ManualMode = true;
  rig.Setup().CurrentChannelIndex = 2;  // where a tariff of three channels left it
  TStepMRegim& page = rig.Open<TStepMRegim>(kLoad);
  EXPECT_EQ(page.edVCI->text(), "32");
  page.edVPI->setText("8");
  page.edVCI->setText("35");
  EXPECT_TRUE(rig.Press("NEXT"));
  ASSERT_EQ(rig.providers->ChannelList.size(), 1u);
  EXPECT_EQ(rig.Channel(0).VPI + "/" + rig.Channel(0).VCI, "8/35");
}

// With no channel at the current index the page has nothing to store: it does not go on, and the
// check behind it sends the scenario back to it.
TEST(ManualEditor, NoCurrentChannelGoesNoFurther) {
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE");
  rig.Setup().CurrentChannelIndex = 1;
  rig.Open<TStepMRegim>(kRegim);
  EXPECT_FALSE(rig.Press("NEXT"));
  rig.Factory().RunStep(kCheck);
  EXPECT_NO_THROW(rig.Current<TStepMRegim>()) << "the check leads back to the channel page";
  EXPECT_TRUE(rig.Press("PRIOR"));
  EXPECT_EQ(rig.Channel(0).VCI, "33");
}

// Provider data spell it "ENET_ENCAP", the editor "ENET ENCAP": both are read, and the channel
// keeps the provider data's spelling, which the command builders and the login steps compare.
TEST(ManualEditor, EnetEncapIsReadInBothSpellingsAndStoredInOne) {
  for (const char* spelling : {"ENET_ENCAP", "ENET ENCAP"}) {
    EditorPages rig;
    TPVC& channel = rig.AddChannel("ROUTING", spelling);
    channel.WAN_IP_STATIC = "TRUE";
    channel.WAN_IP = "10.0.0.2";
    channel.WAN_MASK = "255.255.255.0";
    channel.WAN_ENET_ENCAP_GATE = "10.0.0.1";
    TStepMRegim& page = rig.Open<TStepMRegim>(kRegim);
    EXPECT_EQ(page.cbENCAPSULATION->currentText(), "ENET ENCAP") << spelling;
    ASSERT_TRUE(rig.Press("NEXT"));
    EXPECT_EQ(channel.ENCAPSULATION, "ENET_ENCAP");
    rig.Current<TStepMNAT>();
    ASSERT_TRUE(rig.Press("NEXT"));
    TStepMIPaddresses& ip = rig.Current<TStepMIPaddresses>();
    ASSERT_NE(ip.edMASK, nullptr) << spelling;
    ASSERT_NE(ip.edGATE, nullptr);
    QString gate;
    ip.edGATE->GetText(gate);
    EXPECT_EQ(gate, "10.0.0.1");
  }
}

TEST(ManualEditor, BridgeChannelLosesItsLanDhcp) {
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE");
  TPVC& bridge = rig.AddChannel("BRIDGE", "RFC 1483");
  bridge.LAN_DHCP = "True";
  bridge.VCI = "34";
  rig.Setup().CurrentChannelIndex = 1;
  rig.Open<TStepMRegim>(kRegim);
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(bridge.LAN_DHCP, "False");
}

TEST(AddressPage, DhcpAndDnsBoxesEnableTheirEdits) {
  EditorPages rig;
  TPVC& channel = rig.AddChannel("Routing", "PPPoE");
  channel.WAN_IP_STATIC = "False";
  TStepMIPaddresses& page = rig.Open<TStepMIPaddresses>(kIpAddresses);
  EXPECT_NE(page.edMASK, nullptr) << "a fixed address goes out with its mask";
  EXPECT_EQ(page.edGATE, nullptr) << "only ENET ENCAP has a gateway";
  EXPECT_TRUE(page.cbDHCP->isChecked());
  EXPECT_TRUE(page.cbDNS->isChecked());
  EXPECT_TRUE(page.cbDNS->isEnabled());
  EXPECT_FALSE(page.edIP->isEnabled());
  EXPECT_FALSE(page.edDNS1->isEnabled());
  page.cbDNS->click();
  EXPECT_FALSE(page.edDNS1->isEnabled())
      << "an address from the provider keeps its DNS servers too";
  page.cbDHCP->click();
  EXPECT_TRUE(page.edIP->isEnabled());
  EXPECT_TRUE(page.cbDNS->isChecked());
  EXPECT_FALSE(page.cbDNS->isEnabled());
  EXPECT_FALSE(page.edDNS1->isEnabled());
  EXPECT_FALSE(page.laDNS1->isEnabled());

  TypeAddress(page.edIP, "10.1.2.300");
  EXPECT_TRUE(rig.Note().contains("255")) << rig.Note().toStdString();
  TypeAddress(page.edIP, "10.1.2.3");
  EXPECT_EQ(rig.Note(), "");
  TypeAddress(page.edMASK, "255.255.255.0");
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(channel.WAN_IP_STATIC, "True");
  EXPECT_EQ(channel.WAN_IP, "10.1.2.3");
  EXPECT_EQ(channel.WAN_MASK, "255.255.255.0");
  EXPECT_EQ(rig.Setup().FixedWanIp, "10.1.2.3");
}

// A fixed address typed on the channel's address page, and the note NEXT stays with (none: the
// page takes it).
struct FixedAddressCase {
  const char* name;
  const char* encapsulation;
  const char* ip;
  const char* mask;
  const char* gate;  // typed where the page has a gateway (ENET ENCAP)
  const AddedText* note;
  const char* lan = nullptr;  // the router's LAN the note names
};

class FixedAddressRule : public ::testing::TestWithParam<FixedAddressCase> {};

// The page holds NEXT back for exactly the fixed addresses the device set-up refuses, by its rule
// (devicesetup::CheckFixedAddresses over the channel the page would store and the router's LAN),
// with a note that says what is wrong; what was typed stays on the page and out of the channel.
TEST_P(FixedAddressRule, ThePageRefusesWhatTheSetUpRefuses) {
  const FixedAddressCase& c = GetParam();
  EditorPages rig;
  rig.Setup().LanIp = "192.168.1.1";
  rig.Setup().LanMask = "255.255.255.0";
  TPVC& channel = rig.AddChannel("Routing", c.encapsulation);
  channel.WAN_IP_STATIC = "True";
  TStepMIPaddresses& page = rig.Open<TStepMIPaddresses>(kIpAddresses);
  TypeAddress(page.edIP, c.ip);
  TypeAddress(page.edMASK, c.mask);
  if (page.edGATE) TypeAddress(page.edGATE, c.gate);
  EXPECT_EQ(!rig.Press("NEXT"), c.note != nullptr);
  const QString note = c.note ? BuiltInText(*c.note) : QString();
  EXPECT_EQ(rig.Note(), c.lan ? note.arg(c.lan) : note);
  EXPECT_EQ(manualpages::AddressText(*page.edIP), c.ip) << "what was typed stays";
  EXPECT_EQ(channel.WAN_IP, c.note ? "" : c.ip);
  TPVC typed = channel;
  typed.WAN_IP = c.ip;
  typed.WAN_MASK = c.mask;
  typed.WAN_ENET_ENCAP_GATE = c.gate;
  typed.WAN_IP_STATIC = "True";
  EXPECT_EQ(
      devicesetup::FixedAddressRefused(typed, devicesetup::RouterLans(rig.Setup())).has_value(),
      c.note != nullptr)
      << "the set-up's rule";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedAddressRule,
    ::testing::Values(
        FixedAddressCase{"Taken", "PPPoE", "10.20.30.40", "255.255.255.0", "", nullptr},
        FixedAddressCase{"Loopback", "PPPoE", "127.0.0.1", "255.255.255.0", "",
                         &addedtexts::kWanAddressNotHost},
        FixedAddressCase{"MaskWithHoles", "PPPoE", "10.20.30.40", "255.0.255.0", "",
                         &addedtexts::kWanMaskWrong},
        FixedAddressCase{"NoMask", "PPPoE", "10.20.30.40", "", "",
                         &addedtexts::kWanAddressMaskIncomplete},
        FixedAddressCase{"EnetTaken", "ENET_ENCAP", "10.20.30.40", "255.255.255.0", "10.20.30.1",
                         nullptr},
        FixedAddressCase{"EnetGatewayOutside", "ENET_ENCAP", "10.20.30.40", "255.255.255.0",
                         "10.20.31.1", &addedtexts::kWanGateOutside},
        FixedAddressCase{"TheRoutersLanAddress", "PPPoE", "192.168.1.1", "255.255.255.0", "",
                         &addedtexts::kWanAddressInLan, "192.168.1.0/24"},
        FixedAddressCase{"AHostOfTheRoutersLan", "ENET_ENCAP", "192.168.1.50", "255.255.255.0",
                         "192.168.1.254", &addedtexts::kWanAddressInLan, "192.168.1.0/24"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanPages, AddressGoesToTheFirstChannelAndThePoolFollowsTheDevice) {
  EditorPages rig;
  TPVC& first = rig.AddChannel("Routing", "PPPoE");
  first.LAN_IP = "192.168.1.1";
  first.LAN_MASK = "255.255.255.0";
  TPVC& second = rig.AddChannel("Bridge", "RFC 1483");
  rig.Setup().CurrentChannelIndex = 1;
  rig.Step(300, "manual_lan_ip", {{"NEXT", 301}});
  rig.Step(301, "manual_lan_dhcp", {{"NEXT", kDeadEnd}});
  TStepMLANIP& lan = rig.Open<TStepMLANIP>(300);
  QString shown;
  lan.edLAN_IP->GetText(shown);
  EXPECT_EQ(shown, "192.168.1.1");
  TypeAddress(lan.edLAN_IP, "192.168.5.1");
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(first.LAN_IP, "192.168.5.1");
  EXPECT_EQ(second.LAN_IP, "");
  EXPECT_EQ(rig.Setup().LanIp, "192.168.5.1");

  // The device answers at 127.0.0.1, outside 192.168.1.0/24: the pool starts right after it.
  TStepMLANDHCP& dhcp = rig.Current<TStepMLANDHCP>();
  dhcp.edCLIENT_IP_POOL_START_ADDRESS->GetText(shown);
  EXPECT_EQ(shown, "127.0.0.2");
  Retype(dhcp.edSIZE_CLIENT_IP_POOL, "20");
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(second.LAN_DHCP_IP_POOL_START_ADDRESS, "127.0.0.2");
  EXPECT_EQ(second.LAN_DHCP_IP_POOL_CLIENT_SIZE, "20");
  EXPECT_EQ(rig.Setup().DhcpPoolSize, "20");
}

TEST(DnsPage, AutomaticServersAreZeroAddresses) {
  EditorPages rig;
  rig.Setup().Dns1 = rig.Setup().Dns2 = "0.0.0.0";
  rig.Step(300, "manual_dns", {{"NEXT", kDeadEnd}});
  TStepMDNS& page = rig.Open<TStepMDNS>(300);
  EXPECT_TRUE(page.cbMANUAL_DNS->isChecked());
  EXPECT_FALSE(page.edDNS1->isEnabled());
  page.cbMANUAL_DNS->click();
  EXPECT_TRUE(page.edDNS1->isEnabled());
  TypeAddress(page.edDNS1, "10.0.0.53");
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Setup().Dns1, "10.0.0.53");
  EXPECT_EQ(rig.Setup().Dns2, "0.0.0.0");
}

// R-5300 offers both annexes; its sample firmware gets the Annex M modulations added here.
TEST(ModulationPage, AnnexBDropsTheAnnexMEntriesWhenClicked) {
  EditorPages rig;
  const std::string file = rig.ProgramDir().toStdString() + "device.xml";
  platform::xml::XmlDocument doc = platform::xml::XmlDocument::LoadFile(file);
  for (auto model : doc.Root().Children())
    if (devicetext::NamespaceValue(model) == "R-5300")
      for (auto firmware : model.Children())
        for (auto section : firmware.Children())
          if (devicetext::ElementName(section) == "MODULATIONS")
            for (const char* m : {"adsl2_annexm", "readsl2"})
              section.AddChild(devicetext::Encode(std::string("X") + m), devicetext::Encode(m));
  doc.SaveToFile(file, 0644);
  TXMLDevice devices(rig.Setup());
  struct Restore {
    EditorPages& rig;
    TXMLDevice* before;
    ~Restore() { rig.Devices().models = before; }
  } restore{rig, rig.Devices().models};
  rig.Devices().models = &devices;
  rig.Setup().Model = "R-5300";
  devices.FindModel("R-5300", rig.Setup().ModelNode);
  devices.NewestFirmware(rig.Setup().ModelNode, rig.Setup().TargetFirmware);
  rig.Setup().Modulation = "ADSL2+";
  rig.Setup().AnnexB = true;
  rig.Step(300, "manual_modulation", {{"NEXT", kDeadEnd}});
  TStepMModulation& page = rig.Open<TStepMModulation>(300);
  EXPECT_TRUE(Entries(page.cbMODULATION).contains("readsl2")) << "not filtered when built";
  EXPECT_EQ(page.cbMODULATION->currentText(), "ADSL2+");
  ASSERT_NE(page.rbAnnexB, nullptr);
  EXPECT_TRUE(page.rbAnnexB->isChecked());
  EXPECT_EQ(rig.Note(), "<Modulation>");
  QTest::mouseClick(page.rbAnnexB, Qt::LeftButton);
  EXPECT_FALSE(Entries(page.cbMODULATION).contains("readsl2"));
  EXPECT_FALSE(Entries(page.cbMODULATION).contains("adsl2_annexm"));
  EXPECT_EQ(page.cbMODULATION->currentText(), "ADSL2+");
  page.rbAnnexA->click();
  EXPECT_TRUE(Entries(page.cbMODULATION).contains("readsl2"));
  page.cbMODULATION->setCurrentText("readsl2");
  ASSERT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Setup().Modulation, "readsl2");
  EXPECT_FALSE(rig.Setup().AnnexB);
}

// Whether the device set-up refuses the values the wizard holds now: its script built over the
// sample model as the set-up builds it, a value no console line takes refused.
bool SetupRefuses(EditorPages& rig) {
  rig.Setup().Model = "R-5300";
  rig.devices->FindModel("R-5300", rig.Setup().ModelNode);
  rig.devices->NewestFirmware(rig.Setup().ModelNode, rig.Setup().TargetFirmware);
  TComList commands(rig.Setup(), *rig.devices, *rig.providers);
  try {
    commands.BuildSetupScript();
    return false;
  } catch (const CommandValueError&) {
    return true;
  }
}

// A field of the manual editor whose value goes into a line of the device set-up.
struct SetupField {
  const char* encapsulation;  // of the channel the page edits
  // Opens the field's page; its edit.
  std::function<QLineEdit*(EditorPages&)> open;
  const char* caption;  // the caption key the page's note names
  // Where the page stores the value and the set-up reads it.
  std::function<std::string&(EditorPages&)> stored;
};

const SetupField kServiceName{
    "PPPoE", [](EditorPages& rig) { return rig.Open<TStepMRegim>(kRegim).edSERVICE_NAME; },
    "<laNAME_SERVICE>",
    [](EditorPages& rig) -> std::string& { return rig.Channel(0).SERVICE_NAME; }};
// A service name the set-up writes no line with.
const SetupField kBridgedServiceName{"RFC 1483", kServiceName.open, kServiceName.caption,
                                     kServiceName.stored};
const SetupField kPoolSize{
    "PPPoE",
    [](EditorPages& rig) {
      rig.Step(301, "manual_lan_dhcp", {{"NEXT", kDeadEnd}});
      return rig.Open<TStepMLANDHCP>(301).edSIZE_CLIENT_IP_POOL;
    },
    "<laSIZE_CLIENT_IP_POOL>",
    [](EditorPages& rig) -> std::string& { return rig.Setup().DhcpPoolSize; }};

struct FieldValueCase {
  const SetupField* field;
  const char* value;  // pasted into the edit
  bool refused;       // by going on and by the set-up alike
};

class SetupFieldRule : public ::testing::TestWithParam<FieldValueCase> {};

// A page refuses the value its set-up refuses, by the set-up's rule, and takes every other: a
// refused one is not stored, and the note names the field.
TEST_P(SetupFieldRule, ThePageRefusesWhatTheSetUpRefuses) {
  const FieldValueCase& c = GetParam();
  EditorPages rig;
  rig.AddChannel("Routing", c.field->encapsulation).WAN_IP_STATIC = "False";
  QLineEdit* edit = c.field->open(rig);
  edit->setText(QString::fromUtf8(c.value));
  ASSERT_EQ(edit->text().toStdString(), c.value) << "pasted as it is";
  EXPECT_EQ(!rig.Press("NEXT"), c.refused);
  EXPECT_EQ(rig.Note().contains(c.field->caption), c.refused) << rig.Note().toStdString();
  EXPECT_EQ(c.field->stored(rig) == c.value, !c.refused);
  c.field->stored(rig) = c.value;
  EXPECT_EQ(SetupRefuses(rig), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupFieldRule,
    ::testing::Values(
        FieldValueCase{&kServiceName, "isp", false}, FieldValueCase{&kServiceName, "", false},
        FieldValueCase{&kServiceName, "a b", false}, FieldValueCase{&kServiceName, "тест", false},
        FieldValueCase{&kServiceName, "i\tsp", true}, FieldValueCase{&kServiceName, "i\r\nx", true},
        FieldValueCase{&kServiceName, "i\x7f", true},
        FieldValueCase{&kBridgedServiceName, "i\tsp", false},
        FieldValueCase{&kPoolSize, "20", false}, FieldValueCase{&kPoolSize, "", false},
        FieldValueCase{&kPoolSize, "abc", false}, FieldValueCase{&kPoolSize, "2 0", false},
        FieldValueCase{&kPoolSize, "ü", false}, FieldValueCase{&kPoolSize, "x\u0085", false},
        FieldValueCase{&kPoolSize, "20\t", true}, FieldValueCase{&kPoolSize, "20\r\nlan", true},
        FieldValueCase{&kPoolSize, "\x7f", true}));

// A login and password typed on the channel's login page.
struct AccountCase {
  const char* login;
  const char* password;
  bool pageRefuses;   // going on
  bool setupRefuses;  // the set-up, over what the page left in the wizard
};

class LoginPageSetupRule : public ::testing::TestWithParam<AccountCase> {};

// The login page holds NEXT back for every login and password the set-up refuses, by the set-up's
// rule (the login without the blanks at either end, the password as typed); what it lets go on
// the set-up takes. The page alone refuses a "$" besides.
TEST_P(LoginPageSetupRule, ThePageRefusesWhatTheSetUpRefuses) {
  const AccountCase& c = GetParam();
  EditorPages rig;
  rig.AddChannel("Routing", "PPPoE").WAN_IP_STATIC = "False";
  rig.Step(302, "login_password", {{"PRIOR", kDeadEnd}, {"NEXT", kDeadEnd}});
  TStepLoginPassword& page = rig.Open<TStepLoginPassword>(302);
  page.LoginEdit->setText(QString::fromUtf8(c.login));
  page.PasswordEdit->setText(QString::fromUtf8(c.password));
  ASSERT_EQ(page.PasswordEdit->text().toStdString(), c.password) << "pasted as it is";
  EXPECT_EQ(rig.pageView.nextEnabled, !c.pageRefuses);
  EXPECT_EQ(!rig.Press("NEXT"), c.pageRefuses);
  EXPECT_EQ(SetupRefuses(rig), c.setupRefuses);
}

INSTANTIATE_TEST_SUITE_P(Table, LoginPageSetupRule,
                         ::testing::Values(AccountCase{"alice", "Pa55-word", false, false},
                                           AccountCase{" alice\t", "Pa55-word", false, false},
                                           AccountCase{"alice", "пароль-1", false, false},
                                           AccountCase{"al ice", "Pa55-word", true, true},
                                           AccountCase{"alice\x01", "Pa55-word", true, true},
                                           AccountCase{"alice\x7fx", "Pa55-word", true, true},
                                           AccountCase{"alice", "Pa55 word", true, true},
                                           AccountCase{"alice", " Pa55-word", true, true},
                                           AccountCase{"alice", "Pa55\r\nword", true, true},
                                           AccountCase{"alice", "Pa55\x7f", true, true},
                                           AccountCase{"alice", "Pa55$word", true, false}));

}  // namespace
