#pragma once
// XML documents as the program's files use them: elements with namespace URIs (often not
// absolute, such as "A0031"), attributes in file order, child elements, text.
//
// Parsing never touches the network, loads no DTD and substitutes no entity: a reference to a
// declared entity stays a reference (read back as "&name;"), so external entities and entity
// bombs are never expanded. libxml2's warnings are collected, never printed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace platform::xml {

// Bounds of a document that is read, far above the program's own files (whose largest element,
// a language table, holds one attribute per text): libxml2 takes time quadratic in the
// attributes of one element.
inline constexpr size_t kMaxXmlDocumentSize = 32 * 1024 * 1024;
inline constexpr size_t kMaxXmlAttributes = 10'000;

// Malformed input (message: "<file>:<line>: <libxml2's message>"), input beyond the bounds
// above, an unreadable or unwritable file, or a name that is not a valid XML name.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for a name usable for an element or attribute without prefix.
bool IsXmlName(std::string_view name);

struct XmlAttribute {
  std::string name;  // local name
  std::string value;
  std::string namespaceUri;  // "" for the usual attribute without prefix
};

// A handle on an element of an XmlDocument; valid while the document lives and the element is
// not removed. A default-constructed handle is null: its accessors throw XmlError.
class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const XmlElement& other) const { return node_ == other.node_; }

  std::string LocalName() const;
  std::string QualifiedName() const;  // "prefix:local" when written with a prefix
  // The element's namespace, an inherited default namespace included; "" when none.
  std::string NamespaceUri() const;
  // The line of the file the element starts on; 0 for an element made in memory.
  long Line() const;

  std::vector<XmlAttribute> Attributes() const;  // in file order; xmlns declarations excluded
  std::optional<std::string> Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }

  std::vector<XmlElement> Children() const;  // child elements only, in order
  XmlElement FirstChild() const;
  XmlElement FindChild(std::string_view localName) const;  // the first child element of that name
  XmlElement NextSibling() const;
  XmlElement Parent() const;  // null for the root
  // The text of the element and its descendants.
  std::string Text() const;

  // A new last child in this element's namespace.
  XmlElement AddChild(std::string_view name);
  // A new last child in `namespaceUri` ("" for none); declared with xmlns when it differs from
  // this element's namespace.
  XmlElement AddChild(std::string_view name, std::string_view namespaceUri);
  void SetAttribute(std::string_view name, std::string_view value);
  bool RemoveAttribute(std::string_view name);
  // Replaces the element's content (children included) with the text.
  void SetText(std::string_view text);
  // Removes the element from the document; this handle and copies of it become invalid.
  void Remove();

 private:
  friend class XmlDocument;
  explicit XmlElement(_xmlNode* node) : node_(node) {}
  // The node; throws XmlError for a null handle.
  _xmlNode* Node() const;
  _xmlNode* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();  // empty: no root
  ~XmlDocument();
  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  static XmlDocument LoadFile(const std::filesystem::path& file);
  // `origin` names the text in error messages.
  static XmlDocument LoadString(std::string_view text, std::string_view origin = "XML text");

  XmlElement Root() const;
  // Makes a new root (dropping any old one) in `namespaceUri` ("" for none).
  XmlElement CreateRoot(std::string_view name, std::string_view namespaceUri = "");

  // With the declaration <?xml version="1.0" encoding="UTF-8"?>, indented.
  std::string SaveToString() const;
  // Written atomically with `mode`.
  void SaveToFile(const std::filesystem::path& file, mode_t mode = 0644) const;

 private:
  explicit XmlDocument(_xmlDoc* doc) : doc_(doc) {}
  _xmlDoc* doc_ = nullptr;
};

}  // namespace platform::xml
