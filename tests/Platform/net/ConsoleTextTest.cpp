#include "Platform/net/ConsoleText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace console_text_test {

using platform::net::ControlCharacterAt;
using platform::net::HasControlCharacter;

// The byte that could end a console line early is found where it first stands; the bytes of other
// UTF-8 characters (Cyrillic, a C1 code point's two bytes) are no such byte.
TEST(ConsoleText, AControlCharacterIsFoundWhereItFirstStands) {
  const struct {
    std::string text;
    std::optional<std::size_t> at;
  } cases[] = {
      {"", std::nullopt},
      {"isp service", std::nullopt},
      {"пароль", std::nullopt},
      {"x\u0085", std::nullopt},
      {"\tlead", 0},
      {"isp\r\nsys reboot", 3},
      {"pw\x7f", 2},
      {std::string("a\0b", 3), 1},
      {"a\x1b[2J\n", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlCharacterAt(c.text), c.at) << c.text;
    EXPECT_EQ(HasControlCharacter(c.text), c.at.has_value()) << c.text;
  }
}

}  // namespace console_text_test
