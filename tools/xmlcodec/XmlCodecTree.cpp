#include "XmlCodecTree.h"

#include "Platform/win/TextConv.h"
#include "Platform/xml/XmlDocument.h"
#include "TextCodec.h"

#include <functional>
#include <optional>

namespace xmlcodec {
namespace {

using platform::XmlElement;

std::string Encode(const std::string& utf8) {
  const std::u16string encoded = textcodec::Encode(platform::Utf8ToUtf16(utf8));
  return std::string(encoded.begin(), encoded.end());  // plain ASCII
}

std::optional<std::string> Decode(const std::string& encoded) {
  try {
    return platform::Utf16ToUtf8(textcodec::Decode(platform::Utf8ToUtf16(encoded)));
  } catch (const textcodec::ConversionError&) {
    return std::nullopt;
  }
}

// True for exactly what Encode writes: "A" and four hexadecimal digits per code unit,
// whose code units make valid UTF-16. Anything else, such as a short plain value
// that the lenient decoder would turn into an empty text, is not in the codec.
bool InCodecForm(const std::string& value) {
  if (value.empty() || value[0] != 'A' || value.size() % 4 != 1) return false;
  if (value.find_first_not_of("0123456789ABCDEFabcdef", 1) != std::string::npos) return false;
  const std::u16string units = textcodec::Decode(platform::Utf8ToUtf16(value));
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (low) return false;
    if (high && (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)) return false;
    if (high) ++i;
  }
  return true;
}

bool HasMarker(const std::string& name) { return name.rfind(kEncodedNameMarker, 0) == 0; }

// Builds the converted copy of a document, element by element; comments are
// not copied, since readers count child elements.
class Converter {
 public:
  explicit Converter(Direction direction) : direction_(direction) {}

  void CopyContent(const XmlElement& from, XmlElement& to) {
    for (const auto& attribute : from.Attributes()) {
      if (!attribute.namespaceUri.empty()) continue;
      const std::string value = Value(attribute.value);
      WithName(attribute.name, [&](const std::string& name) { to.SetAttribute(name, value); });
    }
    const auto children = from.Children();
    if (children.empty()) {
      const std::string text = from.Text();
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) to.SetText(text);
    }
    for (const auto& child : children) {
      const std::string ns = Namespace(child.NamespaceUri());
      XmlElement copy;
      WithName(child.LocalName(), [&](const std::string& name) { copy = to.AddChild(name, ns); });
      CopyContent(child, copy);
    }
  }

  XmlElement CopyRoot(const XmlElement& from, platform::XmlDocument& to) {
    XmlElement root;
    const std::string ns = Namespace(from.NamespaceUri());
    WithName(from.LocalName(), [&](const std::string& name) { root = to.CreateRoot(name, ns); });
    CopyContent(from, root);
    return root;
  }

  int kept = 0;

 private:
  // Calls make with the converted name. A decoded name that cannot be a plain
  // XML name is written as the marker and its encoded form.
  void WithName(const std::string& name, const std::function<void(const std::string&)>& make) {
    if (direction_ == Direction::Encode) {
      make(HasMarker(name) ? name.substr(std::string(kEncodedNameMarker).size()) : Encode(name));
      return;
    }
    const auto plain = Decode(name);
    if (!plain) {
      make(name);  // names that carry no key may be plain
      return;
    }
    if (!HasMarker(*plain)) {
      try {
        make(*plain);
        return;
      } catch (const platform::XmlError&) {
      }
    }
    make(kEncodedNameMarker + name);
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
};

}  // namespace

int ConvertFile(Direction direction, const std::string& input, const std::string& output) {
  try {
    const platform::XmlDocument source = platform::XmlDocument::LoadFile(input);
    if (!source.Root()) throw ToolError(input + ": there is no document element");
    platform::XmlDocument result;
    Converter converter(direction);
    converter.CopyRoot(source.Root(), result);
    result.SaveToFile(output);
    return converter.kept;
  } catch (const platform::XmlError& error) {
    throw ToolError(error.what());
  }
}

}  // namespace xmlcodec
