// The pages of the powerline network dialog, offscreen, over a scenario laid out as the dialog
// leads: the dialog with its hidden transition to the key page, and the key page. Modes chosen,
// passwords and keys typed, buttons pressed; NEXT, the questions asked and the keys kept read
// back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/THQL_PW2_DAK_ADD.h"
#include "Ordana/steps/powerline/THQL_PW2_MAIN_FORM.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"
#include "tests/Ordana/steps/PageChain.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

enum : int32_t { kDialog = 300, kKey, kDone };

const std::vector<std::string> kKeys = {"BBBB-CCCC-DDDD-EEEE", "FFFF-GGGG-HHHH-IIII"};

struct DialogPages : StepRig {
  PageView pageView;
  DialogPages() {
    Services().view = &pageView;
    Services().familyStores.Keep("powerline", CreatePowerlineStores(Services()));
    Step(kDialog, "hql_pw2_main_form", {{"_AddDAK", kKey}, {"NEXT", kDone}});
    Step(kKey, "hql_pw2_dak_add", {{"NEXT", kDone}, {"BACK", kDialog}});
    Step(kDone, "progress", {});
  }
  void Step(int32_t id, std::string_view type, std::vector<std::pair<std::string, int32_t>> trans) {
    ChainStep(Scenario(), id, type, trans);
  }
  template <class Page>
  Page& Current() {
    auto* page = dynamic_cast<Page*>(pageView.page);
    if (!page)
      throw std::runtime_error("not on the expected page: " +
                               (pageView.page ? pageView.page->Name : std::string("none")));
    return *page;
  }
  TfmHQL_PW2_MAIN_FORM& OpenDialog() {
    Factory().RunStep(kDialog);
    return Current<THQL_PW2_MAIN_FORM>().Form();
  }
  TfmHQL_PW2_DAK_ADD& OpenKeyPage() {
    Factory().RunStep(kKey);
    return Current<THQL_PW2_DAK_ADD>().Form();
  }
  // What a navigation button does: the page's Apply, then its transition.
  bool Press(const std::string& name) { return PressNavButton(pageView, Factory(), name); }
  bool NextEnabled() const { return pageView.nextEnabled; }
};

// The mode box: the open mode shows the default password read-only and lets NEXT on; back in the
// secured mode with the default still set, a password is proposed; the off mode hides the rest
// and never holds NEXT, whatever is left in the hidden edit.
TEST(NetworkDialogPage, TheModeBoxSetsThePasswordAndNext) {
  DialogPages rig;
  rig.Setup().HpavMode = 1;
  rig.Setup().Nmk = "HomePlugAV";
  TfmHQL_PW2_MAIN_FORM& form = rig.OpenDialog();
  ASSERT_EQ(form.cbPW_MODE->count(), 3);
  EXPECT_EQ(form.cbPW_MODE->itemText(1), QString::fromUtf8("Открытая сеть (ключ HomePlugAV)"));
  EXPECT_EQ(form.cbPW_MODE->currentIndex(), 1);
  EXPECT_EQ(form.edNMK->text(), "HomePlugAV");
  EXPECT_TRUE(form.edNMK->isReadOnly());
  EXPECT_TRUE(rig.NextEnabled());

  form.cbPW_MODE->setCurrentIndex(0);
  EXPECT_FALSE(form.edNMK->isReadOnly());
  EXPECT_NE(form.edNMK->text(), "HomePlugAV");
  EXPECT_GE(form.edNMK->text().size(), 8);
  EXPECT_TRUE(rig.NextEnabled());

  // A typed key stays as typed; one NEXT refuses comes with a note saying what a key may hold.
  const QString note = QString::fromUtf8(
      "Пароль сети: от 8 до 64 знаков, латинские буквы, цифры и знаки ~!@#$%^&*()_-+=\\|/.,`, без "
      "пробелов.");
  // The default password is refused with the note the third generation's page shows for it.
  const QString defaultNote = QString::fromUtf8(
      "Ключ «HomePlugAV» есть на всех устройствах HomePlug AV и сеть не защищает: введите свой "
      "ключ или выберите открытую сеть.");
  const QString dialogNote = form.laMes->text();
  struct KeyCase {
    std::string typed;
    bool next;
    const QString* shown;
  };
  for (const KeyCase& c : std::vector<KeyCase>{{"abcde#12", true, &dialogNote},
                                               {std::string(64, 'k'), true, &dialogNote},
                                               {std::string(65, 'k'), false, &note},
                                               {"ab cde#1", false, &note},
                                               {"мой ключ", false, &note},
                                               {"ключ12345678", false, &note},
                                               {"short", false, &note},
                                               {"HomePlugAV", false, &defaultNote},
                                               {"", false, &dialogNote}}) {
    SCOPED_TRACE(c.typed);
    form.edNMK->setText(QString::fromStdString(c.typed));
    EXPECT_EQ(form.edNMK->text(), QString::fromStdString(c.typed)) << "nothing typed is dropped";
    EXPECT_EQ(rig.NextEnabled(), c.next);
    EXPECT_EQ(form.laMes->text(), *c.shown);
  }

  form.cbPW_MODE->setCurrentIndex(2);
  EXPECT_TRUE(rig.NextEnabled());
  EXPECT_TRUE(form.edNMK->isHidden());
  EXPECT_TRUE(form.gbDAK->isHidden());
  EXPECT_TRUE(form.gbMAC->isHidden());
  EXPECT_FALSE(form.sbRefresh->isEnabled());

  // The off mode keeps the password known before.
  rig.Setup().Nmk = "Kvartira-7731";
  EXPECT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Setup().HpavMode, 2);
  EXPECT_EQ(rig.Setup().Nmk, "Kvartira-7731");
}

