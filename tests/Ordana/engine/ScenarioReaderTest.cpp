/*
 * Tests the step reader against scenario files written to a temporary folder in the program's
 * encoded form. A small builder composes steps, their per-language headings and their transitions,
 * and the reader loads one step into a recording page. Each test then checks the page's fields and
 * the view's title line. Beyond loading by id and by name, the tests cover the type-code tables,
 * malformed files whose errors must name the file, and rereading after the file changes, both
 * directly and after a read ahead on a worker thread.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/Ordana/engine/FakeStepWorld.h"
#include "Ordana/engine/TXMLStep.h"

namespace {

// Every attribute name and value the reader looks up is written through EncodeText, while the tag
// names themselves stay plain.
QString E(const QString& s) { return EncodeText(s); }
// Builds one encoded attribute followed by a space, so several can be joined straight into one
// tag.
QString A(const char* name, const QString& value) { return E(name) + "=\"" + E(value) + "\" "; }

// Writes a scenario in the program's encoded form.
struct ScenarioFile {
  // The temporary folder goes with the struct, so each test writes a fresh file; dir is declared
  // before path, so it exists when path is built from it.
  QTemporaryDir dir;
  QString path = dir.path() + "/steps.xml";
  // Replaces the whole file on each call; the languages element is always written empty.
  void Write(const QString& steps) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(("<?xml version=\"1.0\"?>\n<s><steps>" + steps + "</steps><languages/></s>").toUtf8());
  }
  // A step element: the encoded id in xmlns, a heading h carrying the name and type with the
  // language headings inside it, and a t element holding the transitions.
  static QString Step(int id, const QString& name, const QString& type, const QString& langs,
                      const QString& trans) {
    return "<step xmlns=\"" + E(QString::number(id)) + "\"><h xmlns=\"" + E(name) + "\" " +
           A("TYPE_STEP", type) + ">" + langs + "</h><t>" + trans + "</t></step>";
  }
  // One language heading: the language code in xmlns, the MS title and the page file, with the
  // master and step names written empty.
  static QString Head(const QString& lang, const QString& ms, const QString& file) {
    return "<l xmlns=\"" + E(lang) + "\" " + A("NAME_MASTER", "") + A("NAME_MS", ms) +
           A("NAME_STEP", "") + A("FILE_NAME", file) + "/>";
  }
  // One transition: its id, an order number fixed at 1, its kind, name and target step id, with
  // its captions per language inside.
  static QString Trans(const QString& id, const QString& kind, const QString& name,
                       const QString& target, const QString& langs) {
    return "<x xmlns=\"" + E(id) + "\" " + A("NUM_PP", "1") + A("TYPE_TRANS", kind) +
           A("NAME_TRANS", name) + A("ID_STEP_TRANS", target) + ">" + langs + "</x>";
  }
  static QString Caption(const QString& lang, const QString& caption) {
    return "<l xmlns=\"" + E(lang) + "\" " + A("NAME", caption) + A("NOTE", "") + "/>";
  }
};

// Step types compare with case: "HTML" and "Text" fall to 0 like an unknown name. Transition kinds
// compare without case, and an empty kind counts as a button (1).
TEST(TXMLStep, TypeCodes) {
  const std::vector<std::pair<std::string, uint16_t>> cases = {{"html", 0},
                                                               {"text", 1},
                                                               {"HTML", 0},
                                                               {"Text", 0},
                                                               {"vog_sip_play_dial rules", 216},
                                                               {"eth_sa_set_lan_ip", 274},
                                                               {"no_such_type", 0}};
  for (const auto& [name, code] : cases) EXPECT_EQ(TXMLStep::TypeCode(name), code) << name;
  const std::vector<std::pair<std::string, uint8_t>> kinds = {
      {"menu_item", 2}, {"Menu_Item", 2}, {"RADIO_BTN", 4}, {"none", 0},
      {"button", 1},    {"", 1},          {"BUTTON", 1}};
  for (const auto& [kind, code] : kinds) EXPECT_EQ(TXMLStep::TransTypeCode(kind), code) << kind;
}

TEST(TXMLStep, LoadsStepTitlesAndTransitions) {
  ScenarioFile file;
  file.Write(ScenarioFile::Step(
      401, "Start", "algoritm_exit",
      ScenarioFile::Head("english", "Welcome", "en.htm") +
          ScenarioFile::Head("russian", "Привет", "ru.htm"),
      ScenarioFile::Trans(
          "1", "BUTTON", "NEXT", "2",
          ScenarioFile::Caption("RUSSIAN", "Далее") + ScenarioFile::Caption("RUSSIAN", "Вперёд")) +
          ScenarioFile::Trans("2", "menu_item", "Menu", "7",
                              ScenarioFile::Caption("ENGLISH", "Menu"))));
  StepWorld w;
  // The language comes from a callback returning RUSSIAN, so headings and captions are picked by
  // that code.
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  RecordingPage step(w.services, 401);
  reader.LoadStep(step);
  EXPECT_EQ(step.Name, "Start");
  EXPECT_EQ(step.TypeCode, 3);
  EXPECT_EQ(step.FileName, "ru.htm") << "the language code matches without regard to case";
  // The chosen heading's MS title goes to the view's title line, not to the page.
  EXPECT_EQ(w.view.titles[TitleLine::MSName], "Привет");
  ASSERT_EQ(step.Trans.Items.size(), 2u);
  EXPECT_EQ(step.Trans.Items[0].Caption, "Вперёд") << "a later matching language element wins";
  EXPECT_EQ(step.Trans.Items[0].TargetId, 2);
  EXPECT_EQ(step.Trans.Items[1].TransType, kTransMenuItem);
  EXPECT_TRUE(step.Trans.Items[1].Caption.isEmpty()) << "no caption in the current language";
}

// FindStepId returns 0 for any name no step has exactly; a page with id -1 is loaded by its Name
// instead.
TEST(TXMLStep, StepLoadedByItsName) {
  ScenarioFile file;
  file.Write(ScenarioFile::Step(12, "Intro", "text",
                                ScenarioFile::Head("RUSSIAN", "Вступление", "intro.txt"), "") +
             ScenarioFile::Step(401, "Start", "html",
                                ScenarioFile::Head("RUSSIAN", "Привет", "start.htm"), ""));
  StepWorld w;
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  EXPECT_EQ(reader.FindStepId("Start"), 401);
  EXPECT_EQ(reader.FindStepId("start"), 0) << "names are compared exactly";
  EXPECT_EQ(reader.FindStepId("Nowhere"), 0);
  // With -1 as its id, LoadStep finds the step by the Name set below and writes the found id 12
  // back into the page.
  RecordingPage step(w.services, -1);
  step.Name = "Intro";
  reader.LoadStep(step);
  EXPECT_EQ(step.StepId, 12);
  EXPECT_EQ(step.TypeCode, 1);
  EXPECT_EQ(step.FileName, "intro.txt");
}

TEST(TXMLStep, MissingStepLeavesTheStepEmpty) {
  ScenarioFile file;
  file.Write(ScenarioFile::Step(401, "Start", "text", ScenarioFile::Head("RUSSIAN", "x", "f"), ""));
  StepWorld w;
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  w.view.titles[TitleLine::MSName] = "before";
  // 402 is absent and 4010 begins with the digits of the existing 401; neither may load anything.
  for (int id : {402, 4010}) {
    RecordingPage step(w.services, id);
    reader.LoadStep(step);
    EXPECT_TRUE(step.Name.empty());
    EXPECT_EQ(step.TypeCode, 0);
  }
  // A step that is not found leaves the title line as it was.
  EXPECT_EQ(w.view.titles[TitleLine::MSName], "before");
}

// Runs LoadStep on a scenario holding `steps` and returns the message of the E it throws.
template <class E>
std::string LoadFault(const QString& steps) {
  // A fresh world and file are made on each call, so each fault stands alone. An exception other
  // than E escapes and fails the test, and no exception gives "nothing thrown", which the callers'
  // check rejects.
  StepWorld w;
  RecordingPage step(w.services, 1);
  ScenarioFile file;
  file.Write(steps);
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  try {
    reader.LoadStep(step);
  } catch (const E& error) {
    return error.what();
  }
  return "nothing thrown";
}

TEST(TXMLStep, MalformedScenariosFailNamingTheFile) {
  // A step with no t element must throw runtime_error.
  const std::string noTransitions = LoadFault<std::runtime_error>(
      "<step xmlns=\"" + E("1") + "\"><h xmlns=\"" + E("A") + "\"/></step>");
  // A target id that is not a number, x2, throws invalid_argument.
  const std::string badTarget = LoadFault<std::invalid_argument>(
      ScenarioFile::Step(1, "A", "html", "", ScenarioFile::Trans("1", "BUTTON", "NEXT", "x2", "")));
  // A raw id and, at 275, a raw type value are not in the encoded form, and each throws
  // ConversionError.
  const std::string badStepId = LoadFault<ConversionError>("<step xmlns=\"A00G1\"><h/><t/></step>");
  const std::string badText =
      LoadFault<ConversionError>("<step xmlns=\"" + E("1") + "\"><h xmlns=\"" + E("A") + "\" " +
                                 E("TYPE_STEP") + "=\"A12\"/><t/></step>");
  // Every fault message must carry the file name followed by a colon and a space.
  for (const auto& message : {noTransitions, badTarget, badStepId, badText})
    EXPECT_NE(message.find("steps.xml: "), std::string::npos) << message;
  StepWorld w;
  RecordingPage step(w.services, 1);
  // A path that does not exist fails with runtime_error as well.
  TXMLStep missing("/nonexistent/steps.xml", [] { return QString("RUSSIAN"); });
  EXPECT_THROW(missing.LoadStep(step), std::runtime_error);
}

// The same reader loads twice with the file rewritten in between; the second load must see the new
// name.
TEST(TXMLStep, ReadsTheFileAgainWhenItChanges) {
  ScenarioFile file;
  file.Write(ScenarioFile::Step(1, "First", "html", "", ""));
  StepWorld w;
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  RecordingPage a(w.services, 1);
  reader.LoadStep(a);
  EXPECT_EQ(a.Name, "First");
  file.Write(ScenarioFile::Step(1, "Second one", "html", "", ""));
  RecordingPage b(w.services, 1);
  reader.LoadStep(b);
  EXPECT_EQ(b.Name, "Second one");
}

// Read ahead on a worker thread, a step loads from the file as it is when the step is loaded:
// a change or a fault after the read ahead is seen.
TEST(TXMLStep, ReadAheadLoadsTheFileAsItIsWhenAStepLoads) {
  ScenarioFile file;
  file.Write(ScenarioFile::Step(1, "First", "html", "", ""));
  StepWorld w;
  TXMLStep reader(file.path, [] { return QString("RUSSIAN"); });
  // ReadAhead starts a parse on a worker thread, yet LoadStep still loads the file as it stands,
  // so the rewrite at 312 after the second read ahead is what loads.
  reader.ReadAhead();
  RecordingPage a(w.services, 1);
  reader.LoadStep(a);
  EXPECT_EQ(a.Name, "First");
  reader.ReadAhead();
  file.Write(ScenarioFile::Step(1, "Second one", "html", "", ""));
  RecordingPage b(w.services, 1);
  reader.LoadStep(b);
  EXPECT_EQ(b.Name, "Second one");
  reader.ReadAhead();
  // A truncated document written after the read ahead must surface as an error naming the file,
  // not as the step loaded before.
  QFile damaged(file.path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("<?xml version=\"1.0\"?>\n<s><steps>");
  damaged.close();
  RecordingPage c(w.services, 1);
  try {
    reader.LoadStep(c);
    ADD_FAILURE() << "a damaged scenario loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("steps.xml"), std::string::npos) << e.what();
  }
}

}  // namespace
