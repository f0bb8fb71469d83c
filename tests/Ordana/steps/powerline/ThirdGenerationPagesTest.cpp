// The third generation's pages, offscreen: the mode page with its password rule and the NEXT it
// holds, and the key list page with its marks, its delete and its way to the key page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/THQL_PW3_DAK_LIST.h"
#include "Ordana/steps/powerline/THQL_PW3_SELECT_MODE.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_DAK_LIST.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_SELECT_MODE.h"
#include "tests/Ordana/steps/PageChain.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

struct PagesRig {
  StepRig rig;
  PagesRig() {
    rig.Services().familyStores.Keep(PowerlineStores::kFamily,
                                     CreatePowerlineStores(rig.Services()));
  }
  TSetup& State() { return rig.Setup(); }
  bool NextEnabled() { return rig.View().nextEnabled; }
  THQL_PW3_SELECT_MODE* Page() {
    return dynamic_cast<THQL_PW3_SELECT_MODE*>(rig.Run("hql_pw3_select_mode", {"NEXT"}).step);
  }
  TfmHQL_PW3_SELECT_MODE* ModePage() {
    THQL_PW3_SELECT_MODE* page = Page();
    return page ? &page->Form() : nullptr;
  }
  THQL_PW3_DAK_LIST* ListPage() {
    return dynamic_cast<THQL_PW3_DAK_LIST*>(rig.Run("hql_pw3_dak_list", {"NEXT", "_Add"}).step);
  }
  void AddKey(const std::string& key, bool taken) {
    auto record = std::make_unique<TDAK>();
    record->Key = key;
    record->Present = taken;
    State().DakList.push_back(std::move(record));
    State().PowerlineDaks.push_back(key);
  }
};

// The page opens on the secured network (also for the open one) with a password the rule takes:
// the state's, else the stored one, else a proposed one; the default password in another case is
// passed over as the rule sees it, so NEXT is never stuck off at the start.
TEST(ThirdGenerationModePage, OpensWithAPasswordTheRuleTakes) {
  struct Case {
    uint8_t mode;
    std::string nmk;
    const char* stored;  // nullptr: none stored
    const char* shown;   // nullptr: a proposed one
    bool off;
  };
  for (const Case& c : std::vector<Case>{
           {0, "Kvartira-7731", nullptr, "Kvartira-7731", false},
           {1, "HomePlugAV", nullptr, nullptr, false},
           {0, "homeplugav", nullptr, nullptr, false},
           {0, "", "Dom-4521-Kv", "Dom-4521-Kv", false},
           {0, "HomePlugAV", "HOMEPLUGAV", nullptr, false},
           {2, "Kvartira-7731", nullptr, "Kvartira-7731", true},
       }) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.nmk);
    PagesRig rig;
    rig.State().HpavMode = c.mode;
    rig.State().Nmk = c.nmk;
    if (c.stored) RegWritePowerlineNmk(c.stored, *rig.rig.Services().registry);
    TfmHQL_PW3_SELECT_MODE* form = rig.ModePage();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rbOFF->isChecked(), c.off);
    EXPECT_EQ(form->rbSECURED->isChecked(), !c.off);
    EXPECT_EQ(form->edNMK->isEnabled(), !c.off);
    const std::string shown = form->edNMK->text().toStdString();
    if (c.shown) {
      EXPECT_EQ(shown, c.shown);
    } else {
      EXPECT_TRUE(powerlinekeys::ThirdGenerationNmkOk(shown, "HomePlugAV")) << shown;
    }
    EXPECT_EQ(rig.State().Nmk, shown);
    EXPECT_TRUE(rig.NextEnabled());
    EXPECT_TRUE(form->laOPEND->text().contains("«HomePlugAV»"));
  }
}

