// The two upper cases: console and model texts by their ASCII letters alone, names the user reads
// in every script.

#include <gtest/gtest.h>

#include "Ordana/engine/TextCase.h"

namespace {

struct CaseRow {
  std::string text, ascii, caption;
};

TEST(TextCase, AsciiLeavesOtherLettersAndCaptionsFoldEveryScript) {
  const CaseRow rows[] = {
      {"Routing", "ROUTING", "ROUTING"},
      {"rfc 1483_x", "RFC 1483_X", "RFC 1483_X"},
      {"провайдер Ok", "провайдер OK", "ПРОВАЙДЕР OK"},
      {"äé", "äé", "ÄÉ"},
      // A dotless i is no ASCII letter: a keyword spelt with it is not "ROUTING".
      {"routıng", "ROUTıNG", "ROUTING"},
      {"", "", ""},
  };
  for (const CaseRow& r : rows) {
    EXPECT_EQ(AsciiUpper(r.text), r.ascii) << r.text;
    EXPECT_EQ(CaptionUpper(r.text), r.caption) << r.text;
  }
}

TEST(TextCase, AsciiKeepsBytesThatAreNoText) {
  const std::string bytes("a\xff\x80z\0b", 6);
  EXPECT_EQ(AsciiUpper(bytes), std::string("A\xff\x80Z\0B", 6));
}

}  // namespace
