// The checks of what the search found, the firmware choice for a second product, the rollback
// step without a search server, the steps that end the chain, and the node grid page, over the
// sample model database.

#include "tests/Ordana/steps/StepRig.h"

#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/shell/TStepPage.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const std::string kOld = "V1.0(AA.1) | 01/01/2008";
const std::string kNew = "V2.0(AB.1) | 01/06/2009";

// A rig with the sample model database and a search binding; its state is the program's, so the
// device layer's log reaches LOG.TXT of the rig's program folder.
struct SearchRig : StepRig {
  std::unique_ptr<TXMLDevice> models;
  std::unique_ptr<TADS4> search;
  TDev device;

  SearchRig() {
    QFile::copy(QString(build_paths::kProgramDir) + "/device.xml", ProgramDir() + "device.xml");
    models = std::make_unique<TXMLDevice>(Setup());
    search = std::make_unique<TADS4>(Setup(), *models);
    Devices().models = models.get();
    Devices().search = search.get();
    device.IP = "192.168.1.1";
    device.Model = "R-5300";
    ::Setup = &StepRig::Setup();
  }
  ~SearchRig() { ::Setup = nullptr; }
  std::string LogFile() const {
    QFile file(ProgramDir() + "LOG.TXT");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
};

struct StatusCase {
  int32_t status;
  const char* outcome;
};

// Both check types: a refused login or a missing login prompt asks for the password; every
// other status, the identified one included, goes on.
TEST(IdentedDeviceCheck, AsksForThePasswordOnlyForARefusedOrPromptlessLogin) {
  for (const char* type : {"algoritm_check_idented_device", "algoritm_check_idented_device_2"})
    for (const StatusCase& c : std::initializer_list<StatusCase>{{0, "Next"},
                                                                 {7, "Password"},
                                                                 {8, "Password"},
                                                                 {9, "Next"},
                                                                 {3, "Next"},
                                                                 {6, "Next"},
                                                                 {50, "Next"}}) {
      SearchRig rig;
      rig.device.Status = c.status;
      rig.Setup().CurrentDevice = &rig.device;
      const StepRun run = rig.Run(type, {"Password", "Next"});
      EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << type << " " << c.status;
      EXPECT_EQ(rig.View().gaugeMax, 15) << type;
    }
}

// Nothing found or chosen yet: the check names no outcome and says why.
TEST(IdentedDeviceCheck, WithoutACurrentDeviceNamesNoOutcome) {
  SearchRig rig;
  const StepRun run = rig.Run("algoritm_check_idented_device", {"Password", "Next"});
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_NE(run.error.find("no current device"), std::string::npos) << run.error;
}

struct ModelCase {
  const char* model;
  std::string firmware;  // the firmware the set-up works with afterwards
  bool selected;
};

// The newest firmware of the current model; a model the database lacks keeps the firmware.
TEST(SecondProductModel, SelectsTheNewestFirmwareOfTheCurrentModel) {
  for (const ModelCase& c :
       std::initializer_list<ModelCase>{{"R-5300", kNew, true}, {"Q-0000", kOld, false}}) {
    SearchRig rig;
    rig.Setup().Model = c.model;
    rig.Setup().TargetFirmware = kOld;
    const StepRun run = rig.Run("algoritm_set_second_product_model", {"Next"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << c.model;
    EXPECT_EQ(rig.Setup().TargetFirmware, c.firmware) << c.model;
    EXPECT_EQ(static_cast<bool>(rig.Setup().FirmwareNode), c.selected) << c.model;
    EXPECT_EQ(rig.View().gaugeMax, 10);
  }
}

// The changes of the earlier searches are still listed: the scenario goes on, and the next start
// recovers them.
TEST(RollbackAdapters, AFailedRollbackGoesOnAndLeavesTheExitUnclean) {
  SearchRig rig;
  const std::string registry = QDir(rig.ProgramDir()).filePath("../no-servers").toStdString();
  QDir().mkpath(QString::fromStdString(registry));
  ::setenv("ROUTELYNX_REGISTRY", registry.c_str(), 1);
  const std::string dir = rig.ProgramDir().toStdString();
  TADS4::WriteExitMark(dir, false);
  const StepRun run = rig.Run("algoritm_rollback_adapters", {"Next"});
  ::unsetenv("ROUTELYNX_REGISTRY");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.error, "");
  EXPECT_FALSE(TADS4::ReadExitMark(dir));
  EXPECT_NE(rig.LogFile().find("Rollback: "), std::string::npos) << "the reason is logged";
}

// The two steps end the chain: the progress panel stays, nothing is named or left waiting.
TEST(ChainEnd, TheSecondSearchTypesNameNothing) {
  for (const char* type : {"algoritm_device_search_2", "algoritm_second_device_search"}) {
    SearchRig rig;
    const StepRun run = rig.Run(type, {"Next"});
    EXPECT_EQ(run.outcome, std::nullopt) << type;
    EXPECT_FALSE(run.awaiting) << type;
    EXPECT_EQ(run.error, "") << type;
  }
}

// The node grid page borrows the grid of the last search: onto the page as the search left it
// (hidden, or shown), and back to its owner, hidden, when the page's panel goes.
TEST(NodeGridPage, TheGridComesOntoThePageAsTheSearchLeftItAndGoesBack) {
  for (const bool shownBySearch : {false, true}) {
    SearchRig rig;
    QWidget& window = rig.Pages().HostWindow();
    QTableWidget* grid = rig.Pages().NodeGridWidget();
    grid->setItem(0, 0, new QTableWidgetItem("192.168.1.1"));
    grid->setVisible(shownBySearch);
    window.show();
    const StepRun run = rig.Run("new_list_ip", {"NEXT"});
    ASSERT_NE(run.step, nullptr) << run.error;
    auto* page = dynamic_cast<TStepPage*>(run.step);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Inner(), nullptr);
    EXPECT_EQ(grid->parentWidget(), page->Inner());
    EXPECT_EQ(!grid->isHidden(), shownBySearch);
    EXPECT_TRUE(page->Inner()->rect().contains(grid->geometry())) << "whole on the page";
    EXPECT_EQ(grid->item(0, 0)->text(), "192.168.1.1");
    // The note stays clear of the grid.
    QWidget* note = rig.Pages().Notes().NotePanel;
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->geometry().intersects(grid->geometry()));
    const QPointer<QTableWidget> kept(grid);
    delete page->Inner()->parentWidget();
    ASSERT_FALSE(kept.isNull()) << "the grid outlives the page";
    EXPECT_EQ(grid->parentWidget(), &window) << "back with its owner for the next search";
    EXPECT_EQ(grid->isHidden(), !shownBySearch);
  }
}

