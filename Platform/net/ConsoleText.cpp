/*
 * Scans console text byte by byte: it finds control bytes that must not go out, finds a console
 * text that newly read bytes complete, and strips NUL padding from received chunks.
 */
#include "Platform/net/ConsoleText.h"

#include <algorithm>

namespace platform::net {

std::optional<std::size_t> ControlCharacterAt(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return i;
  }
  return std::nullopt;
}

bool HasControlCharacter(std::string_view text) { return ControlCharacterAt(text).has_value(); }

bool CompletedIn(std::string_view text, std::size_t newFrom, std::string_view part) {
  if (part.empty()) return true;
  newFrom = std::min(newFrom, text.size());
  // The search starts part.size()-1 bytes before newFrom, so a match must end at newFrom or later.
  // With newFrom 10 and a 4-byte part, the search starts at 7.
  const std::size_t from = newFrom >= part.size() - 1 ? newFrom - (part.size() - 1) : 0;
  return text.find(part, from) != std::string_view::npos;
}

std::string WithoutNul(std::string_view chunk) {
  std::string text;
  text.reserve(chunk.size());
  for (char c : chunk)
    if (c != '\0') text.push_back(c);
  return text;
}

}  // namespace platform::net