// A typed key stays as typed; NEXT follows the rule in the secured mode only, and a key the rule
// refuses is red with a note below saying what a key may hold (or that the default protects
// nothing). The open and the off modes keep NEXT enabled whatever the shut edit holds.
TEST(ThirdGenerationModePage, NextFollowsTheRuleInTheSecuredModeOnly) {
  PagesRig rig;
  TfmHQL_PW3_SELECT_MODE* form = rig.ModePage();
  ASSERT_NE(form, nullptr);
  const QString allowed = QString::fromUtf8(
      "Пароль сети: от 8 до 64 знаков, латинские буквы, цифры и знаки ~!@#$%^&*()_-+=\\|/.,`, без "
      "пробелов.");
  const QString isDefault = QString::fromUtf8(
      "Ключ «HomePlugAV» есть на всех устройствах HomePlug AV и сеть не защищает: введите свой "
      "ключ или выберите открытую сеть.");
  struct Typed {
    const char* text;
    bool next;
    QString note;
  };
  for (const Typed& t : std::vector<Typed>{{"ab cde#12", false, allowed},
                                           {"abcde#12", true, {}},
                                           {"мой ключ", false, allowed},
                                           {"Kvartira 7731", false, allowed},
                                           {"ключ-Kvartira-7731", false, allowed},
                                           {"abcde#1", false, allowed},
                                           {"hOmEpLuGaV", false, isDefault},
                                           {"Kvartira-7731", true, {}},
                                           {"", false, {}}}) {
    SCOPED_TRACE(t.text);
    form->edNMK->setText(QString::fromUtf8(t.text));
    EXPECT_EQ(form->edNMK->text(), QString::fromUtf8(t.text)) << "nothing typed is dropped";
    EXPECT_EQ(rig.NextEnabled(), t.next);
    EXPECT_EQ(form->laNMK_NOTE->isVisibleTo(form), !t.note.isEmpty());
    if (!t.note.isEmpty()) {
      EXPECT_EQ(form->laNMK_NOTE->text(), t.note);
      // The note sits below the secured mode's text, above the next mode.
      EXPECT_GE(form->laNMK_NOTE->y(), form->laSECURED->y() + form->laSECURED->height());
      EXPECT_LE(form->laNMK_NOTE->y() + form->laNMK_NOTE->height(), form->rbOPEND->y());
      EXPECT_LE(form->laOFF->y() + form->laOFF->height(), form->height()) << "all on the form";
    }
  }
  // The device step takes exactly what the page lets through.
  for (const char* key : {"abcde#12", "мой ключ", "Kvartira 7731", "hOmEpLuGaV", "abcde#1"}) {
    SCOPED_TRACE(key);
    form->edNMK->setText(QString::fromUtf8(key));
    EXPECT_EQ(form->NmkAccepted(), powerlinekeys::ThirdGenerationNmkRefusal(key, "HomePlugAV") ==
                                       powerlinekeys::NmkRefusal::kNmkTaken);
    EXPECT_EQ(form->NmkAccepted(), rig.NextEnabled());
  }
  form->edNMK->setText("short");
  EXPECT_FALSE(rig.NextEnabled());
  for (QRadioButton* other : {form->rbOFF, form->rbOPEND}) {
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, other->height() / 2));
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(form->edNMK->isEnabled());
    EXPECT_TRUE(rig.NextEnabled());
    EXPECT_FALSE(form->laNMK_NOTE->isVisibleTo(form));
  }
  QTest::mouseClick(form->rbSECURED, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(form->edNMK->isEnabled());
  EXPECT_FALSE(rig.NextEnabled());
}

TEST(ThirdGenerationModePage, ApplyStoresTheModeAndTheText) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    PagesRig rig;
    rig.State().Nmk = "Kvartira-7731";
    THQL_PW3_SELECT_MODE* page = rig.Page();
    ASSERT_NE(page, nullptr);
    TfmHQL_PW3_SELECT_MODE* form = &page->Form();
    form->edNMK->setText("Dom-4521-Kv");
    (mode == 0 ? form->rbSECURED : mode == 1 ? form->rbOPEND : form->rbOFF)->setChecked(true);
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(rig.State().HpavMode, mode);
    EXPECT_EQ(rig.State().Nmk, "Dom-4521-Kv");
  }
}

