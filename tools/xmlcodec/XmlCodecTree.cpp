#include "tools/xmlcodec/XmlCodecTree.h"

#include "Platform/win/TextConv.h"
#include "Platform/xml/XmlDocument.h"
#include "Ordana/engine/codec/TextCodec.h"

#include <functional>
#include <optional>
#include <utility>

namespace xmlcodec {
namespace {

using platform::xml::XmlElement;

std::string Encode(const std::string& utf8) {
  const std::u16string encoded = textcodec::Encode(platform::win::Utf8ToUtf16(utf8));
  return std::string(encoded.begin(), encoded.end());  // plain ASCII
}

std::optional<std::string> Decode(const std::string& encoded) {
  try {
    return platform::win::Utf16ToUtf8(textcodec::Decode(platform::win::Utf8ToUtf16(encoded)));
  } catch (const textcodec::ConversionError&) {
    return std::nullopt;
  }
}

bool LooksEncoded(const std::string& value) {
  return !value.empty() && value[0] == 'A' && value.size() % 4 == 1 &&
         value.find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string::npos;
}

// A text in the codec's form that decodes to one holding U+0000: no XML file can carry that
// character, so the decoded text would lose all after it.
bool EncodesNul(const std::string& value) {
  return LooksEncoded(value) &&
         textcodec::Decode(platform::win::Utf8ToUtf16(value)).find(u'\0') != std::u16string::npos;
}

// True for exactly what Encode writes of a text an XML file can hold: "A" and four hexadecimal
// digits per code unit, whose code units make valid UTF-16 without U+0000. Anything else, such
// as a short plain value that the lenient decoder would turn into an empty text, is not in the
// codec.
bool InCodecForm(const std::string& value) {
  if (!LooksEncoded(value) || EncodesNul(value)) return false;
  const std::u16string units = textcodec::Decode(platform::win::Utf8ToUtf16(value));
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (low) return false;
    if (high && (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF))
      return false;
    if (high) ++i;
  }
  return true;
}

bool HasMarker(const std::string& name) { return name.rfind(kEncodedNameMarker, 0) == 0; }

// Builds the converted copy of a document, element by element; comments are
// not copied, since readers count child elements.
class Converter {
 public:
  Converter(Direction direction, std::string origin)
      : direction_(direction), origin_(std::move(origin)) {}

  void CopyContent(const XmlElement& from, XmlElement& to) {
    for (const auto& attribute : from.Attributes()) {
      if (!attribute.namespaceUri.empty()) continue;
      const std::string value = Value(attribute.value);
      WithName(from, attribute.name,
               [&](const std::string& name) { to.SetAttribute(name, value); });
    }
    const auto children = from.Children();
    if (children.empty()) {
      const std::string text = from.Text();
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) to.SetText(text);
    }
    for (const auto& child : children) {
      const std::string ns = Namespace(child.NamespaceUri());
      XmlElement copy;
      WithName(child, child.LocalName(),
               [&](const std::string& name) { copy = to.AddChild(name, ns); });
      CopyContent(child, copy);
    }
  }

  XmlElement CopyRoot(const XmlElement& from, platform::xml::XmlDocument& to) {
    XmlElement root;
    const std::string ns = Namespace(from.NamespaceUri());
    WithName(from, from.LocalName(),
             [&](const std::string& name) { root = to.CreateRoot(name, ns); });
    CopyContent(from, root);
    return root;
  }

  int kept = 0;

 private:
  // Calls make with the converted name of `name`, found on `where`. A decoded name that cannot
  // be a plain XML name is written as the marker and its encoded form; the marker before
  // anything else could not be told apart from that, so it is refused both ways.
  void WithName(const XmlElement& where, const std::string& name,
                const std::function<void(const std::string&)>& make) {
    try {
      make(Converted(where, name));
    } catch (const platform::xml::XmlError& error) {
      Fail(where, error.what());
    }
  }

  std::string Converted(const XmlElement& where, const std::string& name) {
    if (direction_ == Direction::Encode) {
      if (!HasMarker(name)) return Encode(name);
      const std::string encoded = name.substr(std::string(kEncodedNameMarker).size());
      if (EncodesNul(encoded))
        Fail(where, "'" + name + "' encodes a name holding U+0000, which no XML file can carry");
      if (!InCodecForm(encoded)) {
        Fail(where, "'" + name + "' has the marker " + kEncodedNameMarker +
                        " but no encoded name after it");
      }
      return encoded;
    }
    const auto plain = Decode(name);
    if (!plain) {
      if (HasMarker(name))
        Fail(where, "the plain name '" + name + "' starts with the marker " + kEncodedNameMarker);
      return name;  // names that carry no key may be plain
    }
    if (!HasMarker(*plain) && plain->find('\0') == std::string::npos &&
        platform::xml::IsXmlName(*plain))
      return *plain;
    if (!InCodecForm(name))
      Fail(where, "'" + name + "' is not in the codec's form and decodes to no XML name");
    return kEncodedNameMarker + name;
  }

  [[noreturn]] void Fail(const XmlElement& where, const std::string& what) const {
    throw ToolError(origin_ + ":" + std::to_string(where.Line()) + ": " + what);
  }

  std::string Value(const std::string& value) {
    if (direction_ == Direction::Encode) return Encode(value);
    if (InCodecForm(value)) return *Decode(value);
    ++kept;
    return value;
  }

  // No namespace stays none.
  std::string Namespace(const std::string& uri) { return uri.empty() ? uri : Value(uri); }

  Direction direction_;
  std::string origin_;
};

}  // namespace

int ConvertFile(Direction direction, const std::string& input, const std::string& output) {
  try {
    const platform::xml::XmlDocument source = platform::xml::XmlDocument::LoadFile(input);
    if (!source.Root()) throw ToolError(input + ": there is no document element");
    platform::xml::XmlDocument result;
    Converter converter(direction, input);
    converter.CopyRoot(source.Root(), result);
    result.SaveToFile(output);
    return converter.kept;
  } catch (const platform::xml::XmlError& error) {
    throw ToolError(error.what());
  }
}

}  // namespace xmlcodec
