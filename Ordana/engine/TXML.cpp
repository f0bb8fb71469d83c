#include "TXML.h"

QString EncodeText(const QString& text) {
  const std::u16string encoded = textcodec::Encode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
  return QString::fromStdU16String(encoded);
}

QString DecodeText(const QString& encoded) {
  return QString::fromStdU16String(
      textcodec::Decode(std::u16string_view(reinterpret_cast<const char16_t*>(encoded.utf16()), encoded.size())));
}
