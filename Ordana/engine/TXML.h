#pragma once
// Base of the program's XML stores, and the text codec every store and some
// registry values use for names and values.

#include "Platform/xml/XmlDocument.h"
#include "TextCodec.h"

#include <QString>

using ConversionError = textcodec::ConversionError;

// An XML file that is missing, unreadable or malformed; the message names the
// file and the fault.
using XmlFileError = platform::XmlError;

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

  // The store's document, for the stores that keep theirs loaded.
  platform::XmlDocument Document;
};