// The mode captions are the wizard's radio captions, in its caption colour like every radio
// button of the wizard; the inputs of the family's forms are on the white of the pages' inputs,
// not on the form's page colour, so an open edit does not look shut.
TEST(ThirdGenerationModePage, CaptionsAndInputsLookAsOnTheWizardsOtherPages) {
  PagesRig rig;
  THQL_PW3_SELECT_MODE* page = rig.Page();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Inner(), nullptr);
  const QRadioButton* usualRadio = page->AddRadioButton(page->Inner(), QString(), 0, 0);
  auto* usualEdit = new QLineEdit;
  page->PlaceInput(page->Inner(), usualEdit, QString(), 0, 0, 100);
  const auto colour = [](const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(QPalette::Active, role).name().toStdString();
  };
  TfmHQL_PW3_SELECT_MODE& form = page->Form();
  for (const QRadioButton* radio : {form.rbSECURED, form.rbOPEND, form.rbOFF}) {
    SCOPED_TRACE(radio->objectName().toStdString());
    EXPECT_TRUE(radio->isEnabled());
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
      EXPECT_EQ(colour(radio, role), colour(usualRadio, role));
  }
  auto& stores = dynamic_cast<PowerlineStores&>(
      *rig.rig.Services().familyStores.Find(PowerlineStores::kFamily));
  const std::vector<const QWidget*> inputs = {form.edNMK,
                                              stores.DakListForm().lbDAK,
                                              stores.KeyForm->edDAK[0],
                                              stores.KeyForm->edDAK[3],
                                              stores.NetworkForm->edNMK,
                                              stores.NetworkForm->lbDAK,
                                              stores.NetworkForm->lbMAC,
                                              stores.NetworkForm->cbPW_MODE};
  for (const QWidget* input : inputs) {
    SCOPED_TRACE(input->objectName().toStdString());
    EXPECT_EQ(colour(input, QPalette::Base), colour(usualEdit, QPalette::Base));
    EXPECT_EQ(colour(input, QPalette::Text), colour(usualEdit, QPalette::Text));
  }
  EXPECT_NE(colour(usualEdit, QPalette::Base), colour(&form, QPalette::Window));
}

TEST(ThirdGenerationListPage, AnEmptyListSaysSoAndOffersNoDelete) {
  PagesRig rig;
  THQL_PW3_DAK_LIST* page = rig.ListPage();
  ASSERT_NE(page, nullptr);
  TfmHQL_PW3_DAK_LIST& form = page->Form();
  ASSERT_EQ(form.lbDAK->count(), 1);
  EXPECT_EQ(form.lbDAK->item(0)->text(), "Нет зарегистрированных устройств");
  EXPECT_TRUE(form.sbDel->isHidden());
  EXPECT_TRUE(form.laMes2->isHidden());
  EXPECT_FALSE(form.laMes3->isHidden());
}