// NEXT with keys and adapters that do not match: held while registered adapters are missing,
// asked first while adapters without a key are there; never in the off mode or for another
// button.
TEST(NetworkDialogPage, NextChecksTheKeysAgainstTheAdaptersFound) {
  struct Case {
    uint8_t mode;
    std::size_t found, keys;
    const char* button;
    bool answer;
    bool proceeds;
    std::size_t asked;
  };
  for (const Case& c : std::vector<Case>{
           {0, 1, 2, "NEXT", true, false, 1},
           {0, 3, 2, "NEXT", false, false, 1},
           {0, 3, 2, "NEXT", true, true, 1},
           {1, 3, 2, "NEXT", false, false, 1},
           {0, 2, 2, "NEXT", false, true, 0},
           {2, 1, 2, "NEXT", false, true, 0},
           {0, 1, 2, "BACK", false, true, 0},
       }) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.found) + "/" +
                 std::to_string(c.keys) + " " + c.button);
    DialogPages rig;
    rig.Scenario().steps[kDialog].trans.push_back(FakeScenario::Button("BACK", kDone));
    TSetup& state = rig.Setup();
    state.HpavMode = c.mode;
    state.Nmk = "Kvartira-7731";
    state.PowerlineFound.assign(c.found, "00:11:22:33:44:55");
    state.PowerlineDaks.assign(kKeys.begin(), kKeys.begin() + static_cast<std::ptrdiff_t>(c.keys));
    rig.OpenDialog();
    rig.MessageBox().answer = c.answer;
    EXPECT_EQ(rig.Press(c.button), c.proceeds);
    ASSERT_EQ(rig.MessageBox().asked.size(), c.asked);
    if (c.asked == 1 && c.found < c.keys) {
      EXPECT_EQ(rig.MessageBox().asked[0].ok, QString::fromUtf8("Закрыть"));
      EXPECT_TRUE(rig.MessageBox().asked[0].cancel.isEmpty());
    } else if (c.asked == 1) {
      EXPECT_EQ(rig.MessageBox().asked[0].ok, QString::fromUtf8("Да"));
      EXPECT_EQ(rig.MessageBox().asked[0].cancel, QString::fromUtf8("Нет"));
    }
  }
}

// Delete asks first; the cancel leaves everything, OK removes the key from the shown list, the
// records and the registry alike. A registry that cannot be written keeps the key everywhere:
// the user is told, the wizard goes on.
TEST(NetworkDialogPage, DeleteAsksAndKeepsTheListsTogether) {
  struct Case {
    const char* name;
    bool ok;        // the question's answer
    bool writable;  // the registry takes the new list
  };
  for (const Case& c : {Case{"cancelled", false, true}, Case{"deleted", true, true},
                        Case{"the registry refuses", true, false}}) {
    SCOPED_TRACE(c.name);
    DialogPages rig;
    TSetup& state = rig.Setup();
    state.PowerlineDaks = kKeys;
    RegWritePowerlineDaks(kKeys, *rig.Services().registry);
    // A registry whose folder lies under a plain file: nothing can be written there.
    const QString blocker = rig.ProgramDir() + "blocked";
    QFile(blocker).open(QIODevice::WriteOnly);
    platform::win::Registry unwritable((blocker + "/registry").toStdString());
    platform::win::Registry* registry = rig.Services().registry;
    if (!c.writable) rig.Services().registry = &unwritable;
    TfmHQL_PW2_MAIN_FORM& form = rig.OpenDialog();
    rig.MessageBox().answer = c.ok;
    form.lbDAK->setCurrentRow(0);
    form.sbDelDAK->click();
    ASSERT_EQ(rig.MessageBox().asked.size(), c.writable ? 1u : 2u);
    EXPECT_TRUE(rig.MessageBox().asked[0].text.contains("BBBB-CCCC-DDDD-EEEE"));
    const bool deleted = c.ok && c.writable;
    const std::vector<std::string> left = deleted ? std::vector<std::string>{kKeys[1]} : kKeys;
    std::vector<std::string> stored, records;
    RegReadPowerlineDaks(stored, *registry);
    for (const auto& record : state.DakList) records.push_back(record->Key);
    EXPECT_EQ(state.PowerlineDaks, left);
    EXPECT_EQ(stored, left);
    if (deleted) {
      EXPECT_EQ(records, left);
    }
    EXPECT_EQ(form.lbDAK->count(), static_cast<int>(left.size()));
    if (!c.writable) {
      EXPECT_TRUE(rig.MessageBox().asked[1].text.contains(QString::fromUtf8("осталось в списке")));
      rig.Services().registry = registry;
    }
  }
}

