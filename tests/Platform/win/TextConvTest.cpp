/*
 * Tests the text helpers. Valid UTF-8 must round-trip through UTF-16 unchanged, embedded zeros and
 * four-byte sequences included. Malformed UTF-8 and lone UTF-16 surrogates become replacement
 * characters instead of failing. EqualsIgnoreCase folds case for Cyrillic and accented letters as
 * well as ASCII.
 */
#include "Platform/win/TextConv.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform::win;

TEST(TextConv, ValidTextRoundTrips) {
  for (const std::string& text : std::vector<std::string>{
           "", "abc", "Настройка сети", "日本", "\xF0\x9F\x98\x80 smile", std::string("a\0b", 3)}) {
    // The last sample keeps a zero byte inside, so conversion must follow the string's length
    // rather than stop at the first zero.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << text;
  }
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Utf8ToUtf16("Ж"), std::u16string(u"\u0416"));
}

// Per the expected strings, a truncated sequence yields one replacement and the byte after it is
// decoded afresh. An overlong form or stray continuations yield one replacement per byte, and an
// encoded surrogate or a value above U+10FFFF yields one for the whole sequence.
TEST(TextConv, MalformedUtf8BecomesReplacementCharacters) {
  const struct {
    std::string input;
    std::u16string expected;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},        // byte that never starts a sequence
      {"\xC3", u"\uFFFD"},  // truncated at the end
      {"\xC3"
       "a",
       u"\uFFFDa"},                     // continuation missing; 'a' kept
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong form
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
      {"\x80\x80", u"\uFFFD\uFFFD"},    // stray continuations
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
}

TEST(TextConv, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xDC00, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  // A low surrogate followed by a high one is no pair, so both become replacements.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextConv, FoldCaseMatchesWindowsNames) {
  EXPECT_TRUE(EqualsIgnoreCase("SOFTWARE\\Orvek", "software\\ORVEK"));
  EXPECT_TRUE(EqualsIgnoreCase("Настройка", "НАСТРОЙКА"));
  EXPECT_TRUE(EqualsIgnoreCase("ёж", "ЁЖ"));
  EXPECT_TRUE(EqualsIgnoreCase("café", "CAFÉ"));
  // A name is not equal to a longer one it is a prefix of.
  EXPECT_FALSE(EqualsIgnoreCase("mac1", "mac10"));
  // Strings that differ only in invalid bytes must still compare unequal.
  EXPECT_FALSE(EqualsIgnoreCase("a\xFF", "a\xFE"));
}
