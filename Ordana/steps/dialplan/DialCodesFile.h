#pragma once
// Reading DialCodes.xml, the dial-code database beside the program (never written). Every name
// the readers compare and every value they read is in the text codec. The readers go by
// position over element children only, so an indented file reads like a compact one:
//
//   Countries                        the document element
//     country Name CountryCode
//       [0] areas: area Name
//             [0] cities: city Name CityCode
//                   [0] codes: code Code        the city's further codes, in order
//       [1] plans: plan Country                 "country" or "country_variant"
//             rule Rule Pr_route Pr_subst Sec_route Sec_subst Rtype AreaName NotAreaName
//
// A missing or malformed file, a document element of another name, or a record without one of
// its attributes raises platform::xml::XmlError naming the file (and the line).

#include "Platform/xml/XmlDocument.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dialcodes {

class DialCodesFile {
 public:
  explicit DialCodesFile(const std::filesystem::path& file);

  // The country elements, in file order.
  std::vector<platform::xml::XmlElement> Countries() const;
  // The first country called `name`; null when none.
  platform::xml::XmlElement Country(std::string_view name) const;
  // The element children of the container at `index` of `parent`; none when it has no such child.
  static std::vector<platform::xml::XmlElement> Contained(const platform::xml::XmlElement& parent,
                                                          std::size_t index);
  // The decoded value of a record's attribute.
  std::string Attribute(const platform::xml::XmlElement& element, std::string_view name) const;

 private:
  std::filesystem::path file_;
  platform::xml::XmlDocument document_;
};

}  // namespace dialcodes