// Add keeps mode and password and opens the key page with empty edits; a typed key becomes the key
// to register, in upper case as the list keeps it.
TEST(NetworkDialogPage, AddLeadsToTheKeyPageAndItsKey) {
  DialogPages rig;
  rig.Setup().HpavMode = 0;
  rig.Setup().Nmk = "Kvartira-7731";
  rig.Setup().DakEntry = "OLDD-OLDD-OLDD-OLDD";
  TfmHQL_PW2_MAIN_FORM& dialog = rig.OpenDialog();
  dialog.edNMK->setText("Dacha-2024");
  dialog.sbAddDAK->click();
  QCoreApplication::processEvents();
  TfmHQL_PW2_DAK_ADD& form = rig.Current<THQL_PW2_DAK_ADD>().Form();
  EXPECT_EQ(rig.Setup().Nmk, "Dacha-2024");
  EXPECT_EQ(rig.Setup().HpavMode, 0);
  for (QLineEdit* edit : form.edDAK) EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(rig.NextEnabled());

  form.edDAK[0]->setText("abcd");
  form.edDAK[1]->setText("efgh");
  form.edDAK[2]->setText("ijkl");
  EXPECT_FALSE(rig.NextEnabled());
  form.edDAK[3]->setText("mnop");
  EXPECT_TRUE(rig.NextEnabled());
  EXPECT_TRUE(rig.Press("NEXT"));
  EXPECT_EQ(rig.Setup().DakEntry, "ABCD-EFGH-IJKL-MNOP");
}

// A key registered already, in either list, turns the note red and holds NEXT; a refused key
// comes back split into the edits, any other length leaves them empty.
// Types text key by key as a keyboard of any layout does (QTest::keyClicks sends Latin-1 only).
void TypeKeys(QLineEdit* edit, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                        Qt::NoModifier);
}

// What is typed in a key's edits stays as typed, letters of another alphabet, digits and signs
// too: while a character no key holds is there, the note says so in red and NEXT waits.
TEST(NetworkDialogPage, TheKeyPageKeepsWhatWasTypedAndSaysWhatAKeyHolds) {
  DialogPages rig;
  TfmHQL_PW2_DAK_ADD& form = rig.OpenKeyPage();
  const QString standard = form.TntLabel5->text();
  for (QLineEdit* edit : form.edDAK) QTest::keyClicks(edit, "abcd");
  ASSERT_TRUE(rig.NextEnabled());
  struct TypedCase {
    QString typed;
    QString foreign;
  };
  for (const TypedCase& c :
       {TypedCase{QString::fromUtf8("жabc"), QString::fromUtf8("ж")}, TypedCase{"ab3c", "3"},
        TypedCase{"ab-c", "-"}, TypedCase{QString::fromUtf8("abcЯ"), QString::fromUtf8("Я")}}) {
    SCOPED_TRACE(c.typed.toStdString());
    form.edDAK[2]->clear();
    TypeKeys(form.edDAK[2], c.typed);
    EXPECT_EQ(form.edDAK[2]->text(), c.typed) << "nothing typed is dropped";
    EXPECT_FALSE(rig.NextEnabled());
    EXPECT_EQ(form.TntLabel5->text(), BuiltInText(addedtexts::kDakLettersOnly).arg(c.foreign));
  }
  form.edDAK[2]->clear();
  QTest::keyClicks(form.edDAK[2], "ijkl");
  EXPECT_TRUE(rig.NextEnabled());
  EXPECT_EQ(form.TntLabel5->text(), standard);
  EXPECT_EQ(form.JoinedKey(), "ABCD-ABCD-IJKL-ABCD");
}

TEST(NetworkDialogPage, TheKeyPageRefusesAKeyRegisteredAlready) {
  for (const bool inRecords : {false, true}) {
    DialogPages rig;
    if (inRecords) {
      auto record = std::make_unique<TDAK>();
      record->Key = kKeys[1];
      rig.Setup().DakList.push_back(std::move(record));
    } else {
      rig.Setup().PowerlineDaks = kKeys;
    }
    rig.Setup().DakEntry = kKeys[1];
    TfmHQL_PW2_DAK_ADD& form = rig.OpenKeyPage();
    EXPECT_EQ(form.edDAK[0]->text(), "FFFF");
    EXPECT_EQ(form.edDAK[3]->text(), "IIII");
    EXPECT_FALSE(rig.NextEnabled());
    EXPECT_EQ(form.TntLabel5->text(), QString::fromUtf8("Такой ключ уже есть в списке."));
    form.edDAK[3]->setText("IIIJ");
    EXPECT_TRUE(rig.NextEnabled());
    EXPECT_NE(form.TntLabel5->text(), QString::fromUtf8("Такой ключ уже есть в списке."));
  }
  DialogPages rig;
  rig.Setup().DakEntry = "ABCD-EFGH";
  TfmHQL_PW2_DAK_ADD& form = rig.OpenKeyPage();
  for (QLineEdit* edit : form.edDAK) EXPECT_TRUE(edit->text().isEmpty());
}

}  // namespace
