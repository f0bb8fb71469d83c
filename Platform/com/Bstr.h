#pragma once
// BSTR: a UTF-16 text with its byte length stored in the four bytes before the first unit and a
// terminating zero after the last. A null BSTR is an empty text. Every BSTR is allocated with
// malloc, so any library in the process can free one that another library allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

using BSTR = char16_t*;

// Copies a zero-terminated text; null gives null.
BSTR SysAllocString(const char16_t* text) noexcept;
// Copies `length` units (null `text` gives that many zero units).
BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) noexcept;
void SysFreeString(BSTR text) noexcept;
std::uint32_t SysStringLen(BSTR text) noexcept;

// Convenience for code on one side of a boundary (never in an interface).
BSTR AllocBstr(std::u16string_view text) noexcept;
std::u16string_view BstrView(BSTR text) noexcept;

// Narrows a text argument to the system's 8-bit code page, UTF-8, the way the telnet server reads
// its arguments: every character converts and reads back unchanged. A zero unit ends the text.
// Returns nullopt, so that the caller refuses the text whole, when its UTF-8 form is longer than
// `maxBytes` bytes, or when it holds a lone surrogate (no character to send).
std::optional<std::string> NarrowUtf8(BSTR text, std::size_t maxBytes);

// Narrows a text the way the search server reads its address and identifier arguments: every unit
// from 1 to 0xFF becomes the byte of the same value; a text holding a unit above 0xFF becomes
// empty. A zero unit ends the text. Returns nullopt when the text is longer than `maxLength` units,
// whatever units it holds.
std::optional<std::string> NarrowLatin1(BSTR text, std::size_t maxLength);

// Owns one BSTR; frees it when it goes out of scope.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : value_(AllocBstr(text)) {}
  explicit Bstr(const char16_t* text) : value_(SysAllocString(text)) {}
  static Bstr FromUtf8(std::string_view text);
  // Takes over a BSTR the caller owns.
  static Bstr Adopt(BSTR value) {
    Bstr owned;
    owned.value_ = value;
    return owned;
  }
  ~Bstr() { SysFreeString(value_); }
  Bstr(Bstr&& other) noexcept : value_(other.release()) {}
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR get() const { return value_; }
  // For an out-parameter: frees the current text and hands out the slot.
  BSTR* Out() {
    reset();
    return &value_;
  }
  BSTR release() {
    BSTR v = value_;
    value_ = nullptr;
    return v;
  }
  void reset(BSTR value = nullptr) {
    SysFreeString(value_);
    value_ = value;
  }
  std::u16string_view View() const { return BstrView(value_); }
  std::string Utf8() const;

 private:
  BSTR value_ = nullptr;
};

}  // namespace platform::com
