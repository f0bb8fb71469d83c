/*
 * Exercises XmlDocument and XmlElement on both paths into a tree: parsing with LoadString or
 * LoadFile, and building with CreateRoot, AddChild, SetAttribute and SetText. Most tests read the
 * tree back through the element accessors, often after a SaveToString round trip, so that writing
 * and reading must agree byte for byte. The shared kSteps text supplies a small tree with
 * inherited default namespaces and a prefixed one. Error tests look inside the XmlError message
 * for the file name and line. Several tests capture stderr to require that the parser prints
 * nothing, including across threads.
 */
#include "Platform/xml/XmlDocument.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform::xml;

namespace {

// The shape of the program's own files: encoded names, namespace values that are not URIs.
const char* const kSteps = R"(<?xml version="1.0" encoding="UTF-8"?>
<A0053 xmlns="A0031">
  <A004C A0061="1" A0062="two" A0063="">
    <A0052 xmlns="A0052"/>
    <A0045 xmlns="A0045" A0078="y">text &amp; more</A0045>
  </A004C>
  <A0053 xmlns:p="urn:other" p:A0064="4"><p:A0065/></A0053>
</A0053>
)";

// Each element becomes "local@namespace", so a whole child list compares in one assertion; an
// element without a namespace gives "name@" with nothing after the at sign.
std::vector<std::string> Names(const std::vector<XmlElement>& elements) {
  std::vector<std::string> names;
  for (const auto& e : elements) names.push_back(e.LocalName() + "@" + e.NamespaceUri());
  return names;
}

}  // namespace

TEST(XmlDocument, NamespacesAreInheritedAndDeclaredOnes) {
  testing::internal::CaptureStderr();
  const XmlDocument doc = XmlDocument::LoadString(kSteps, "steps.xml");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // "URI is not absolute" stays quiet
  const XmlElement root = doc.Root();
  EXPECT_EQ(root.LocalName(), "A0053");
  EXPECT_EQ(root.NamespaceUri(), "A0031");
  // The nested A0053 declares only the p prefix, so it inherits the root's default namespace
  // A0031.
  EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"A004C@A0031", "A0053@A0031"}));
  const XmlElement group = root.FirstChild();
  EXPECT_EQ(Names(group.Children()), (std::vector<std::string>{"A0052@A0052", "A0045@A0045"}));
  // group.NextSibling() is the nested A0053; its only child p:A0065 takes its namespace from the
  // prefix declared on that parent.
  const XmlElement other = group.NextSibling().FirstChild();
  EXPECT_EQ(other.QualifiedName(), "p:A0065");
  EXPECT_EQ(other.LocalName(), "A0065");
  EXPECT_EQ(other.NamespaceUri(), "urn:other");
  EXPECT_EQ(other.Parent(), group.NextSibling());
  EXPECT_EQ(group.FindChild("A0045").Attribute("A0078"), "y");
  // An absent child comes back as an element that tests false, not as an exception.
  EXPECT_FALSE(group.FindChild("A0099"));
  EXPECT_FALSE(root.Parent());
  EXPECT_FALSE(other.FirstChild());
}

TEST(XmlDocument, AttributesInFileOrder) {
  const XmlDocument doc = XmlDocument::LoadString(kSteps);
  const XmlElement group = doc.Root().FirstChild();
  // The empty-valued A0063 still counts, which gives three attributes in source order.
  const auto attributes = group.Attributes();
  ASSERT_EQ(attributes.size(), 3u);
  EXPECT_EQ(attributes[0].name, "A0061");
  EXPECT_EQ(attributes[1].name, "A0062");
  EXPECT_EQ(attributes[1].value, "two");
  EXPECT_EQ(attributes[2].value, "");
  EXPECT_EQ(attributes[0].namespaceUri, "");
  EXPECT_EQ(group.Attribute("A0062"), "two");
  EXPECT_FALSE(group.Attribute("A0099"));
  const auto prefixed =
      group.NextSibling().Attributes();  // the xmlns:p declaration is no attribute
  ASSERT_EQ(prefixed.size(), 1u);
  EXPECT_EQ(prefixed[0].namespaceUri, "urn:other");
  // Text returns character data with the &amp; reference already decoded.
  EXPECT_EQ(group.Children()[1].Text(), "text & more");
}

