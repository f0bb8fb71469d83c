#pragma once
// Base of the program's XML stores, and the text codec every store and some
// registry values use for names and values.

#include "TextCodec.h"

#include <QString>

#include <stdexcept>

using ConversionError = textcodec::ConversionError;

// An XML file that is missing, unreadable or malformed; the message names the
// file and the fault.
class XmlFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
