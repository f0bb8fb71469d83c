/*
 * Tests the value types used at the COM boundary: GUID text in braces, BSTRs with an explicit
 * length, the two ways servers narrow BSTR arguments to byte strings, and ownership when VARIANTs
 * are cleared and copied. The narrowing tests pin each refusal: over the limit gives no value,
 * while a text that fits but cannot be narrowed behaves as each function defines.
 */
#include "Platform/com/Bstr.h"
#include "Platform/com/ComTypes.h"
#include "Platform/com/Variant.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::com;

TEST(ComGuid, ParsesAndFormatsTheBracedForm) {
  GUID guid;
  // Parsing accepts lower-case hex digits, while formatting always writes upper case.
  ASSERT_TRUE(ParseGuid("{b196b284-BAB4-101A-B69C-00AA00341D07}", guid));
  EXPECT_EQ(guid, IID_IConnectionPointContainer);
  // 38 characters for the braced form plus the terminating zero.
  char text[39];
  FormatGuid(guid, text);
  EXPECT_STREQ(text, "{B196B284-BAB4-101A-B69C-00AA00341D07}");
  char16_t wide[39];
  FormatGuid(IID_IDispatch, wide);
  GUID back;
  ASSERT_TRUE(ParseGuid(wide, back));
  EXPECT_EQ(back, IID_IDispatch);
}

// Each malformed text is refused and leaves the target as it was: no braces, a missing or extra
// character, a misplaced hyphen, a non-hex digit, or a group one digit short.
TEST(ComGuid, RefusesMalformedTextsAndKeepsTheTarget) {
  const char* bad[] = {
      "",
      "B196B284-BAB4-101A-B69C-00AA00341D07",
      "{B196B284-BAB4-101A-B69C-00AA00341D07",
      "{B196B284-BAB4-101A-B69C-00AA00341D07}x",
      "{B196B284BAB4-101A-B69C-00AA00341D07-}",
      "{G196B284-BAB4-101A-B69C-00AA00341D07}",
      "{B196B284-BAB4-101A-B69C-00AA00341D0}",
  };
  for (const char* text : bad) {
    GUID guid = IID_IUnknown;
    EXPECT_FALSE(ParseGuid(text, guid)) << text;
    EXPECT_EQ(guid, IID_IUnknown) << text;
  }
}

TEST(ComBstr, KeepsItsLengthAndEmbeddedZeros) {
  const char16_t units[] = {u'a', 0, u'b'};
  BSTR text = SysAllocStringLen(units, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  // A zero unit follows the stored length, but the length itself still counts the embedded zero at
  // index 1.
  EXPECT_EQ(text[3], 0);
  EXPECT_EQ(BstrView(text), std::u16string_view(units, 3));
  SysFreeString(text);
  // A null BSTR reads as length 0, allocating from null gives null, and freeing null does nothing.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);
}

// The limit counts UTF-16 units. A text over it gives no value at all; a text within it that holds
// a unit above U+00FF gives an empty string; the first zero ends the text before the limit is
// applied.
TEST(ComBstr, NarrowsTextsTheWayServersReadArguments) {
  struct Case {
    std::u16string text;
    std::size_t limit;
    std::optional<std::string> expected;
  } cases[] = {
      {u"show version", 249, "show version"},
      {u"caf\u00e9", 10, "caf\xe9"},
      {u"\u0434ir", 10, ""},              // a unit above U+00FF makes the whole text empty
      {u"12345", 5, "12345"},             // exactly at the limit
      {u"123456", 5, std::nullopt},       // over the limit: refused, not cut
      {u"12345\u0434", 5, std::nullopt},  // over the limit with a unit above U+00FF: refused too
      {std::u16string(u"abc\0defgh", 9), 5, "abc"},  // the zero ends the text before the limit
      {u"", 0, ""},
  };
  for (const Case& c : cases) {
    Bstr text(c.text);
    EXPECT_EQ(NarrowLatin1(text.get(), c.limit), c.expected) << c.limit;
  }
  EXPECT_EQ(NarrowLatin1(nullptr, 3), std::string());
}

// The limit counts UTF-8 bytes after encoding: "café" becomes 5 bytes, so a limit of 4 refuses it.
// Three Cyrillic letters make 6 bytes against a limit of 5. Surrogates must pair up.
TEST(ComBstr, NarrowsArgumentsToUtf8WithLimitsInBytes) {
  struct Case {
    std::u16string text;
    std::size_t limit;
    std::optional<std::string> expected;
  } cases[] = {
      {u"show version", 249, "show version"},
      {u"caf\u00e9", 5, "caf\xc3\xa9"},  // 5 bytes: at the limit
      {u"caf\u00e9", 4, std::nullopt},   // over it: refused, not cut
      {u"\u0434ir", 4, "\xd0\xb4ir"},    // Cyrillic converts too
      {u"\u0434\u0434\u0434", 5, std::nullopt},
      {u"\U0001F600", 4, "\xf0\x9f\x98\x80"},  // a surrogate pair: one character
      {std::u16string{u'a', char16_t(0xD800), u'b'}, 99, std::nullopt},  // lone high surrogate
      {std::u16string{u'a', char16_t(0xDC00)}, 99, std::nullopt},        // lone low surrogate
      {std::u16string(u"ab\0\u0434\u0434\u0434", 6), 2, "ab"},           // the zero ends the text
      {u"123456", 5, std::nullopt},
      {u"", 0, ""},
  };
  for (const Case& c : cases) {
    Bstr text(c.text);
    EXPECT_EQ(NarrowUtf8(text.get(), c.limit), c.expected) << c.limit;
    // Only a text that was accepted round-trips; it is compared up to its first zero, because
    // narrowing stops there.
    if (c.expected) {  // what is narrowed reads back as the same text
      EXPECT_EQ(Bstr::FromUtf8(*c.expected).View(), c.text.substr(0, c.text.find(u'\0')));
    }
  }
  EXPECT_EQ(NarrowUtf8(nullptr, 3), std::string());
}

TEST(ComVariant, ClearFreesOwnedTextsButNotReferencedOnes) {
  Bstr kept(u"kept");
  BSTR slot = kept.get();
  VARIANT byRef = VariantByRef(VT_BSTR, &slot);
  // Clearing a by-reference variant empties it but leaves the referenced string alive.
  VariantClear(&byRef);
  EXPECT_EQ(byRef.vt, VT_EMPTY);
  EXPECT_EQ(kept.View(), u"kept");

  VARIANT owned = VariantBstr(SysAllocString(u"owned"));
  VARIANT copy;
  VariantInit(&copy);
  // VariantCopy gives the copy its own string, so the two VariantClear calls each free a different
  // allocation.
  ASSERT_EQ(VariantCopy(&copy, &owned), S_OK);
  EXPECT_NE(copy.bstrVal, owned.bstrVal);
  EXPECT_EQ(BstrView(copy.bstrVal), u"owned");
  VariantClear(&owned);
  VariantClear(&copy);
}
