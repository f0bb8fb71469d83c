/*
 * Case folding in two kinds: a byte-wise ASCII mapping that leaves every non-ASCII byte alone, and
 * a full Unicode upper case done through QString.
 */
#include "Ordana/engine/TextCase.h"

#include <QString>

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string CaptionUpper(std::string_view text) {
  // Decodes the bytes as UTF-8 first, so Cyrillic letters fold too.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toUpper()
      .toStdString();
}
