// The scenario file's two readers, the step reader and the language texts, share one read of each
// version of the file: readers that come at once get the same copy, each finds its own part in it,
// and a changed file is read anew for both.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Ordana/engine/ScenarioContents.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TXMLStep.h"
#include "tests/Ordana/engine/FakeStepWorld.h"

namespace scenario_contents_test {

namespace {

QString E(const QString& s) { return EncodeText(s); }

// A scenario of one step (id 1) and the Russian text of NotAdmin; without the language section when
// `languages` is false.
struct Scenario {
  QTemporaryDir dir;
  QString path = dir.path() + "/steps.xml";

  void Write(const QString& stepName, const QString& text, bool languages = true) {
    const QString step = "<step xmlns=\"" + E("1") + "\"><h xmlns=\"" + E(stepName) + "\" " +
                         E("TYPE_STEP") + "=\"" + E("html") + "\"/><t/></step>";
    const QString texts = "<" + E("RUSSIAN") + " xmlns=\"" + E("Русский") + "\" " + E("NotAdmin") +
                          "=\"" + E(text) + "\"/>";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("<?xml version=\"1.0\"?>\n<s><steps>" + step + "</steps>" +
                (languages ? "<languages>" + texts + "</languages>" : QString()) + "</s>")
                   .toUtf8());
  }
  std::string Name() const { return path.toStdString(); }
};

// What each reader finds in the file now.
struct Readers {
  explicit Readers(const Scenario& file)
      : steps(file.path, [] { return QString("RUSSIAN"); }), texts(file.Name()) {}
  std::string StepName() {
    RecordingPage page(world.services, 1);
    steps.LoadStep(page);
    return page.Name;
  }
  QString Text() {
    TXMLLang::FileMayHaveChanged();
    return texts.GetText("NotAdmin");
  }
  StepWorld world;
  TXMLStep steps;
  TXMLLang texts;
};

TEST(ScenarioContents, ReadersThatComeAtOnceShareOneRead) {
  Scenario file;
  file.Write("First", "No rights");
  std::vector<std::future<std::shared_ptr<const scenario::Contents>>> reads;
  for (int n = 0; n < 8; ++n)
    reads.push_back(std::async(std::launch::async, scenario::ReadContents, file.Name()));
  const auto first = reads.front().get();
  for (std::size_t n = 1; n < reads.size(); ++n) EXPECT_EQ(reads[n].get(), first) << n;
  EXPECT_EQ(scenario::ReadContents(file.Name()), first);
  ASSERT_TRUE(first->steps);
  ASSERT_TRUE(first->languages);

  // Both readers read ahead on their threads and find their own part of the same file.
  Readers readers(file);
  readers.steps.ReadAhead();
  readers.texts.ReadAhead();
  EXPECT_EQ(readers.StepName(), "First");
  EXPECT_EQ(readers.Text(), "No rights");
}

// A file written again is read again for both readers, also when only its time tells.
TEST(ScenarioContents, AChangedFileIsReadAnewForBothReaders) {
  struct Case {
    const char* name;
    QString step, text;
  };
  for (const Case& c : {Case{"longer", "Second step", "No rights at all"},
                        Case{"same size", "Other", "No right!"}}) {
    Scenario file;
    file.Write("First", "No rights");
    Readers readers(file);
    readers.steps.ReadAhead();
    readers.texts.ReadAhead();
    EXPECT_EQ(readers.StepName(), "First") << c.name;
    EXPECT_EQ(readers.Text(), "No rights") << c.name;
    const auto before = scenario::ReadContents(file.Name());
    const auto written = std::filesystem::last_write_time(file.Name());

    file.Write(c.step, c.text);
    std::filesystem::last_write_time(file.Name(), written + std::chrono::seconds(2));
    EXPECT_NE(scenario::ReadContents(file.Name()), before) << c.name;
    EXPECT_EQ(readers.StepName(), c.step.toStdString()) << c.name;
    EXPECT_EQ(readers.Text(), c.text) << c.name;
  }
}

// A fault of the language section is the language texts' alone: the steps of the same read load,
// and the texts come once the file is mended.
TEST(ScenarioContents, AFaultOfTheLanguageSectionLeavesTheStepsReadable) {
  Scenario file;
  file.Write("First", "No rights", false);
  Readers readers(file);
  readers.steps.ReadAhead();
  readers.texts.ReadAhead();
  EXPECT_EQ(readers.StepName(), "First");
  try {
    readers.Text();
    ADD_FAILURE() << "texts without a language section";
  } catch (const XmlFileError& error) {
    EXPECT_NE(std::string(error.what()).find("there is no language section"), std::string::npos)
        << error.what();
  }
  file.Write("Mended", "No rights at all");
  EXPECT_EQ(readers.Text(), "No rights at all");
  EXPECT_EQ(readers.StepName(), "Mended");
}

}  // namespace

}  // namespace scenario_contents_test
