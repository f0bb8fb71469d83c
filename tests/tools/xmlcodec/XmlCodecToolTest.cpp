// Runs the xmlcodec program on files and checks what it writes.

#include "Platform/win/TextConv.h"
#include "Ordana/engine/codec/TextCodec.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives the codec's form of a UTF-8 text: it converts to UTF-16, encodes, then turns each UTF-16
// unit into one char, so the result can be searched for directly in the bytes the program writes.
std::string Enc(const std::string& utf8) {
  const std::u16string encoded = textcodec::Encode(platform::win::Utf8ToUtf16(utf8));
  return std::string(encoded.begin(), encoded.end());
}

// Each test works in a temporary folder that SetUp creates and TearDown deletes with everything in
// it, so files from one test never reach the next.
class XmlCodecTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time apart.
    folder = fs::temp_directory_path() / ("xmlcodec-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  // Exit status of the program; its error output goes to the file "stderr".
  int Run(const std::string& direction, const std::string& in, const std::string& out) {
    // Single quotes stop the shell from splitting paths that hold spaces. Each run overwrites the
    // file "stderr", so Read("stderr") always shows the latest run's errors.
    const std::string command = std::string(build_paths::kXmlCodec) + " " + direction + " '" +
                                (folder / in).string() + "' '" + (folder / out).string() + "' 2>'" +
                                (folder / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    // A program killed by a signal gives -1, which no exit status the tests expect (0, 1 or 2) can
    // match.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path folder;
};

// Comments are dropped and the declaration gains encoding="UTF-8". The entities are resolved
// before encoding, so the value is encoded from "Текст & <b>" and must appear in the output as the
// bare encoded text. The empty value a="" is expected to come out as "A".
TEST_F(XmlCodecTool, EncodesNamesValuesAndNamespacesAndDropsComments) {
  Write("in.xml",
        "<?xml version=\"1.0\"?>\n<!-- top -->\n<root>\n  <!-- inner -->\n  <RUSSIAN "
        "xmlns=\"Русский\" Key=\"Текст &amp; &lt;b&gt;\"/>\n"
        "  <item xmlns=\"401\"><inner a=\"\"/></item>\n</root>\n");
  ASSERT_EQ(Run("encode", "in.xml", "out.xml"), 0) << Read("stderr");
  const std::string out = Read("out.xml");
  EXPECT_EQ(out.find("<!--"), std::string::npos);
  EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << out;
  EXPECT_NE(out.find("<" + Enc("RUSSIAN") + " xmlns=\"" + Enc("Русский") + "\" " + Enc("Key") +
                     "=\"" + Enc("Текст & <b>") + "\"/>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<" + Enc("item") + " xmlns=\"" + Enc("401") + "\">"), std::string::npos)
      << out;
  EXPECT_NE(out.find("<" + Enc("inner") + " " + Enc("a") + "=\"A\"/>"), std::string::npos) << out;
}

// A name already in encoded form stands behind the "_x_" marker. Encode drops the marker. Decode
// puts it back because "two words" cannot be an XML name. Encoding the decoded file again must
// give exactly the same bytes as the first encode.
TEST_F(XmlCodecTool, DecodingGivesTheReadableFormBack) {
  Write("in.xml",
        "<root><RUSSIAN xmlns=\"Русский\" Key=\"Текст &amp; more\" About.htm=\"html\\about.htm\"/>"
        "<_x_" +
            Enc("two words") + " v=\"x\"/></root>");
  ASSERT_EQ(Run("encode", "in.xml", "enc.xml"), 0) << Read("stderr");
  EXPECT_NE(Read("enc.xml").find("<" + Enc("two words") + " "), std::string::npos);
  ASSERT_EQ(Run("decode", "enc.xml", "dec.xml"), 0) << Read("stderr");
  ASSERT_EQ(Run("encode", "dec.xml", "enc2.xml"), 0) << Read("stderr");
  EXPECT_EQ(Read("enc.xml"), Read("enc2.xml"));
  const std::string decoded = Read("dec.xml");
  EXPECT_NE(
      decoded.find(
          "<RUSSIAN xmlns=\"Русский\" Key=\"Текст &amp; more\" About.htm=\"html\\about.htm\"/>"),
      std::string::npos)
      << decoded;
  EXPECT_NE(decoded.find("<_x_" + Enc("two words") + " v=\"x\"/>"), std::string::npos) << decoded;
}

// All six attribute values here are outside the codec, so the count reported on standard error is
// 6.
TEST_F(XmlCodecTool, DecodeKeepsValuesOutsideTheCodecAndSaysSo) {
  // Short plain values, lone surrogates and U+0000 (which no XML file can hold) decode leniently
  // to something else; they stay as written.
  Write("in.xml",
        "<root><plain value=\"not encoded\" one=\"1\" two=\"10\" five=\"12345\" "
        "half=\"AD800\" nul=\"A00410000\"/></root>");
  // The exit status is still 0: values decode is unsure of are kept and reported, not refused.
  ASSERT_EQ(Run("decode", "in.xml", "out.xml"), 0);
  EXPECT_NE(Read("out.xml").find("<plain value=\"not encoded\" one=\"1\" two=\"10\" "
                                 "five=\"12345\" half=\"AD800\" nul=\"A00410000\"/>"),
            std::string::npos)
      << Read("out.xml");
  EXPECT_NE(Read("stderr").find("6 values were not in the codec"), std::string::npos)
      << Read("stderr");
}

// A refused input exits with 1 and names the input's full path. A parse error also gives the line,
// as "in.xml:1:". The empty file is only named.
TEST_F(XmlCodecTool, BadInputNamesTheFileAndWritesNothing) {
  const struct {
    const char* content;
    const char* fault;
  } cases[] = {
      {"<root><open></root>", "in.xml:1:"},
      {"", "in.xml"},
  };
  for (const auto& c : cases) {
    Write("in.xml", c.content);
    // Removing any earlier output first means the exists check below shows what this run wrote.
    fs::remove(folder / "out.xml");
    EXPECT_EQ(Run("encode", "in.xml", "out.xml"), 1) << c.content;
    const std::string error = Read("stderr");
    EXPECT_NE(error.find((folder / "in.xml").string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "out.xml"));
  }
  // A missing input file is also status 1, while an unknown direction is a usage error, status 2.
  EXPECT_EQ(Run("encode", "missing.xml", "out.xml"), 1);
  EXPECT_NE(Read("stderr").find("missing.xml"), std::string::npos);
  EXPECT_EQ(Run("sideways", "in.xml", "out.xml"), 2);
}

// The marker stands only before an encoded name; anything else after it would lose the name
// (encode) or make a file that encode cannot read back (decode).
TEST_F(XmlCodecTool, MarkerBeforeAnythingButAnEncodedNameIsRefusedWithTheFileAndLine) {
  const struct {
    const char* direction;
    std::string content;
    const char* fault;
  } cases[] = {
      {"encode", "<root>\n  <_x_RUSSIAN v=\"x\"/>\n</root>",
       "in.xml:2: '_x_RUSSIAN' has the marker"},
      {"encode", "<root>\n\n  <item _x_A00=\"x\"/>\n</root>", "in.xml:3: '_x_A00' has the marker"},
      {"encode", "<root>\n  <_x_/>\n</root>", "in.xml:2: '_x_' has the marker"},
      {"decode", "<root>\n  <_x_plain/>\n</root>",
       "in.xml:2: the plain name '_x_plain' starts with the marker"},
      {"decode", "<root>\n  <item _x_plain=\"A0041\"/>\n</root>",
       "in.xml:2: the plain name '_x_plain'"},
      {"decode", "<root>\n  <Z0020/>\n</root>", "in.xml:2: 'Z0020' is not in the codec's form"},
      // U+0000 cannot stand in an XML file: decoded, the name would end before it.
      {"encode", "<root>\n  <_x_A00410000/>\n</root>",
       "in.xml:2: '_x_A00410000' encodes a name holding U+0000"},
      {"encode", "<root>\n  <item _x_A0000=\"x\"/>\n</root>",
       "in.xml:2: '_x_A0000' encodes a name holding U+0000"},
      {"decode", "<root>\n  <A00410000/>\n</root>",
       "in.xml:2: 'A00410000' is not in the codec's form"},
  };
  for (const auto& c : cases) {
    Write("in.xml", c.content);
    fs::remove(folder / "out.xml");
    // Both directions must refuse with status 1 and must not create out.xml.
    EXPECT_EQ(Run(c.direction, "in.xml", "out.xml"), 1) << c.content;
    const std::string error = Read("stderr");
    EXPECT_NE(error.find((folder / c.fault).string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "out.xml")) << c.content;
  }
}

}  // namespace
