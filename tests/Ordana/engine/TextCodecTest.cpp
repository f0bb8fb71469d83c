/*
 * Tests the text codec, which writes a leading character and then each UTF-16 code unit as four
 * upper-case hex digits. Decode skips that first character unchecked and reads the rest in groups
 * of four. It tolerates one leftover character and throws ConversionError on anything else
 * malformed. The QString wrappers EncodeText and DecodeText must give the same results.
 */
#include "Ordana/engine/TXML.h"

#include <gtest/gtest.h>

#include <random>

TEST(TextCodec, EncodesEachCodeUnitAsFourUpperCaseDigits) {
  const struct {
    std::u16string plain, encoded;
  } cases[] = {
      {u"", u"A"},
      {u"abc", u"A006100620063"},
      {u"\u0416", u"A0416"},
      {u"\U0001F600", u"AD83DDE00"},  // a surrogate pair: each half on its own
      {u"Далее", u"A04140430043B04350435"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textcodec::Encode(c.plain), c.encoded);
    EXPECT_EQ(textcodec::Decode(c.encoded), c.plain);
  }
}

// Trace for the trailing-character case: "A006100620063x" has thirteen characters after the first,
// so it reads three groups and drops the single 'x'. Lower-case hex digits decode as well.
TEST(TextCodec, DecodesLeniently) {
  const struct {
    std::u16string encoded, plain;
  } cases[] = {
      {u"", u""},
      {u"A", u""},
      {u"A006100620063x", u"abc"},  // one trailing character is ignored
      {u"Z006100620063", u"abc"},   // the first character is not checked
      {u"a006100620063", u"abc"},
      {u"A04160416", u"\u0416\u0416"},
      {u"A041f", u"\u041F"},  // lower-case digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(textcodec::Decode(c.encoded), c.plain)
        << std::string(c.encoded.begin(), c.encoded.end());
}

// Two or three leftover characters throw, and so do a non-hex digit, a space, a sign or an "0x"
// prefix inside a group; "A00" leaves only two digits.
TEST(TextCodec, RejectsMalformedText) {
  for (const std::u16string bad :
       {u"A006100620063xy", u"A006100620063xyz", u"A00G1", u"A 061", u"A+061", u"A0x61", u"A00"})
    EXPECT_THROW(textcodec::Decode(bad), ConversionError) << std::string(bad.begin(), bad.end());
}

TEST(TextCodec, RoundTripsAnyCodeUnits) {
  // A fixed seed makes a failing round repeat. Random units include lone surrogates, which must
  // survive the round trip as plain code units.
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    std::u16string text(random() % 40, u'\0');
    for (auto& unit : text) unit = static_cast<char16_t>(random() & 0xFFFF);  // lone surrogates too
    ASSERT_EQ(textcodec::Decode(textcodec::Encode(text)), text);
  }
}

TEST(TextCodec, QStringFormsMatch) {
  EXPECT_EQ(EncodeText(QString::fromUtf8("Русский")), QString("A0420044304410441043A04380439"));
  EXPECT_EQ(DecodeText("A005200550053005300490041004E"), QString("RUSSIAN"));
  EXPECT_THROW(DecodeText("A00"), ConversionError);
}
