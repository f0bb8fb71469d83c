#include "XmlCodecTree.h"

#include "Platform/win/TextConv.h"
#include "TextCodec.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <utility>
#include <vector>

namespace xmlcodec {
namespace {

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
const xmlChar* Xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

class Converter {
 public:
  explicit Converter(Direction direction) : direction_(direction) {}

  void Element(xmlNodePtr element) {
    xmlNodeSetName(element, Xml(Name(Text(element->name))));
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
      const std::string href = Value(Text(ns->href));
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = xmlStrdup(Xml(href));
    }
    // Rebuilt in order, so the values are stored as plain text and escaped on output.
    std::vector<std::pair<std::string, std::string>> attributes;
    for (xmlAttrPtr attribute = element->properties; attribute;) {
      xmlAttrPtr next = attribute->next;
      if (!attribute->ns) {
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
        attributes.emplace_back(Name(Text(attribute->name)), Value(Text(value)));
        xmlFree(value);
        xmlRemoveProp(attribute);
      }
      attribute = next;
    }
    for (const auto& [name, value] : attributes) xmlNewProp(element, Xml(name), Xml(value));

    for (xmlNodePtr child = element->children; child;) {
      xmlNodePtr next = child->next;
      if (child->type == XML_ELEMENT_NODE) {
        Element(child);
      } else if (child->type == XML_COMMENT_NODE && direction_ == Direction::Encode) {
        // Readers count children; a comment must not shift them.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
      child = next;
    }
  }

  int kept = 0;

 private:
  static std::string Encode(const std::string& utf8) {
    const std::u16string encoded = textcodec::Encode(platform::Utf8ToUtf16(utf8));
    return std::string(encoded.begin(), encoded.end());  // plain ASCII
  }

  std::string Name(const std::string& name) {
    const std::string marker = kEncodedNameMarker;
    if (direction_ == Direction::Encode)
      return name.compare(0, marker.size(), marker) == 0 ? name.substr(marker.size()) : Encode(name);
    std::string plain;
    try {
      plain = platform::Utf16ToUtf8(textcodec::Decode(platform::Utf8ToUtf16(name)));
    } catch (const textcodec::ConversionError&) {
      return name;  // names that carry no key may be plain
    }
    if (xmlValidateNCName(Xml(plain), 0) == 0 && plain.compare(0, marker.size(), marker) != 0) return plain;
    return marker + name;
  }

  std::string Value(const std::string& value) {
    if (direction_ == Direction::Encode) return Encode(value);
    try {
      return platform::Utf16ToUtf8(textcodec::Decode(platform::Utf8ToUtf16(value)));
    } catch (const textcodec::ConversionError&) {
      ++kept;
      return value;
    }
  }

  Direction direction_;
};

struct DocumentDeleter {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

std::string LastError() {
  const xmlError* error = xmlGetLastError();
  if (!error || !error->message) return "not a well-formed XML file";
  std::string message = error->message;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return "line " + std::to_string(error->line) + ": " + message;
}

void Quiet(void*, const char*, ...) {}

}  // namespace

int ConvertFile(Direction direction, const std::string& input, const std::string& output) {
  xmlSetGenericErrorFunc(nullptr, Quiet);
  xmlResetLastError();
  // No network, no entity substitution, no DTD loading; namespace values such
  // as "401" are not URIs, so their warnings are not wanted.
  std::unique_ptr<xmlDoc, DocumentDeleter> doc(
      xmlReadFile(input.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
  if (!doc) throw ToolError(input + ": " + LastError());
  if (doc->intSubset || doc->extSubset) throw ToolError(input + ": a document type declaration is not accepted");
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (!root) throw ToolError(input + ": there is no document element");
  Converter converter(direction);
  converter.Element(root);
  if (direction == Direction::Encode) {
    for (xmlNodePtr node = doc->children; node;) {
      xmlNodePtr next = node->next;
      if (node->type == XML_COMMENT_NODE) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
      }
      node = next;
    }
  }
  if (xmlSaveFormatFileEnc(output.c_str(), doc.get(), "UTF-8", 1) < 0) throw ToolError(output + ": cannot write");
  return converter.kept;
}

}  // namespace xmlcodec
