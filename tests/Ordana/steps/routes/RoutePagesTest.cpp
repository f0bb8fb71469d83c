// The route list and route pages with the check and save actions, run through the step factory
// over a scenario laid out as a route list leads through them, on an offscreen page host: the
// list's own buttons are pressed, addresses typed, OK pressed, and the list, the page's note and
// the fields read back.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/routes/TS_WAN_SROUTE.h"
#include "Ordana/steps/routes/TS_WAN_SROUTE_LIST.h"
#include "Ordana/steps/routes/TStepStaticRouteGate.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/PageChain.h"
#include "tests/Ordana/steps/StepRig.h"

namespace route_pages_test {

// Scenario step ids counted up from 200: kList is 200 and kDone is 206.
enum : int32_t { kList = 200, kEdit, kRoute, kCheck, kSave, kNoRoutes, kDone };

// The second member, Bits, holds whatever SetRoutes gave as the mask.
std::vector<std::pair<std::string, std::string>> RoutesOf(const TSetup& state) {
  std::vector<std::pair<std::string, std::string>> list;
  for (const auto& route : state.Routes) list.emplace_back(route->Net, route->Bits);
  return list;
}

struct RoutePages : StepRig {
  PageView pageView;
  RoutePages() {
    // Language texts come back as the key in angle brackets, so an untranslated text shows up as
    // "<KEY>", as in the NoAddress case.
    Services().view = &pageView;
    Services().languageText = [](const QString& key) { return "<" + key + ">"; };
    // The host window is shown so that layout sizes and focus changes take effect offscreen.
    Pages().HostWindow().show();
    // The list's Add goes straight to the route page and Edit goes through the edit action; the
    // route page's OK runs the check, whose OK saves and returns to the list and whose Error
    // returns to the route page.
    Step(kList, "step_wan_sroute_list", {{"_Add", kRoute}, {"_Edit", kEdit}, {"NEXT", kDone}});
    Step(kEdit, "algoritm_wan_sroute_edit", {{"OK", kRoute}});
    Step(kRoute, "step_wan_sroute", {{"OK", kCheck}, {"CANCEL", kList}});
    Step(kCheck, "algoritm_wan_wlan_check_sroute", {{"OK", kSave}, {"Error", kRoute}});
    Step(kSave, "algoritm_wan_sroute_save", {{"Next", kList}});
    // No transition leads to kNoRoutes; its action is run directly by Run.
    Step(kNoRoutes, "algoritm_wan_no_sroute", {{"Next", kDone}});
    Step(kDone, "progress", {});
  }
  void Step(int32_t id, std::string_view type, std::vector<std::pair<std::string, int32_t>> trans) {
    ChainStep(Scenario(), id, type, trans);
  }
  // Replaces the whole list, so earlier entries never remain.
  void SetRoutes(const std::vector<std::pair<std::string, std::string>>& list) {
    Setup().Routes.clear();
    for (const auto& [net, mask] : list)
      Setup().Routes.push_back(std::make_unique<TSRoute>(TSRoute{net, mask}));
  }
  // Used under ASSERT_NO_THROW to check which page type is shown.
  template <class Page>
  Page& Current() {
    return ShownPage<Page>(pageView);
  }
  TS_WAN_SROUTE_LIST& OpenList() {
    Factory().RunStep(kList);
    return Current<TS_WAN_SROUTE_LIST>();
  }
  // What a navigation button does: the page's Apply, then its transition.
  void Press(const std::string& name) { PressNavButton(pageView, Factory(), name); }
  // Events are processed after the click so that queued handlers have run before the test reads
  // the state.
  void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Empty when the note panel is missing or hidden, so an empty result means no note is shown.
  QString Note() {
    const NotePanels& n = Pages().Notes();
    return n.NotePanel && !n.NotePanel->isHidden() ? n.NoteLabel->text() : QString();
  }
  // Each of the four fields is cleared first; a missing part is empty through QStringList::value,
  // so "" leaves all four fields empty.
  static void Type(CEditIPAddr* edit, const QString& address) {
    const QStringList parts = address.split('.');
    for (int i = 0; i < 4; ++i) {
      edit->Field(i)->clear();
      QTest::keyClicks(edit->Field(i), parts.value(i));
    }
  }
  static QString Shown(CEditIPAddr* edit) {
    QString text;
    edit->GetText(text);
    return text;
  }
  // Adds a route through the list's Add button and the route page's OK.
  void AddRoute(const QString& address, const QString& mask) {
    // Add opens the route page through the scenario, and the page fields are typed before OK.
    Click(OpenList().Buttons[TS_WAN_SROUTE_LIST::Add]);
    TS_WAN_SROUTE& page = Current<TS_WAN_SROUTE>();
    Type(page.edWAN_SROUTE_IP, address);
    Type(page.edWAN_SROUTE_MASK, mask);
    // OK runs the page's Apply and then the check, which either saves and returns to the list or
    // sends the page back with a note.
    Press("OK");
  }
};

// The Russian built-in text of an added text.
QString Text(const AddedText& text) { return BuiltInText(text, "RUSSIAN"); }

struct CheckCase {
  const char* name;
  const char* address;
  const char* mask;
  // The page's note once the check sent it back; empty: the route was stored.
  QString note;
  // The address the page shows then.
  const char* shown;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class RouteCheck : public ::testing::TestWithParam<CheckCase> {};

// Every case starts from one listed route, which the duplicate case then matches.
TEST_P(RouteCheck, StoresAGoodRouteAndSendsABadOneBackWithTheReason) {
  const CheckCase& c = GetParam();
  RoutePages rig;
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  rig.AddRoute(c.address, c.mask);
  // An empty note marks the success path: the list is shown again and the new route is appended
  // after the first.
  if (c.note.isEmpty()) {
    ASSERT_NO_THROW(rig.Current<TS_WAN_SROUTE_LIST>());
    EXPECT_FALSE(rig.Setup().RouteCheckFailed);
    EXPECT_EQ(RoutesOf(rig.Setup()), (std::vector<std::pair<std::string, std::string>>{
                                         {"10.0.0.0", "255.0.0.0"}, {c.address, c.mask}}));
    return;
  }
  // On failure the route page stays, with RouteCheckFailed set and the reason in the note.
  TS_WAN_SROUTE& page = rig.Current<TS_WAN_SROUTE>();
  EXPECT_TRUE(rig.Setup().RouteCheckFailed);
  EXPECT_EQ(rig.Note(), c.note);
  EXPECT_EQ(RoutePages::Shown(page.edWAN_SROUTE_IP).toStdString(), c.shown);
  // The current route keeps the typed address, so the user can correct it.
  EXPECT_EQ(rig.Setup().CurrentRoute->Net, c.shown);
  EXPECT_EQ(RoutesOf(rig.Setup()).size(), 1u);
  // Leaving the page without OK clears the failure and stores nothing.
  rig.Press("CANCEL");
  EXPECT_FALSE(rig.Setup().RouteCheckFailed);
  EXPECT_EQ(RoutesOf(rig.Setup()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RouteCheck,
    ::testing::Values(
        CheckCase{"ANetworkAddress", "172.16.0.0", "255.240.0.0", {}, ""},
        CheckCase{"AHostOfTheMask", "172.16.5.1", "255.240.0.0",
                  "Маршрут 172.16.5.1 не соответствует маске 255.240.0.0!", "172.16.5.1"},
        CheckCase{"AHostOfAClassCMask", "10.1.2.3", "255.255.255.0",
                  "Маршрут 10.1.2.3 не соответствует маске 255.255.255.0!", "10.1.2.3"},
        CheckCase{
            "TheDeviceLan", "192.168.1.0", "255.255.255.0",
            "Маршрут 192.168.1.0 добавлять нельзя: это домашняя сеть устройства, компьютеры в ней "
            "доступны без маршрута.",
            "192.168.1.0"},
        CheckCase{"AMaskWithAHole", "10.0.0.0", "255.0.255.0", Text(addedtexts::kRouteBadMask),
                  "10.0.0.0"},
        // The first entry of the list is compared too.
        CheckCase{"TheFirstEntryAgain", "10.0.0.0", "255.0.0.0",
                  "Не могу добавить маршрут 10.0.0.0/255.0.0.0. Такой маршрут уже есть в списке.",
                  "10.0.0.0"},
        CheckCase{"NoAddress", "", "255.255.0.0", "<WAN_WLAN_SROUTE_ERROR>", ""}),
    [](const auto& info) { return info.param.name; });

TEST(RoutePages, AnEditKeepsItsPlaceAndAnUnchangedEditPasses) {
  RoutePages rig;
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}, {"172.16.0.0", "255.240.0.0"}});
  TS_WAN_SROUTE_LIST& list = rig.OpenList();
  // Opening the list sets RoutesWanted.
  EXPECT_TRUE(rig.Setup().RoutesWanted);
  ASSERT_EQ(list.sgSROUTE_LIST->rowCount(), 2);
  EXPECT_EQ(list.sgSROUTE_LIST->item(1, 0)->text(), "172.16.0.0");
  EXPECT_EQ(list.sgSROUTE_LIST->item(1, 1)->text(), "255.240.0.0");