struct NoteCase {
  std::vector<const char*> models;
  bool shown;
};

// The note on the USB port shows when some found device is the model that carries IPTV over USB.
TEST(NodeGridPage, TheUsbNoteShowsOnlyWhenThatModelWasFound) {
  for (const NoteCase& c : std::initializer_list<NoteCase>{{{}, false},
                                                           {{"R-5300"}, false},
                                                           {{"R-5300", "R860VU2"}, true},
                                                           {{"R860VU"}, false},
                                                           {{"R860VU2 "}, false}}) {
    SearchRig rig;
    std::vector<std::unique_ptr<TDev>> found;
    for (const char* model : c.models) {
      found.push_back(std::make_unique<TDev>());
      found.back()->Model = model;
      rig.search->Devices().Add(found.back().get());
    }
    rig.Pages().HostWindow().show();
    const StepRun run = rig.Run("new_list_ip", {"NEXT"});
    ASSERT_NE(run.step, nullptr) << run.error;
    const NotePanels& notes = rig.Pages().Notes();
    ASSERT_NE(notes.NoteLabel, nullptr);
    EXPECT_EQ(!notes.NotePanel->isHidden(), c.shown) << c.models.size();
    if (c.shown) {
      EXPECT_EQ(notes.NoteLabel->text(),
                QStringLiteral("Внимание! При настройке услуги с IP-телевидением, настройку "
                               "производите подключившись к порту USB."));
    }
  }
}

}  // namespace