TEST(XmlDocument, MalformedInputNamesTheFileAndLine) {
  TempFolder folder;
  const auto file = folder / "device.xml";
  WriteText(file, "<?xml version=\"1.0\"?>\n<a>\n  <b>\n</a>\n");
  try {
    XmlDocument::LoadFile(file);
    FAIL() << "no error";
  } catch (const XmlError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string() + ":4: "), std::string::npos) << message;
    EXPECT_NE(message.find("mismatch"), std::string::npos) << message;
  }
  // Empty text, plain words, an unclosed element and a bare declaration with no root element are
  // each refused.
  for (const char* text : {"", "not xml", "<a>", "<?xml version=\"1.0\"?>"}) {
    EXPECT_THROW(XmlDocument::LoadString(text), XmlError) << text;
  }
  try {
    // A file that does not exist is reported as XmlError too, and the message names it.
    XmlDocument::LoadFile(folder / "absent.xml");
    FAIL() << "no error";
  } catch (const XmlError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.xml"), std::string::npos) << e.what();
  }
}

// Readable files carry namespace values that are no URI, which libxml2 reports ahead of the
// fault that stops the parse.
TEST(XmlDocument, MalformedInputReportsTheFaultNotTheNamespaceComplaint) {
  try {
    // The default namespace is Cyrillic text with a space, which is not a URI, so the parser's
    // namespace warning comes first; the message must still carry the line-4 mismatch and no trace
    // of "URI".
    XmlDocument::LoadString(
        "<?xml version=\"1.0\"?>\n<root xmlns=\"Русский язык\">\n  <b>\n</root>\n", "steps.xml");
    FAIL() << "no error";
  } catch (const XmlError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("steps.xml:4: "), std::string::npos) << message;
    EXPECT_NE(message.find("mismatch"), std::string::npos) << message;
    EXPECT_EQ(message.find("URI"), std::string::npos) << message;
  }
}

// Parameterised by namespace values that need escaping in an attribute: markup characters, both
// quote kinds, control whitespace and non-ASCII text.
class NamespaceValue : public testing::TestWithParam<std::string> {};

TEST_P(NamespaceValue, SavedDocumentLoadsBackWithTheSameValue) {
  XmlDocument doc;
  XmlElement root = doc.CreateRoot("root", GetParam());
  // The child's namespace differs from the root's, so the saved text must declare it on the child,
  // escaped as well.
  root.AddChild("child", "inner " + GetParam()).SetAttribute("a", GetParam());
  const std::string text = doc.SaveToString();
  const XmlDocument back = XmlDocument::LoadString(text);
  EXPECT_EQ(back.Root().NamespaceUri(), GetParam()) << text;
  EXPECT_EQ(back.Root().FirstChild().NamespaceUri(), "inner " + GetParam()) << text;
  EXPECT_EQ(back.Root().FirstChild().Attribute("a"), GetParam()) << text;
  EXPECT_EQ(doc.Root().NamespaceUri(), GetParam());  // the document itself is unchanged
  // A second save of the reloaded tree must match the first, so escaping does not drift over
  // repeated passes.
  EXPECT_EQ(back.SaveToString(), text);
}

INSTANTIATE_TEST_SUITE_P(XmlDocument, NamespaceValue,
                         testing::Values("a<b", "a&b", "&amp;", "x\"y'z", "only'single",
                                         "line\nbreak\ttab\r", "Русский > язык"));

namespace {

std::string ManyAttributes(size_t count, const std::string& quote = "\"") {
  std::string text = "<?xml version=\"1.0\"?>\n<root>\n<e";
  for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=" + quote + quote;
  return text + "/>\n</root>\n";
}

// Writes the UTF-16LE byte-order mark FF FE, then each byte followed by a zero byte, which encodes
// ASCII input correctly and nothing else.
std::string Utf16Le(const std::string& ascii) {
  std::string text = "\xFF\xFE";
  for (const char c : ascii) text += std::string{c, '\0'};
  return text;
}

// Replaces every double quote with the given sequence and leaves all other characters as they are.
std::string QuotesAs(const std::string& text, const std::string& quote) {
  std::string out;
  for (const char c : text) out += c == '"' ? quote : std::string(1, c);
  return out;
}

// The text is made by the test that reads it: a parameter is copied into every test program's
// start, and one of these is 32 MiB.
struct SizeCase {
  const char* label;
  // A generator, so the text is built only when its case runs.
  std::string (*text)();
  const char* error;  // nullptr: read
};

// Makes gtest print the label instead of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.label; }

class DocumentBound : public testing::TestWithParam<SizeCase> {};

}  // namespace

// libxml2 takes time quadratic in the attributes of one element, so documents beyond the bounds
// are refused before it reads them, whatever their encoding.
TEST_P(DocumentBound, IsRefusedWithAClearError) {
  const SizeCase& c = GetParam();
  const std::string text = c.text();
  // A case with no expected error must load; any other case must throw, and the message must
  // contain its fragment.
  if (!c.error) {
    EXPECT_NO_THROW(XmlDocument::LoadString(text, "big.xml"));
    return;
  }
  try {
    XmlDocument::LoadString(text, "big.xml");
    FAIL() << "read";
  } catch (const XmlError& e) {
    EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
  }
}