  // The first entry, unchanged.
  list.sgSROUTE_LIST->selectRow(0);
  // Edit runs the edit action, which names OK and leads to the route page filled from the selected
  // row.
  rig.Click(list.Buttons[TS_WAN_SROUTE_LIST::Edit]);
  TS_WAN_SROUTE& same = rig.Current<TS_WAN_SROUTE>();
  EXPECT_EQ(RoutePages::Shown(same.edWAN_SROUTE_IP), "10.0.0.0");
  EXPECT_EQ(RoutePages::Shown(same.edWAN_SROUTE_MASK), "255.0.0.0");
  // An unchanged edit passes, because the entry being edited is left out of the duplicate
  // comparison.
  rig.Press("OK");
  ASSERT_NO_THROW(rig.Current<TS_WAN_SROUTE_LIST>());

  // The second one, changed into a new network.
  TS_WAN_SROUTE_LIST& again = rig.Current<TS_WAN_SROUTE_LIST>();
  again.sgSROUTE_LIST->selectRow(1);
  rig.Click(again.Buttons[TS_WAN_SROUTE_LIST::Edit]);
  TS_WAN_SROUTE& second = rig.Current<TS_WAN_SROUTE>();
  // Edited and Index tell the save which entry to overwrite in place.
  EXPECT_TRUE(rig.Setup().CurrentRoute->Edited);
  EXPECT_EQ(rig.Setup().CurrentRoute->Index, 1);
  RoutePages::Type(second.edWAN_SROUTE_IP, "10.64.0.0");
  RoutePages::Type(second.edWAN_SROUTE_MASK, "255.192.0.0");
  rig.Press("OK");
  // The second entry is replaced where it stood instead of being appended.
  EXPECT_EQ(RoutesOf(rig.Setup()), (std::vector<std::pair<std::string, std::string>>{
                                       {"10.0.0.0", "255.0.0.0"}, {"10.64.0.0", "255.192.0.0"}}));

