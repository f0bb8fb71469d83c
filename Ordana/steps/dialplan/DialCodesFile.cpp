/*
 * Holds a loaded dial-code XML document, checking its document element on construction. Attribute
 * values are read back through the text codec. A missing or undecodable attribute becomes an
 * XmlError naming the file and the element's line.
 */
#include "Ordana/steps/dialplan/DialCodesFile.h"

#include "Ordana/engine/TXML.h"

namespace dialcodes {

namespace {

std::string Encoded(std::string_view text) {
  return EncodeText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
      .toStdString();
}

}  // namespace

DialCodesFile::DialCodesFile(const std::filesystem::path& file)
    : file_(file), document_(platform::xml::XmlDocument::LoadFile(file)) {
  // The expected name is encoded first, because element names in the file are stored in codec
  // form.
  if (!document_.Root() || document_.Root().LocalName() != Encoded("Countries"))
    throw platform::xml::XmlError(file_.string() + ": the document element is not Countries");
}

std::vector<platform::xml::XmlElement> DialCodesFile::Countries() const {
  return document_.Root().Children();
}

platform::xml::XmlElement DialCodesFile::Country(std::string_view name) const {
  for (const auto& country : Countries())
    if (Attribute(country, "Name") == name) return country;
  // A default-constructed element is the null result for no match.
  return {};
}

std::vector<platform::xml::XmlElement> DialCodesFile::Contained(
    const platform::xml::XmlElement& parent, std::size_t index) {
  const auto containers = parent.Children();
  // An index past the parent's children yields an empty list, not an error.
  return index < containers.size() ? containers[index].Children()
                                   : std::vector<platform::xml::XmlElement>{};
}

std::string DialCodesFile::Attribute(const platform::xml::XmlElement& element,
                                     std::string_view name) const {
  // A lambda, so the location text is built only when an error is thrown.
  const auto where = [&] { return file_.string() + ":" + std::to_string(element.Line()) + ": "; };
  const auto value = element.Attribute(Encoded(name));
  if (!value) throw platform::xml::XmlError(where() + "no attribute " + std::string(name));
  try {
    return DecodeText(QString::fromStdString(*value)).toStdString();
  } catch (const ConversionError&) {
    throw platform::xml::XmlError(where() + "the attribute " + std::string(name) +
                                  " is not in the codec form");
  }
}

}  // namespace dialcodes