// Exactly kMaxXmlAttributes loads and one more is refused. The same excess must also be caught
// under single quotes, UTF-16, UTF-7 and inside an entity, and so must text one byte past the size
// bound.
INSTANTIATE_TEST_SUITE_P(
    XmlDocument, DocumentBound,
    testing::Values(
        SizeCase{"atTheAttributeBound", [] { return ManyAttributes(kMaxXmlAttributes); }, nullptr},
        SizeCase{"overTheAttributeBound", [] { return ManyAttributes(kMaxXmlAttributes + 1); },
                 "big.xml:3: an element has more than 10000 attributes"},
        SizeCase{"singleQuotes", [] { return ManyAttributes(kMaxXmlAttributes + 1, "'"); },
                 "big.xml:3: an element has more than"},
        SizeCase{"utf16", [] { return Utf16Le(ManyAttributes(kMaxXmlAttributes + 1)); },
                 "big.xml:3: an element has more than"},
        SizeCase{"utf7",
                 [] {
                   // substr(21) drops exactly the 21 characters of <?xml version="1.0"?> so that a
                   // declaration naming UTF-7 replaces it; every double quote is then written in
                   // UTF-7 form, which hides it from a byte-level scan.
                   return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" +
                          QuotesAs(ManyAttributes(kMaxXmlAttributes + 1).substr(21), "+ACI-");
                 },
                 "big.xml:3: an element has more than"},
        SizeCase{"inAnEntity",
                 [] {
                   return "<!DOCTYPE r [<!ENTITY e \"" +
                          QuotesAs(ManyAttributes(kMaxXmlAttributes + 1).substr(22), "&#34;") +
                          "\">]>\n<r>&e;</r>";
                 },
                 "big.xml:2: an element has more than"},
        SizeCase{"overTheSizeBound",
                 [] { return "<r>" + std::string(kMaxXmlDocumentSize, ' ') + "</r>"; },
                 "big.xml: larger than 32 MiB"}),
    [](const auto& info) { return std::string(info.param.label); });

// The entity points at a file the test writes. Either outcome passes: refusal, or a document whose
// text and saved form both lack that file's content. Either way stderr must stay empty.
TEST(XmlDocument, ExternalEntitiesAreNotRead) {
  TempFolder folder;
  WriteText(folder / "secret.txt", "TOP-SECRET");
  const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" +
                           (folder / "secret.txt").string() + "\">]>\n<a v=\"1\">&x;</a>\n";
  testing::internal::CaptureStderr();
  try {
    const XmlDocument doc = XmlDocument::LoadString(text);
    EXPECT_EQ(doc.Root().Text().find("TOP-SECRET"), std::string::npos);
    EXPECT_EQ(doc.SaveToString().find("TOP-SECRET"), std::string::npos);
  } catch (const XmlError&) {
    // refusing the document is fine too
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each of nine levels refers ten times to the level below, so &lol9; would expand to 10^9 copies
// of "lol", about 3 GB. The checks allow under 100 bytes of text or attribute and 10000 saved
// bytes.
TEST(XmlDocument, EntityBombIsNotExpanded) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j)
      text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    text += "\">\n";
  }
  text += "]>\n<lolz a=\"&lol9;\">&lol9;</lolz>\n";
  try {
    const XmlDocument doc = XmlDocument::LoadString(text);
    EXPECT_LT(doc.Root().Text().size(), 100u);
    EXPECT_LT(doc.Root().Attribute("a").value_or("").size(), 100u);
    EXPECT_LT(doc.SaveToString().size(), 10000u);
  } catch (const XmlError&) {
    // refusing the document is fine too
  }
}