  // The second one made equal to the first is refused.
  TS_WAN_SROUTE_LIST& third = rig.Current<TS_WAN_SROUTE_LIST>();
  third.sgSROUTE_LIST->selectRow(1);
  rig.Click(third.Buttons[TS_WAN_SROUTE_LIST::Edit]);
  TS_WAN_SROUTE& clash = rig.Current<TS_WAN_SROUTE>();
  RoutePages::Type(clash.edWAN_SROUTE_IP, "10.0.0.0");
  RoutePages::Type(clash.edWAN_SROUTE_MASK, "255.0.0.0");
  rig.Press("OK");
  // An edit that equals another entry is refused and the route page stays.
  ASSERT_NO_THROW(rig.Current<TS_WAN_SROUTE>());
  EXPECT_EQ(rig.Note().toStdString(),
            "Не могу добавить маршрут 10.0.0.0/255.0.0.0. Такой маршрут уже есть в списке.");
}

// The route page with the longest reason in both languages: the controls and the note stay
// apart and inside the page, and the note shows the whole reason.
TEST(RoutePages, TheReasonFitsItsNoteBesideTheFields) {
  // A fresh rig is made for each language.
  for (const char* language : {"RUSSIAN", "ENGLISH"}) {
    RoutePages rig;
    rig.Services().addedText = [language](const AddedText& text) {
      return BuiltInText(text, language);
    };
    rig.SetRoutes({{"192.168.100.0", "255.255.255.0"}});
    // Adding the only listed route again brings the duplicate reason, which names the route as
    // net/mask.
    rig.AddRoute("192.168.100.0", "255.255.255.0");
    TS_WAN_SROUTE& page = rig.Current<TS_WAN_SROUTE>();
    const NotePanels& notes = rig.Pages().Notes();
    ASSERT_TRUE(notes.NotePanel && !notes.NotePanel->isHidden());
    QLabel* reason = notes.NoteLabel;
    EXPECT_TRUE(reason->text().contains("192.168.100.0/255.255.255.0")) << language;
    // The wrapped text's height at the label's width is no more than the label's height, so none
    // of the reason is clipped.
    EXPECT_LE(reason->heightForWidth(reason->width()), reason->height())
        << language << ": " << reason->text().toStdString();
    QWidget* inner = page.Inner();
    std::vector<QWidget*> controls;
    pagelayout::CollectControls(inner, inner, notes, controls);
    // The page's note, two captions, two fields and the reason's note.
    EXPECT_EQ(controls.size(), 6u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      // Each control's rectangle in the inner widget's coordinates must lie inside it, and no pair
      // may overlap.
      const QRect place(controls[i]->mapTo(inner, QPoint(0, 0)), controls[i]->size());
      EXPECT_TRUE(inner->rect().contains(place)) << pagelayout::Describe(controls[i]);
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(
            place.intersects(QRect(controls[j]->mapTo(inner, QPoint(0, 0)), controls[j]->size())))
            << pagelayout::Describe(controls[i]) << " / " << pagelayout::Describe(controls[j]);
    }
  }
}

TEST(RoutePages, DeleteRemovesTheChosenRouteAndDoesNothingOnAnEmptyList) {
  RoutePages rig;
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}, {"172.16.0.0", "255.240.0.0"}});
  // Both flags are cleared first, so that Delete setting them again can be seen.
  rig.Setup().RebuildPortGrid = false;
  rig.Setup().ReloadChannels = false;
  TS_WAN_SROUTE_LIST& list = rig.OpenList();
  list.sgSROUTE_LIST->selectRow(1);
  rig.Click(list.Buttons[TS_WAN_SROUTE_LIST::Delete]);
  EXPECT_EQ(RoutesOf(rig.Setup()),
            (std::vector<std::pair<std::string, std::string>>{{"10.0.0.0", "255.0.0.0"}}));
  EXPECT_TRUE(rig.Setup().RebuildPortGrid);
  EXPECT_TRUE(rig.Setup().ReloadChannels);
  EXPECT_EQ(list.sgSROUTE_LIST->rowCount(), 1);
  rig.Click(list.Buttons[TS_WAN_SROUTE_LIST::Delete]);
  EXPECT_TRUE(rig.Setup().Routes.empty());
  // The empty list shows one empty row; Delete and Edit change nothing, the page stays.
  EXPECT_EQ(list.sgSROUTE_LIST->rowCount(), 1);
  rig.Click(list.Buttons[TS_WAN_SROUTE_LIST::Delete]);
  rig.Click(list.Buttons[TS_WAN_SROUTE_LIST::Edit]);
  EXPECT_TRUE(rig.Setup().Routes.empty());
  // The same list object is still shown, so no navigation took place.
  EXPECT_EQ(&rig.Current<TS_WAN_SROUTE_LIST>(), &list);
}

