#pragma once
// Base of the program's XML stores, and the text codec every store and some
// registry values use for names and values.

#include "TextCodec.h"

#include <QString>

using ConversionError = textcodec::ConversionError;

// "A" followed by four upper-case hexadecimal digits per UTF-16 code unit.
QString EncodeText(const QString& text);
// Throws ConversionError on a malformed text.
QString DecodeText(const QString& encoded);

class TXML {
 public:
  TXML() = default;
  virtual ~TXML() = default;
  TXML(const TXML&) = delete;
  TXML& operator=(const TXML&) = delete;
};
