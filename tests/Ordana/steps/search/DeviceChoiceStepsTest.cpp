// The device list page and the identification of the device chosen there: the rows and their
// captions, what a click on a row chooses and where it leads, and the identification's outcomes
// against simulated devices over the real Kestrum.so session.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "Ordana/shell/MenuWidgets.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/BuildPaths.h"

namespace {

// ---- The device list page ----

// A step rig with the sample databases and a search whose device list the test fills.
struct ListRig : SampleStoresRig {
  TADS4 search{Setup(), *devices};
  std::vector<std::unique_ptr<TDev>> found;
  // The steps the page's transitions lead to: pages of their own, so the chain stops there.
  int32_t chosenStep = 0, passwordStep = 0;

  ListRig() : SampleStoresRig("R-5300") {
    Devices().search = &search;
    const uint16_t page = *StepFactory::CodeOfClass("TStepModemPassword");
    chosenStep = 500;
    passwordStep = 501;
    Scenario().Add(chosenStep, "Chosen", page);
    Scenario().Add(passwordStep, "Password", page);
  }
  TDev& Add(const std::string& ip, const std::string& model, int32_t status) {
    found.push_back(std::make_unique<TDev>());
    TDev& d = *found.back();
    d.IP = ip;
    d.MAC = "02:52:4c:00:00:" + ip.substr(ip.rfind('.') + 1);
    d.Model = model;
    d.Status = status;
    if (status == 0) devices->GetDevice(model, d.Device);
    search.Devices().Add(&d);
    return d;
  }
  TNEW_ListDevices* Show() {
    const StepRun run = Run("new_list_devices", {"MenuItemClick", "GetPassword"});
    EXPECT_EQ(run.error, "");
    auto* page = dynamic_cast<TNEW_ListDevices*>(run.step);
    if (!page) return nullptr;
    for (TTransList& t : page->Trans.Items)
      t.TargetId = t.NameTrans == "MenuItemClick" ? chosenStep : passwordStep;
    return page;
  }
  int32_t CurrentStepId() { return Factory().CurrentStep() ? Factory().CurrentStep()->StepId : 0; }
  std::string FullName(const std::string& model) {
    TDevice record;
    devices->GetDevice(model, record);
    return record.DEVICE_FULL_NAME;
  }
};

std::vector<QString> Captions(const TNEW_ListDevices& page) {
  std::vector<QString> captions;
  for (const auto& item : page.Items()) captions.push_back(item ? item->Label()->text() : "gone");
  return captions;
}

struct CaptionCase {
  const char* name;
  int32_t status;
  const char* model;
  bool identified;  // the device's record was filled by its identification
  const char* caption;
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

class RowCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(RowCaption, NamesTheDeviceClassModelAndAddressOrWhatIsUnknown) {
  const CaptionCase& c = GetParam();
  SampleStoresRig rig("R-5300");
  TDev device;
  device.IP = "192.168.1.10";
  device.Model = c.model;
  device.Status = c.status;
  if (c.identified) rig.devices->GetDevice(c.model, device.Device);
  EXPECT_EQ(TNEW_ListDevices::RowCaption(device, *rig.devices), QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RowCaption,
    ::testing::Values(
        CaptionCase{"Identified", 0, "R-5320W", true,
                    "ADSL-маршрутизатор с Wi-Fi R-5320W (192.168.1.10)"},
        // The model remembered from an earlier run of a device that now refuses the login.
        CaptionCase{"RefusedKnownModel", 8, "R-5320W", false,
                    "ADSL-маршрутизатор с Wi-Fi R-5320W (192.168.1.10)"},
        // A model the database does not hold has no class: model and address still tell it.
        CaptionCase{"RefusedModelNotInTheDatabase", 8, "X-1000", false, "X-1000 (192.168.1.10)"},
        CaptionCase{"RefusedNoModel", 8, "", false, "192.168.1.10 - неизвестный пароль"},
        CaptionCase{"UnknownModel", 50, "X-1000", false, "X-1000 - неизвестное устройство"},
        CaptionCase{"UnknownNoModel", 50, "", false, "192.168.1.10 - неизвестное устройство"},
        CaptionCase{"OtherStatus", 6, "R-5300", false, "192.168.1.10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceList, RowsFollowTheLastNumberOfTheAddressAndNameTheDeviceUnderThePointer) {
  ListRig rig;
  rig.Add("192.168.1.10", "R-5320W", 0);
  rig.Add("192.168.1.1", "R-5300", 0);
  rig.Add("192.168.1.2", "", 50);
  TNEW_ListDevices* page = rig.Show();
  ASSERT_NE(page, nullptr);
  // 1, 2, 10: by number, not by text.
  EXPECT_EQ(Captions(*page),
            (std::vector<QString>{
                QString::fromUtf8("ADSL-маршрутизатор R-5300 (192.168.1.1)"),
                QString::fromUtf8("192.168.1.2 - неизвестное устройство"),
                QString::fromUtf8("ADSL-маршрутизатор с Wi-Fi R-5320W (192.168.1.10)")}));
  ASSERT_EQ(page->Items().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const TDevMenuItem& item = *page->Items()[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.LeftBar()->geometry(), QRect(10, 35 * i + 18, 7, 23)) << i;
    EXPECT_EQ(item.Background()->geometry(), QRect(16, 35 * i + 18, 448, 23)) << i;
  }

  QLabel* note = rig.Pages().Notes().NoteLabel;
  ASSERT_NE(note, nullptr);
  ClickLabel* third = page->Items()[2]->Label();
  const QPointF at(30, 10);
  QEnterEvent enter(at, at, third->mapToGlobal(at));
  QApplication::sendEvent(third, &enter);
  EXPECT_TRUE(rig.Pages().Notes().NotePanel->isVisibleTo(&rig.Pages().HostWindow()));
  EXPECT_EQ(note->text().toStdString(), rig.FullName("R-5320W"));
  EXPECT_EQ(page->Items()[2]->LeftBar()->Colour(), QColor(51, 51, 51));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(third, &leave);
  EXPECT_FALSE(rig.Pages().Notes().NotePanel->isVisibleTo(&rig.Pages().HostWindow()));
  EXPECT_EQ(page->Items()[2]->LeftBar()->Colour(), QColor(146, 148, 151));
}

struct ClickCase {
  const char* name;
  int32_t status;
  bool toChosen, toPassword;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class RowClick : public ::testing::TestWithParam<ClickCase> {};

// The click makes the row's device current; the transition runs once the click has returned,
// so the row that was clicked is not freed under its own handler.
TEST_P(RowClick, ChoosesTheDeviceAndLeadsOnAfterTheClick) {
  const ClickCase& c = GetParam();
  ListRig rig;
  rig.Add("192.168.1.1", "R-5300", 0);
  TDev& second = rig.Add("192.168.1.10", "VRX718S EE", c.status);
  rig.Setup().TargetFirmware = "left by the search";
  TNEW_ListDevices* page = rig.Show();
  ASSERT_NE(page, nullptr);
  const int32_t shown = rig.CurrentStepId();
  QTest::mouseClick(page->Items()[1]->Label(), Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_EQ(rig.CurrentStepId(), shown) << "nothing runs under the click";
  EXPECT_EQ(rig.Setup().CurrentDevice, &second);
  EXPECT_EQ(rig.Setup().CurrentDeviceIndex, 1);
  EXPECT_EQ(rig.Setup().Model, "VRX718S EE");
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.CurrentStepId(), c.toChosen     ? rig.chosenStep
                                 : c.toPassword ? rig.passwordStep
                                                : shown);
  EXPECT_TRUE(rig.Pages().errors.empty());

  std::string newest, previous;
  platform::xml::XmlElement node;
  ASSERT_TRUE(rig.devices->FindModel("VRX718S EE", node));
  rig.devices->NewestFirmware(node, newest);
  rig.devices->PreviousFirmware(node, previous);
  if (c.toChosen) {
    EXPECT_FALSE(newest.empty());
    EXPECT_EQ(rig.Setup().TargetFirmware, newest);
    EXPECT_EQ(rig.Setup().UpdateFirmware, previous);
  } else {
    EXPECT_EQ(rig.Setup().TargetFirmware, c.toPassword ? "" : "left by the search");
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, RowClick,
                         ::testing::Values(ClickCase{"Identified", 0, true, false},
                                           ClickCase{"LoginRefused", 8, false, true},
                                           ClickCase{"UnknownModel", 50, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowClick, ASecondClickBeforeTheFirstLedOnChangesNothing) {
  ListRig rig;
  TDev& first = rig.Add("192.168.1.1", "R-5300", 0);
  rig.Add("192.168.1.10", "VRX718S EE", 8);
  TNEW_ListDevices* page = rig.Show();
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->Items()[0]->Label(), Qt::LeftButton, {}, QPoint(40, 10));
  QTest::mouseClick(page->Items()[1]->Label(), Qt::LeftButton, {}, QPoint(40, 10));
  QCoreApplication::processEvents();
  // The second row's device refused the login: its click would have led to the password page
  // after the first one's step.
  EXPECT_EQ(rig.CurrentStepId(), rig.chosenStep);
  EXPECT_EQ(rig.Setup().CurrentDevice, &first);
  EXPECT_FALSE(rig.Setup().TargetFirmware.empty());
}

// Two devices of one model: each row names its own address, so the user can tell them apart.
TEST(DeviceList, TwoDevicesOfOneModelAreTwoDifferentRows) {
  ListRig rig;
  rig.Add("192.168.1.10", "R-5300", 0);
  rig.Add("192.168.1.1", "R-5300", 0);
  TNEW_ListDevices* page = rig.Show();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Captions(*page),
            (std::vector<QString>{QString::fromUtf8("ADSL-маршрутизатор R-5300 (192.168.1.1)"),
                                  QString::fromUtf8("ADSL-маршрутизатор R-5300 (192.168.1.10)")}));
}

TEST(DeviceList, AnEmptyListShowsNoRows) {
  ListRig rig;
  TNEW_ListDevices* page = rig.Show();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Items().empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.CurrentStepId(), page->StepId);
}

// ---- The identification of the chosen device ----

bool KestrumRegistered() {
  static const bool registered = [] {
    static QTemporaryDir registry;
    setenv("ROUTELYNX_REGISTRY", registry.path().toLocal8Bit().constData(), 1);
    return QProcess::execute(build_paths::kRegsvr32, {"/s", build_paths::kKestrum}) == 0;
  }();
  return registered;
}

const std::vector<std::string> kIdentOutcomes = {"OK", "DeviceNotResponse", "ErrorPassword",
                                                 "ErrorIdent"};

// A device that answers its model query with nothing the wizard can read.
constexpr const char* kNonsense = R"(
[command sys atsh]
reply = hello there
[command show version]
reply = 42
[command sys quit]
action = close
[command quit]
action = close
)";

struct IdentCase {
  const char* name;
  const char* profile;  // a sample model, or a profile's text
  const char* password;
  bool stopped;  // the device is gone
  const char* outcome;
  // The first lines the device received (the sample models ask for the password only); empty:
  // none at all.
  std::vector<std::string> lines;
};

void PrintTo(const IdentCase& c, std::ostream* out) { *out << c.name; }

class IdentDevice : public ::testing::TestWithParam<IdentCase> {
 protected:
  void SetUp() override {
    if (!KestrumRegistered()) GTEST_SKIP() << "Kestrum cannot be registered";
  }
};

TEST_P(IdentDevice, NamesTheOutcomeOfTheLoginAndTheModelQuery) {
  const IdentCase& c = GetParam();
  const bool sample = std::string(c.profile).find('[') == std::string::npos;
  ConsoleStepsRig rig("R-5300",
                      sample ? ModelProfile(c.profile) : devsim::DeviceProfile::Parse(c.profile));
  TOvTel session(rig.Setup().FactoryPassword);
  session.SetPort(rig.console.Port());
  rig.Devices().kestrum = &session;
  // The device as the list left it: chosen, its password typed on the password page.
  rig.device.Model.clear();
  rig.device.Status = 8;
  rig.device.Password = c.password;
  if (c.stopped) rig.console.Stop();
  const StepRun run = rig.Run("new_ident_device", kIdentOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  const std::vector<std::string> received = ConsoleLines(rig.console, 1);
  if (c.lines.empty()) {
    EXPECT_EQ(rig.console.Journal().Received(), "");
  } else {
    ASSERT_GE(received.size(), c.lines.size());
    EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + c.lines.size()),
              c.lines);
  }
  if (std::string(c.outcome) == "OK") {
    EXPECT_EQ(rig.device.Model, c.profile);
    EXPECT_EQ(rig.device.Status, 0);
  }
  if (*c.password) {
    EXPECT_EQ(rig.LogText().find(c.password), std::string::npos) << rig.LogText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, IdentDevice,
    ::testing::Values(
        IdentCase{"Identified", "VRX718S EE", "6381", false, "OK", {"6381", "sys atsh"}},
        IdentCase{"WrongPassword", "R-5300", "0000", false, "ErrorPassword", {"0000"}},
        IdentCase{"OnlyBlanks", "R-5300", "   ", false, "ErrorPassword", {}},
        IdentCase{"Empty", "R-5300", "", false, "ErrorPassword", {}},
        // A line end in the password would type a line of its own into the console.
        IdentCase{"LineEnd", "R-5300", "63\r81", false, "ErrorPassword", {}},
        IdentCase{"Gone", "R-5300", "6381", true, "DeviceNotResponse", {}},
        IdentCase{
            "Nonsense", kNonsense, "6381", false, "ErrorIdent", {"admin", "6381", "sys atsh"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