TEST(XmlDocument, WrittenDocumentRoundTrips) {
  XmlDocument doc;
  XmlElement root = doc.CreateRoot("A0053", "A0031");
  XmlElement same = root.AddChild("A004C");
  same.SetAttribute("A0061", "<&\"'> ünïcode Ж");
  same.SetAttribute("A0062", "second");
  same.SetAttribute("A0061", "replaced");  // keeps its place
  XmlElement language = same.AddChild("A0052", "A0052");
  language.SetText("a < b & c");
  // An empty namespace under a namespaced root must be written as xmlns="" to undo the inherited
  // default. A child in its parent's namespace, like explicit below, gets no declaration.
  XmlElement none = root.AddChild("plain", "");
  none.AddChild("inner");
  root.AddChild("explicit", "A0031");

  const std::string text = doc.SaveToString();
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << text;
  EXPECT_NE(text.find("<A0052 xmlns=\"A0052\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<plain xmlns=\"\">"), std::string::npos) << text;
  EXPECT_EQ(text.find("<explicit xmlns"), std::string::npos) << text;

  TempFolder folder;
  // The requested mode 0600 is checked against stat's permission bits.
  doc.SaveToFile(folder / "WLAN.xml", 0600);
  struct stat st {};
  ASSERT_EQ(::stat((folder / "WLAN.xml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const XmlDocument back = XmlDocument::LoadFile(folder / "WLAN.xml");
  const XmlElement r = back.Root();
  // "plain@" shows the empty namespace survives reloading; plain's child inner, added without a
  // namespace, must read back empty too.
  EXPECT_EQ(Names(r.Children()),
            (std::vector<std::string>{"A004C@A0031", "plain@", "explicit@A0031"}));
  const XmlElement s = r.FirstChild();
  const auto attributes = s.Attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].name, "A0061");
  EXPECT_EQ(attributes[0].value, "replaced");
  EXPECT_EQ(s.FirstChild().NamespaceUri(), "A0052");
  EXPECT_EQ(s.FirstChild().Text(), "a < b & c");
  EXPECT_EQ(r.Children()[1].FirstChild().NamespaceUri(), "");
  EXPECT_EQ(back.SaveToString(), text);
}

TEST(XmlDocument, EditingExistingDocuments) {
  XmlDocument doc = XmlDocument::LoadString(kSteps);
  XmlElement group = doc.Root().FirstChild();
  // RemoveAttribute reports true when it removed something and false when the name is absent.
  EXPECT_TRUE(group.RemoveAttribute("A0062"));
  EXPECT_FALSE(group.RemoveAttribute("A0062"));
  group.Children()[0].Remove();
  // After one child is removed, SetText must drop the remaining child as well, leaving only text.
  group.SetText("only text");
  EXPECT_TRUE(group.Children().empty());
  EXPECT_EQ(group.Text(), "only text");
  // CreateRoot on a loaded document replaces its root, and with no namespace argument the
  // namespace is empty.
  doc.CreateRoot("fresh");
  EXPECT_EQ(doc.Root().LocalName(), "fresh");
  EXPECT_EQ(doc.Root().NamespaceUri(), "");
}

TEST(XmlDocument, InvalidNamesAreRefused) {
  XmlDocument doc;
  // A name starting with a digit, one with a space, an attribute name carrying markup and a
  // prefixed element name are all refused; so is saving a document that has no root.
  EXPECT_THROW(doc.CreateRoot("1abc"), XmlError);
  XmlElement root = doc.CreateRoot("root");
  EXPECT_THROW(root.AddChild("a b"), XmlError);
  EXPECT_THROW(root.SetAttribute("x=\"1\" y", "v"), XmlError);
  EXPECT_THROW(root.AddChild("p:q"), XmlError);
  EXPECT_THROW(XmlDocument().SaveToString(), XmlError);
}

// The handle of an element that is not there (a missing child, say) is refused by every
// accessor, so a damaged file is reported instead of read through a null node.
TEST(XmlDocument, ANullElementIsRefused) {
  const XmlDocument doc = XmlDocument::LoadString("<root/>");
  // A childless root yields a null element from FirstChild.
  const XmlElement none = doc.Root().FirstChild();
  ASSERT_FALSE(none);
  EXPECT_THROW(none.LocalName(), XmlError);
  EXPECT_THROW(none.NamespaceUri(), XmlError);
  EXPECT_THROW(none.Attributes(), XmlError);
  EXPECT_THROW(none.Attribute("a"), XmlError);
  EXPECT_THROW(none.Children(), XmlError);
  EXPECT_THROW(none.Text(), XmlError);
  EXPECT_THROW(none.Parent(), XmlError);
  // A default-constructed element is null as well and refuses writes.
  XmlElement target;
  EXPECT_THROW(target.AddChild("child"), XmlError);
  EXPECT_THROW(target.SetAttribute("a", "b"), XmlError);
}

TEST(XmlDocument, ParsesOnSeveralThreadsQuietly) {
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  // Four threads each run 50 rounds of one good load and one failing load, so 4 × 50 × 2 = 400
  // successes are expected; errors from concurrent parses must not reach stderr.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (XmlDocument::LoadString(kSteps).Root().NamespaceUri() == "A0031") ++good;
        try {
          XmlDocument::LoadString("<a xmlns=\"B01\"><b></a>");
        } catch (const XmlError&) {
          ++good;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good, 400);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
