// The cases: console and model texts by their ASCII letters alone (upper and lower), names the
// user reads upper-cased in every script.

#include <gtest/gtest.h>

#include "Ordana/engine/TextCase.h"

namespace {

struct CaseRow {
  std::string text, ascii, caption, asciiLower;
};

TEST(TextCase, AsciiLeavesOtherLettersAndCaptionsFoldEveryScript) {
  const CaseRow rows[] = {
      {"Routing", "ROUTING", "ROUTING", "routing"},
      {"rfc 1483_x", "RFC 1483_X", "RFC 1483_X", "rfc 1483_x"},
      {"провайдер Ok", "провайдер OK", "ПРОВАЙДЕР OK", "провайдер ok"},
      {"äé", "äé", "ÄÉ", "äé"},
      {"ÄÉ", "ÄÉ", "ÄÉ", "ÄÉ"},
      // A dotless i is no ASCII letter: a keyword spelt with it is not "ROUTING".
      {"routıng", "ROUTıNG", "ROUTING", "routıng"},
      {"PPPoE AA:BB", "PPPOE AA:BB", "PPPOE AA:BB", "pppoe aa:bb"},
      {"", "", "", ""},
  };
  for (const CaseRow& r : rows) {
    EXPECT_EQ(AsciiUpper(r.text), r.ascii) << r.text;
    EXPECT_EQ(CaptionUpper(r.text), r.caption) << r.text;
    EXPECT_EQ(AsciiLower(r.text), r.asciiLower) << r.text;
  }
}

TEST(TextCase, AsciiKeepsBytesThatAreNoText) {
  const std::string bytes("a\xff\x80z\0b", 6);
  EXPECT_EQ(AsciiUpper(bytes), std::string("A\xff\x80Z\0B", 6));
  EXPECT_EQ(AsciiLower(AsciiUpper(bytes)), bytes);
}

}  // namespace
