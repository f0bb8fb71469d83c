/*
 * Checks the store that keeps the wizard state's Nmk in PW.xml under the program path: Save(false)
 * writes it, Save(true) removes the file, and Load reads it back into the same TSetup. Each test
 * builds a fresh EngineFixture and binds the store to its setup, and SetUp seeds Nmk with "before"
 * so a failed or empty load shows as an unchanged value. The load cases write file texts built
 * with RecordFileText and Coded. They require that reading never rewrites the file and that any
 * error names the file's path. A last test ties the store to WriteLog.
 */
#include "Ordana/steps/powerline/TXMLPW.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/RecordFileText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class TXMLPWTest : public ::testing::Test {
 protected:
  void SetUp() override { setup->Nmk = "before"; }
  std::filesystem::path File() const { return env.program.Path() / "PW.xml"; }

  EngineFixture env;
  // The store is declared after setup so it binds to a TSetup that already exists; reordering
  // these members would bind it before setup is set.
  TSetup* setup = &env.MakeSetup();
  TXMLPW store{*setup};
};

TEST_F(TXMLPWTest, SavedKeyReadsBackThroughTheCodecForTheOwnerOnly) {
  // An older file readable by others shows that Save replaces both the content and the
  // permissions, narrowing them to 0600.
  WriteText(File(), "an older file\n");
  ::chmod(File().c_str(), 0644);
  // Cyrillic letters together with XML's special characters test the codec and the attribute
  // escaping in one round trip.
  setup->Nmk = "Ключ-1234 &<\">";
  store.Save(false);

  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto document = platform::xml::XmlDocument::LoadFile(File());
  EXPECT_EQ(document.Root().LocalName(), "A00500057");
  ASSERT_EQ(document.Root().Children().size(), 1u);
  const auto record = document.Root().FirstChild();
  EXPECT_EQ(record.LocalName(), "A00500057");
  EXPECT_EQ(record.NamespaceUri(), "");
  ASSERT_EQ(record.Attributes().size(), 1u);
  EXPECT_EQ(record.Attributes()[0].name, "A004E004D004B");
  EXPECT_EQ(record.Attributes()[0].value, Coded("Ключ-1234 &<\">"));

  setup->Nmk.clear();
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(setup->Nmk, "Ключ-1234 &<\">");
}

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // none: no file
  bool result;
  const char* nmk;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class TXMLPWLoad : public TXMLPWTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TXMLPWLoad, ReadsTheKeyOrLeavesItAndTheFileAlone) {
  const LoadCase& c = GetParam();
  if (c.file) WriteText(File(), *c.file);
  EXPECT_EQ(store.Load(), c.result);
  EXPECT_EQ(setup->Nmk, c.nmk);
  if (c.file) {
    EXPECT_EQ(ReadText(File()), *c.file) << "reading never changes the file";
  }
  // An error is expected only when a file was there and failed to load; a missing file returns
  // false with no error.
  EXPECT_EQ(store.LastError().empty(), c.result || !c.file);
  if (!store.LastError().empty()) {
    EXPECT_NE(store.LastError().find(File().string()), std::string::npos) << store.LastError();
  }
}

// MissingKey fails as a whole even though its first record is good, so Nmk keeps "before".
// NoRecord succeeds without touching Nmk.
INSTANTIATE_TEST_SUITE_P(
    Files, TXMLPWLoad,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, false, "before"},
        LoadCase{"OneRecord", RecordFileText("PW", {{{"NMK", Coded("home-1")}}}), true, "home-1"},
        LoadCase{"SecondRecordWins",
                 RecordFileText("PW", {{{"NMK", Coded("a")}}, {{"NMK", Coded("b")}}}), true, "b"},
        LoadCase{"EmptyKey", RecordFileText("PW", {{{"NMK", "A"}}}), true, ""},
        LoadCase{"NoRecord", RecordFileText("PW", {}), true, "before"},
        LoadCase{"MissingKey",
                 RecordFileText("PW", {{{"NMK", Coded("a")}}, {{"OTHER", Coded("b")}}}), false,
                 "before"},
        LoadCase{"ValueOfOddLength", RecordFileText("PW", {{{"NMK", "A004"}}}), false, "before"},
        LoadCase{"NotWellFormed", std::string("<?xml version=\"1.0\"?>\n<A00500057><A00500057"),
                 false, "before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TXMLPWTest, DeleteOnlyRemovesTheFile) {
  // Saving first leaves a file for Save(true) to remove.
  store.Save(false);
  store.Save(true);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(setup->Nmk, "before");
}

TEST_F(TXMLPWTest, LogCutsTheKeyTheFileHoldsAfterTheWizardStateLetItGo) {
  WriteText(File(), RecordFileText("PW", {{{"NMK", Coded("nmk-secret-5")}}}));
  ASSERT_TRUE(store.Load());
  setup->Nmk = "another";  // the status check resets the key
  WriteLog("setnmk nmk-secret-5 ok");
  const std::string log = ReadText(env.program.Path() / "LOG.TXT");
  // The cut key leaves its two surrounding spaces side by side.
  EXPECT_NE(log.find("setnmk  ok"), std::string::npos) << log;
  EXPECT_EQ(log.find("nmk-secret-5"), std::string::npos) << log;
}

}  // namespace
