#pragma once
// A wizard on a private copy of the sample program folder, with the real main
// window, scenario reader and step factory, and recorded messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <string>
#include <vector>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/DeviceStores.h"
#include "Ordana/shell/StepServicesWiring.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLStep.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/BuildPaths.h"

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "shell_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    QApplication::setStyle("Fusion");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    return a;
  }();
  return *app;
}

// A program folder at `to` with the sample files of the build (scenario, settings, pictures,
// pages) as the build laid them out in `from`, and nothing that a run wrote there since.
inline void MakeProgramFolder(const QString& to, const QString& from = build_paths::kProgramDir) {
  QFile list(QString(build_paths::kBinaryDir) + "/program-sample.txt");
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error("no list of the sample files");
  // Copied by the file system's own copy, keeping modes: QFile::copy syncs each file to the disk,
  // which is most of a page test's time on a busy disk and buys nothing for a throwaway folder.
  const std::filesystem::path source = QFile::encodeName(from).toStdString();
  const std::filesystem::path target = QFile::encodeName(to).toStdString();
  for (const QByteArray& line : list.readAll().split('\n')) {
    const std::string name = line.trimmed().toStdString();
    if (name.empty()) continue;
    std::error_code error;  // a file missing from the sample stays missing, as before
    std::filesystem::create_directories((target / name).parent_path(), error);
    std::filesystem::copy_file(source / name, target / name, error);
  }
}

// Saves the widget as build/screenshots/<name>.png, for review; on the main window it also
// checks the page's layout and fails naming the page and the controls.
inline void Screenshot(QWidget& w, const QString& name) {
  const QString folder = QString(build_paths::kBinaryDir) + "/screenshots";
  QDir().mkpath(folder);
  QApplication::processEvents();
  // zlib's fastest level: a page's picture is written in a fraction of the default's time, for a
  // file a little larger (a walk saves a dozen of them).
  constexpr int kFastestPngQuality = 80;
  w.grab().save(folder + "/" + name + ".png", "PNG", kFastestPngQuality);
  if (auto* main = dynamic_cast<TfmMAIN*>(&w))
    for (const std::string& problem : pagelayout::Problems(*main))
      ADD_FAILURE() << "page " << name.toStdString() << ": " << problem;
  if (name.startsWith("page-russian"))
    for (const std::string& word : pagelayout::DeveloperWords(w))
      ADD_FAILURE() << "page " << name.toStdString() << ": " << word << " shows a developer word";
}

// The component servers and their registration tool, which the wizard's first activation needs.
inline void CopyComponentServers(const QString& to,
                                 const QString& from = build_paths::kProgramDir) {
  for (const char* file : {"Kestrum.so", "Pelix.so", "regsvr32"})
    QFile::copy(from + "/" + file, to + "/" + file);
}

struct ShellFixture {
  QTemporaryDir dir;
  QString programDir;
  std::unique_ptr<TSetup> setup;
  StepServices services;
  // The device layer the steps reach; a test that makes stores puts them here (UseStores), and
  // parts it leaves empty are taken from the program's globals as each action starts.
  DeviceContext devices;
  std::vector<std::string> log;
  std::vector<QString> messages;
  std::vector<QString> asked;
  bool answer = true;
  std::unique_ptr<StepFactory> factory;
  std::unique_ptr<TXMLStep> scenario;
  std::unique_ptr<TfmMAIN> main;

  ShellFixture() {
    App();
    qputenv("ROUTELYNX_REGISTRY", (dir.path() + "/registry").toUtf8());
    programDir = dir.path() + "/program/";
    MakeProgramFolder(programDir);
    setup =
        std::make_unique<TSetup>("SETUP.INI", programDir.toStdString(), dir.path().toStdString());
    Setup = setup.get();
    ConnectStepServices(services, *setup);
    // No dialog and no call on the PC: a test that reaches one answers it itself.
    services.pickers = StepPickers();
    services.pc = PcCalls();
    services.writeLog = [this](const std::string& s) { log.push_back(s); };
    services.device = &devices;
    services.actionStarting = [this, starting = services.actionStarting] {
      FillFromGlobals();
      starting();
    };
    factory = std::make_unique<StepFactory>(services);
    factory->RegisterLinkedFamilies();
    scenario =
        std::make_unique<TXMLStep>(programDir + "steps.xml", [] { return QString("RUSSIAN"); });
    services.scenario = scenario.get();
  }
  ~ShellFixture() {
    main.reset();
    Setup = nullptr;
  }

  // The stores the steps reach, as the program wires the ones it makes at start.
  // The parts the test left empty, from the program's globals.
  void FillFromGlobals() {
    const DeviceContext globals = DeviceContext::FromGlobals();
    auto fill = [](auto*& part, auto* global) {
      if (!part) part = global;
    };
    fill(devices.models, globals.models);
    fill(devices.providers, globals.providers);
    fill(devices.channels, globals.channels);
    fill(devices.sipProviders, globals.sipProviders);
    fill(devices.commands, globals.commands);
    fill(devices.wlan, globals.wlan);
    fill(devices.replyLabels, globals.replyLabels);
    fill(devices.search, globals.search);
    fill(devices.ftp, globals.ftp);
    fill(devices.kestrum, globals.kestrum);
    fill(devices.blocking, globals.blocking);
    fill(devices.events, globals.events);
  }

  void UseStores(const DeviceStores& stores) {
    devices.models = stores.Device.get();
    devices.providers = stores.Provider.get();
    devices.channels = stores.Channel.get();
    devices.sipProviders = stores.ProviderSIP.get();
    devices.commands = stores.Commands.get();
  }

  MainWindowHooks Hooks() {
    MainWindowHooks h;
    h.message = [this](const QString&, const QString& text) { messages.push_back(text); };
    h.ask = [this](const QString&, const QString& text, const QString&, const QString&, int, int) {
      asked.push_back(text);
      return answer;
    };
    return h;
  }
  TfmMAIN& Start(MainWindowHooks hooks) {
    main = std::make_unique<TfmMAIN>(programDir, QStringList{"Ordana"}, services, std::move(hooks));
    main->show();
    main->FormActivate();
    return *main;
  }
  TfmMAIN& Start() { return Start(Hooks()); }

  QPushButton* Button(const char* name) const {
    for (const TRVButtonRec& r : main->NavButtons())
      if (r.Trans.NameTrans == name && r.Button->isVisible()) return r.Button;
    return nullptr;
  }
  std::string Step() const {
    return factory->CurrentStep() ? factory->CurrentStep()->Name : std::string();
  }
  // The page on the screen: the owner of the navigation buttons (an action that led to it stays
  // the factory's current step while its chain runs).
  std::string Shown() const {
    return main->NavButtons().empty() ? std::string() : main->NavButtons().front().Step->Name;
  }
  QString SubTitle() const { return main->TitleLineText(TitleLine::MSName); }
};
