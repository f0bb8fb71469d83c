/*
 * A malloc-based BSTR: each block holds a 32-bit byte count, the UTF-16 units and a zero unit. The
 * handed-out pointer is the first unit, so SysFreeString and SysStringLen step back by the header
 * to reach the block and its count. AllocBstr and BstrView convert between views and such strings;
 * the narrowing functions stop at the first zero unit and refuse texts over a given length.
 */
#include "Platform/com/Bstr.h"

#include "Platform/win/TextConv.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::com {

namespace {

// Layout: [uint32 byte length][units...][0]. The BSTR points at the first unit.
constexpr std::size_t kHeader = sizeof(std::uint32_t);

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) noexcept {
  // Keeps the block size and the byte count within 32 bits: the largest accepted length,
  // 2147483644, gives a count of 4294967288.
  if (length > (std::numeric_limits<std::uint32_t>::max() - kHeader - 2) / 2) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + (std::size_t{length} + 1) * 2));
  if (!block) return nullptr;
  std::uint32_t bytes = length * 2;
  std::memcpy(block, &bytes, kHeader);
  auto* units = reinterpret_cast<char16_t*>(block + kHeader);
  if (text)
    std::memcpy(units, text, bytes);
  else
    std::memset(units, 0, bytes);
  // The zero unit lies outside the counted length, so SysStringLen never counts it.
  units[length] = 0;
  return units;
}

BSTR SysAllocString(const char16_t* text) noexcept {
  if (!text) return nullptr;
  std::size_t length = std::char_traits<char16_t>::length(text);
  if (length > std::numeric_limits<std::uint32_t>::max() / 4) return nullptr;
  return SysAllocStringLen(text, static_cast<std::uint32_t>(length));
}

void SysFreeString(BSTR text) noexcept {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - kHeader);
}

std::uint32_t SysStringLen(BSTR text) noexcept {
  if (!text) return 0;
  std::uint32_t bytes;
  // Copied out rather than read through a cast pointer, so the count's alignment does not matter.
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - kHeader, kHeader);
  return bytes / 2;
}

BSTR AllocBstr(std::u16string_view text) noexcept {
  if (text.size() > std::numeric_limits<std::uint32_t>::max() / 4) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::u16string_view BstrView(BSTR text) noexcept {
  if (!text) return {};
  return {text, SysStringLen(text)};
}

namespace {

// The units before the first zero unit.
std::u16string_view ArgumentUnits(BSTR text) {
  std::u16string_view units = BstrView(text);
  return units.substr(0, units.find(u'\0'));
}

bool HoldsLoneSurrogate(std::u16string_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // A high surrogate followed by a low one is one character, and both are skipped. For example,
    // D83D DE00 passes, while D83D alone or DE00 first is refused.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF)
      ++i;  // a pair: one character
    else if (unit >= 0xD800 && unit <= 0xDFFF)
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> NarrowUtf8(BSTR text, std::size_t maxBytes) {
  std::u16string_view units = ArgumentUnits(text);
  // Every unit takes at least one byte: a text with more units is over-long whatever it holds.
  if (units.size() > maxBytes || HoldsLoneSurrogate(units)) return std::nullopt;
  std::string narrow = platform::win::Utf16ToUtf8(units);
  // One unit can need up to three UTF-8 bytes, so the result is checked again after conversion.
  if (narrow.size() > maxBytes) return std::nullopt;
  return narrow;
}

std::optional<std::string> NarrowLatin1(BSTR text, std::size_t maxLength) {
  std::u16string_view units = ArgumentUnits(text);
  // The length is judged first: an over-long text is refused whatever it holds.
  if (units.size() > maxLength) return std::nullopt;
  std::string narrow;
  narrow.reserve(units.size());
  for (char16_t unit : units) {
    // A unit beyond Latin-1 yields an empty string, not nullopt.
    if (unit > 0xFF) return std::string();
    narrow.push_back(static_cast<char>(unit));
  }
  return narrow;
}

Bstr Bstr::FromUtf8(std::string_view text) { return Bstr(platform::win::Utf8ToUtf16(text)); }

std::string Bstr::Utf8() const { return platform::win::Utf16ToUtf8(View()); }

}  // namespace platform::com