TEST(RoutePages, LeavingTheAddressWithNoMaskOffersTheClassMask) {
  RoutePages rig;
  rig.Click(rig.OpenList().Buttons[TS_WAN_SROUTE_LIST::Add]);
  TS_WAN_SROUTE& page = rig.Current<TS_WAN_SROUTE>();
  EXPECT_FALSE(rig.Setup().CurrentRoute->Edited);
  EXPECT_EQ(RoutePages::Shown(page.edWAN_SROUTE_IP), "");
  page.edWAN_SROUTE_IP->Field(0)->setFocus();
  QCoreApplication::processEvents();
  RoutePages::Type(page.edWAN_SROUTE_IP, "172.16.0.0");
  page.edWAN_SROUTE_MASK->Field(0)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(RoutePages::Shown(page.edWAN_SROUTE_MASK), "255.255.0.0");
  // A mask typed already stays.
  RoutePages::Type(page.edWAN_SROUTE_MASK, "255.240.0.0");
  page.edWAN_SROUTE_IP->Field(0)->setFocus();
  QCoreApplication::processEvents();
  page.edWAN_SROUTE_MASK->Field(0)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(RoutePages::Shown(page.edWAN_SROUTE_MASK), "255.240.0.0");
}

// The action empties the list and clears RoutesWanted.
TEST(RouteActions, NoRoutesEmptiesTheList) {
  RoutePages rig;
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  rig.Setup().RoutesWanted = true;
  const StepRun run = rig.Run("algoritm_wan_no_sroute", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(rig.Setup().Routes.empty());
  EXPECT_FALSE(rig.Setup().RoutesWanted);
}

TEST(RouteActions, AddAndDeleteNameNoOutcomeAndEditNamesOk) {
  RoutePages rig;
  // Add and delete name no outcome even with Next and OK allowed, while edit names OK.
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_add", {"Next", "OK"}).outcome, std::nullopt);
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_delete", {"Next", "OK"}).outcome, std::nullopt);
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_edit", {"OK"}).outcome, std::optional<std::string>("OK"));
}

TEST(RouteActions, SaveWithoutARouteOrWithAnEntryGoneChangesNothing) {
  RoutePages rig;
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  // With no current route, save changes nothing and still names Next.
  rig.Setup().CurrentRoute.reset();
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_save", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  // An edited route whose index 3 lies past the one-entry list writes nothing.
  rig.Setup().CurrentRoute = TSRoute{"172.16.0.0", "255.240.0.0", true, 3};
  rig.Setup().CurrentRouteIndex = 3;
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_save", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(RoutesOf(rig.Setup()),
            (std::vector<std::pair<std::string, std::string>>{{"10.0.0.0", "255.0.0.0"}}));
}

TEST(RoutePages, TheGatewayPageShowsAndKeepsTheGateway) {
  RoutePages rig;
  rig.Setup().RouteGate = "10.254.17.1";
  // Run returns the step it made, which here must be the gateway page.
  auto* page =
      dynamic_cast<TStepStaticRouteGate*>(rig.Run("static_route_gate", {"NEXT", "PRIOR"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(RoutePages::Shown(page->edGATE), "10.254.17.1");
  EXPECT_EQ(page->laGATE->objectName(), "laGATE");
  RoutePages::Type(page->edGATE, "10.253.0.1");
  // A button named PRIOR is handed to Apply, showing that the typed gateway is stored even when
  // going back.
  QPushButton prior;
  prior.setObjectName("PRIOR");
  bool proceed = true;
  page->Apply(&prior, proceed);
  EXPECT_EQ(rig.Setup().RouteGate, "10.253.0.1");
}

}  // namespace route_pages_test