// A key not taken shows its mark and the delete button; a click leaves no selection; "Нет"
// keeps everything, "Да" drops the keys not taken from the list, the state and the registry.
TEST(ThirdGenerationListPage, DeleteDropsTheKeysNotTakenEverywhere) {
  PagesRig rig;
  rig.AddKey("ABCD-EFGH-IJKL-MNOP", true);
  rig.AddKey("ZZZZ-ZZZZ-ZZZZ-ZZZZ", false);
  rig.AddKey("QRST-UVWX-YZAB-CDEF", true);
  RegWritePowerlineDaks(rig.State().PowerlineDaks, *rig.rig.Services().registry);
  THQL_PW3_DAK_LIST* page = rig.ListPage();
  ASSERT_NE(page, nullptr);
  TfmHQL_PW3_DAK_LIST& form = page->Form();
  ASSERT_EQ(form.lbDAK->count(), 3);
  EXPECT_FALSE(form.sbDel->isHidden());
  EXPECT_FALSE(form.laMes2->isHidden());

  const QRect first = form.lbDAK->visualItemRect(form.lbDAK->item(0));
  QTest::mouseClick(form.lbDAK->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_TRUE(form.lbDAK->selectedItems().isEmpty());

  // Asked through the wizard's message box, as the network dialog asks.
  RecordingMessageBox& box = rig.rig.MessageBox();
  box.answer = false;
  form.sbDel->click();
  ASSERT_EQ(box.asked.size(), 1u);
  EXPECT_EQ(box.asked[0].text, "Удалить из списка все устройства, которые не были обнаружены?");
  EXPECT_EQ(box.asked[0].ok, "Да");
  EXPECT_EQ(box.asked[0].cancel, "Нет");
  EXPECT_EQ(rig.State().DakList.size(), 3u);
  EXPECT_EQ(form.lbDAK->count(), 3);

  box.answer = true;
  form.sbDel->click();
  EXPECT_EQ(box.asked.size(), 2u);
  const std::vector<std::string> left = {"ABCD-EFGH-IJKL-MNOP", "QRST-UVWX-YZAB-CDEF"};
  ASSERT_EQ(rig.State().DakList.size(), 2u);
  EXPECT_EQ(rig.State().DakList[1]->Key, left[1]);
  EXPECT_EQ(rig.State().PowerlineDaks, left);
  std::vector<std::string> stored;
  RegReadPowerlineDaks(stored, *rig.rig.Services().registry);
  EXPECT_EQ(stored, left);
  EXPECT_EQ(form.lbDAK->count(), 2);
  EXPECT_TRUE(form.sbDel->isHidden());
  EXPECT_TRUE(form.laMes2->isHidden());
}

// Only a key not taken carries the note and the picture at the right of its row.
TEST(ThirdGenerationListPage, AKeyNotTakenIsDrawnWithItsMark) {
  PagesRig rig;
  rig.AddKey("ABCD-EFGH-IJKL-MNOP", true);
  rig.AddKey("ZZZZ-ZZZZ-ZZZZ-ZZZZ", false);
  THQL_PW3_DAK_LIST* page = rig.ListPage();
  ASSERT_NE(page, nullptr);
  rig.rig.Pages().HostWindow().show();
  QCoreApplication::processEvents();
  QListWidget* list = page->Form().lbDAK;
  ASSERT_FALSE(list->visualItemRect(list->item(1)).isEmpty());
  const QImage shown = list->viewport()->grab().toImage();
  // Pixels that differ from the row's background in the row's right part.
  const auto marked = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    const QRgb background = shown.pixel(r.right() - 1, r.top());
    int differing = 0;
    for (int x = r.right() - 110; x < r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (shown.pixel(x, y) != background) ++differing;
    return differing;
  };
  EXPECT_EQ(marked(0), 0);
  EXPECT_GT(marked(1), 50);
}

// "Добавить" empties the key entry and leads on by the hidden transition.
TEST(ThirdGenerationListPage, AddLeadsToTheKeyPage) {
  PagesRig rig;
  PageView view;
  rig.rig.Services().view = &view;
  FakeStepRecord& list =
      rig.rig.Scenario().Add(300, "hql_pw3_dak_list", StepTypeCode("hql_pw3_dak_list"));
  list.trans.push_back(FakeScenario::Button("_Add", 301));
  rig.rig.Scenario().Add(301, "hql_pw3_select_mode", StepTypeCode("hql_pw3_select_mode"));
  rig.State().DakEntry = "ABCD-EFGH-IJKL-MNOP";
  rig.rig.Factory().RunStep(300);
  auto* page = dynamic_cast<THQL_PW3_DAK_LIST*>(view.page);
  ASSERT_NE(page, nullptr);
  page->Form().sbAdd->click();
  EXPECT_EQ(rig.State().DakEntry, "");
  for (int i = 0; i < 10 && view.page == page; ++i) QCoreApplication::processEvents();
  ASSERT_NE(view.page, nullptr);
  EXPECT_EQ(view.page->Name, "hql_pw3_select_mode");
  EXPECT_TRUE(rig.rig.Pages().errors.empty());
}

}  // namespace
