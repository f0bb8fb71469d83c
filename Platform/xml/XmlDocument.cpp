/*
 * Wraps libxml2 for reading, editing and writing XML. Parse bounds a document's size and each
 * element's attribute count, both before and during libxml2's parse, and routes libxml2's reports
 * into an ErrorCollector for the message; XmlDocument then owns the resulting tree. XmlElement is
 * a non-owning handle to one element node, and each of its accessors throws through Node() when it
 * holds none. Namespace values have their ampersands resolved after loading and are escaped only
 * while saving, because libxml2 does neither.
 */
#include "Platform/xml/XmlDocument.h"

#include "Platform/win/AtomicFile.h"
#include "Platform/win/TextConv.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::xml {
namespace {

// The pointer lives only as long as `text`; callers that pass a temporary use it within the same
// full expression.
const xmlChar* ToXml(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string FromXml(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// Collects libxml2's reports for one operation on this thread instead of letting them reach
// stderr. Warnings (such as "xmlns: URI A0031 is not absolute") are dropped; the first error is
// kept for the message.
class ErrorCollector {
 public:
  // libxml2 keeps this handler per thread; the previous handler is saved so that nested collectors
  // unwind in reverse order, and the collector must be destroyed on the thread that made it.
  ErrorCollector() : oldHandler_(xmlStructuredError), oldContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(this, &ErrorCollector::Handle);
  }
  ~ErrorCollector() { xmlSetStructuredErrorFunc(oldContext_, oldHandler_); }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  // Namespace complaints (a value that is no valid URI) come as errors before the fault that
  // stops the parse, so the first fatal error wins over them.
  static void Handle(void* self, xmlErrorPtr error) {
    auto* collector = static_cast<ErrorCollector*>(self);
    // Warnings rank below XML_ERR_ERROR; once a fatal error is held, nothing replaces it.
    if (!error || error->level < XML_ERR_ERROR || collector->fatal_) return;
    const bool fatal = error->level == XML_ERR_FATAL;
    // A non-fatal error is kept only when none came before it; a fatal one replaces it.
    if (!fatal && !collector->message_.empty()) return;
    std::string message = error->message ? error->message : "unknown error";
    // Trailing newlines and spaces are cut so that the message fits on one line as "origin:line:
    // message".
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    collector->line_ = error->line;
    collector->message_ = message;
    collector->fatal_ = fatal;
  }

  std::string Describe(std::string_view origin) const {
    std::string text(origin);
    // For example, "a.xml:12: message"; a line of 0 is left out, giving "a.xml: message".
    if (line_ > 0) text += ":" + std::to_string(line_);
    return text + ": " +
           (message_.empty() ? std::string("not a well-formed XML document") : message_);
  }

 private:
  xmlStructuredErrorFunc oldHandler_;
  void* oldContext_;
  int line_ = 0;
  std::string message_;
  bool fatal_ = false;
};

void CheckDocumentSize(std::uintmax_t size, const std::string& origin) {
  if (size > kMaxXmlDocumentSize) {
    // The limit is shown in whole MiB, rounded down.
    throw XmlError(origin + ": larger than " + std::to_string(kMaxXmlDocumentSize / (1024 * 1024)) +
                   " MiB");
  }
}

std::string TooManyAttributes(const std::string& origin, long line) {
  return origin + ":" + std::to_string(line) + ": an element has more than " +
         std::to_string(kMaxXmlAttributes) + " attributes";
}

// The text with its markup as ASCII bytes: UTF-16 is converted, other encodings that libxml2
// tells by their first bytes (UCS-4, EBCDIC) are refused.
std::string_view AsciiMarkup(std::string_view text, const std::string& origin,
                             std::string& converted) {
  // Fewer than 4 bytes cannot be told apart, so they are scanned as they are.
  if (text.size() < 4) return text;
  const auto encoding =
      xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(text.data()), 4);
  if (encoding == XML_CHAR_ENCODING_NONE || encoding == XML_CHAR_ENCODING_UTF8) return text;
  if (encoding != XML_CHAR_ENCODING_UTF16LE && encoding != XML_CHAR_ENCODING_UTF16BE) {
    throw XmlError(origin + ": the text is in an encoding that is not read");
  }
  const bool little = encoding == XML_CHAR_ENCODING_UTF16LE;
  std::u16string units;
  // An odd trailing byte is dropped. Only the scan reads this copy; libxml2 still parses the
  // original bytes.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const auto first = static_cast<unsigned char>(text[i]),
               second = static_cast<unsigned char>(text[i + 1]);
    units += static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
  }
  // The UTF-8 copy has the same '<', quotes, '&', '#' and newlines as single ASCII bytes, which is
  // all the scan looks at.
  converted = win::Utf16ToUtf8(units);
  return converted;
}

// Every attribute of an element stands between the element's '<' and the next '<' (no value
// holds one) within two quotes, which an entity's text may also write as character references.
// The quotes and character references between two '<' so bound the attributes of any element
// there, counted before libxml2 spends time on them.
void CheckAttributeCount(std::string_view text, const std::string& origin) {
  std::string converted;
  text = AsciiMarkup(text, origin, converted);
  long line = 1, elementLine = 1;
  size_t marks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      // Each '<' starts a fresh count and records its line for the message.
      marks = 0;
      elementLine = line;
    } else if (c == '\n') {
      ++line;
    } else if (c == '"' || c == '\'' || (c == '&' && i + 1 < text.size() && text[i + 1] == '#')) {
      // For example, with a bound of N, the 2N+1st quote or "&#" after one '<' stops the parse,
      // reported at that '<' line.
      if (++marks > 2 * kMaxXmlAttributes) throw XmlError(TooManyAttributes(origin, elementLine));
    }
  }
}

// Stops the parse at an element beyond the attribute bound that the count of the raw text could
// not see (its quotes in an encoding such as UTF-7), before the tree is built for it.
thread_local std::optional<long> tooManyAttributesAt;

void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                  int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                  const xmlChar** attributes) {
  auto* context = static_cast<xmlParserCtxtPtr>(ctx);
  // nbAttributes is the count libxml2 has already decoded, so this catches what the raw byte scan
  // could not read.
  if (static_cast<size_t>(nbAttributes) > kMaxXmlAttributes) {
    // context->input can be null, and the line then falls back to 0.
    tooManyAttributesAt = context->input ? context->input->line : 0;
    xmlStopParser(context);
    return;
  }
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes,
                        nbDefaulted, attributes);
}

xmlDoc* Parse(std::string_view text, const std::string& origin) {
  InitLibrary();
  // Both checks run before a parser context exists, so a refused text costs no parse.
  CheckDocumentSize(text.size(), origin);
  CheckAttributeCount(text, origin);
  ErrorCollector errors;  // thread-local in libxml2, so parses on other threads are unaffected
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) throw XmlError(origin + ": out of memory");
  // Only this context's handler table changes; other parsers keep libxml2's default.
  context->sax->startElementNs = StartElement;
  // Cleared on every parse, since the thread-local value survives from earlier parses on the same
  // thread.
  tooManyAttributesAt.reset();
  // No XML_PARSE_NOENT (entity substitution), no DTD loading: references stay references.
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_BIG_LINES;
  // XML_PARSE_BIG_LINES keeps line numbers past 65535 exact; XML_PARSE_NOBLANKS drops
  // whitespace-only text between elements.
  xmlDoc* doc = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()),
                                  origin.c_str(), nullptr, options);
  // Read before the context is freed, because libxml2 can return a document for a text that was
  // not well formed.
  const bool wellFormed = context->wellFormed;
  xmlFreeParserCtxt(context);
  // A document without a root element is refused as well.
  if (!doc || !wellFormed || !xmlDocGetRootElement(doc) || tooManyAttributesAt) {
    if (doc) xmlFreeDoc(doc);
    // The attribute message takes precedence, since stopping the parser leaves an error of its own
    // in the collector.
    if (tooManyAttributesAt) throw XmlError(TooManyAttributes(origin, *tooManyAttributesAt));
    throw XmlError(errors.Describe(origin));
  }
  return doc;
}

bool IsElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE; }

// Skips text, comment and other non-element nodes; a null node in gives null out.
xmlNode* NextElement(xmlNode* node) {
  while (node && !IsElement(node)) node = node->next;
  return node;
}

// Text of a node list without expanding entity references.
void AppendText(const xmlNode* node, std::string& out) {
  for (; node; node = node->next) {
    switch (node->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        out += FromXml(node->content);
        break;
      case XML_ENTITY_REF_NODE:
        // For example, a reference to an entity named x is written back as "&x;", not expanded.
        out += "&" + FromXml(node->name) + ";";
        break;
      case XML_ELEMENT_NODE:
        // Child elements add their text too, recursing once per level of nesting.
        AppendText(node->children, out);
        break;
      // Comments, processing instructions and other node types add nothing.
      default:
        break;
    }
  }
}

// libxml2 stores attribute values as node lists, read here the same way as element text.
std::string AttributeValue(const xmlAttr* attribute) {
  std::string value;
  AppendText(attribute->children, value);
  return value;
}

std::string CheckedName(std::string_view name) {
  // IsXmlName accepts names without a prefix only, so "a:b" is refused.
  if (!IsXmlName(name)) throw XmlError("Invalid XML name '" + std::string(name) + "'");
  return std::string(name);
}

xmlNode* NewElement(xmlDoc* doc, std::string_view name) {
  const std::string checked = CheckedName(name);
  // The node starts without a namespace; callers set one.
  xmlNode* node = xmlNewDocNode(doc, nullptr, ToXml(checked), nullptr);
  if (!node) throw XmlError("out of memory");
  return node;
}

// Puts `node` into its own default namespace, declared on it.
void DeclareNamespace(xmlNode* node, std::string_view namespaceUri) {
  const std::string uri(namespaceUri);
  // A null prefix makes this the default namespace declaration, xmlns="uri".
  xmlNs* ns = xmlNewNs(node, ToXml(uri), nullptr);
  if (!ns) throw XmlError("cannot declare namespace '" + uri + "'");
  xmlSetNs(node, ns);
}

// The element after `node` in document order, depth first without recursion, so any depth is
// walked.
xmlNode* NextInTree(xmlNode* node) {
  if (xmlNode* child = NextElement(node->children)) return child;
  // The walk climbs until an ancestor has a following element, and it stops at the root, whose
  // parent is the document node rather than an element.
  for (; node; node = IsElement(node->parent) ? node->parent : nullptr) {
    if (xmlNode* sibling = NextElement(node->next)) return sibling;
  }
  return nullptr;
}

// Without entity substitution libxml2 keeps an '&' of an attribute value as "&#38;" for a later
// pass, which namespace values never get: done here, so "a&amp;b" reads as "a&b".
void ResolveAmpersandsInNamespaces(xmlDoc* doc) {
  static constexpr std::string_view kAmpersand = "&#38;";
  for (xmlNode* node = xmlDocGetRootElement(doc); node; node = NextInTree(node)) {
    for (xmlNs* ns = node->nsDef; ns; ns = ns->next) {
      std::string href = FromXml(ns->href);
      if (href.find(kAmpersand) == std::string::npos) continue;
      // `at` moves past each '&' written, so "&#38;#38;" becomes "&#38;" and is not reduced again.
      for (size_t at = 0; (at = href.find(kAmpersand, at)) != std::string::npos; ++at) {
        href.replace(at, kAmpersand.size(), "&");
      }
      xmlChar* copy = xmlStrdup(ToXml(href));
      if (!copy) throw XmlError("out of memory");
      // The old href is freed only after the copy exists, so a failed copy leaves the tree intact.
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = copy;
    }
  }
}

// libxml2 writes a namespace value as it stands, so one holding '<', '&' or a quote would make
// a file that cannot be read back. While the document is written, such values are swapped for
// their escaped text and put back afterwards.
class EscapedNamespaces {
 public:
  explicit EscapedNamespaces(xmlDoc* doc) {
    try {
      for (xmlNode* node = xmlDocGetRootElement(doc); node; node = NextInTree(node)) {
        for (xmlNs* ns = node->nsDef; ns; ns = ns->next) Escape(ns);
      }
    } catch (...) {
      // Escape may throw part way through; values already swapped are put back before the error
      // leaves.
      Restore();
      throw;
    }
  }
  ~EscapedNamespaces() { Restore(); }
  EscapedNamespaces(const EscapedNamespaces&) = delete;
  EscapedNamespaces& operator=(const EscapedNamespaces&) = delete;

 private:
  void Escape(xmlNs* ns) {
    const std::string href = FromXml(ns->href);
    // Values without these characters are left in place and not recorded.
    if (href.find_first_of("<&\"\r\n\t") == std::string::npos) return;
    std::string escaped;
    for (const char c : href) {
      switch (c) {
        case '<':
          escaped += "&lt;";
          break;
        case '&':
          escaped += "&amp;";
          break;
        case '"':
          escaped += "&quot;";
          break;
        case '\r':
          escaped += "&#13;";
          break;
        case '\n':
          escaped += "&#10;";
          break;
        case '\t':
          escaped += "&#9;";
          break;
        default:
          escaped += c;
      }
    }
    xmlChar* copy = xmlStrdup(ToXml(escaped));
    if (!copy) throw XmlError("out of memory");
    // The original pointer is kept, not freed, so that Restore can put it back.
    swapped_.emplace_back(ns, ns->href);
    ns->href = copy;
  }

  void Restore() {
    for (auto& [ns, original] : swapped_) {
      // Frees the escaped copy made by Escape.
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = original;
    }
    swapped_.clear();
  }

  std::vector<std::pair<xmlNs*, const xmlChar*>> swapped_;
};

}  // namespace

bool IsXmlName(std::string_view name) {
  const std::string text(name);
  // xmlValidateNCName returns 0 for a valid name; the 0 flag forbids surrounding blanks.
  return !text.empty() && xmlValidateNCName(ToXml(text), 0) == 0;
}

_xmlNode* XmlElement::Node() const {
  // An empty handle, such as the not-found result of FindChild, fails on every accessor.
  if (!node_) throw XmlError("no such XML element");
  return node_;
}

std::string XmlElement::LocalName() const { return FromXml(Node()->name); }

std::string XmlElement::QualifiedName() const {
  const xmlNode* node = Node();
  // Without a prefix, including under a default namespace, only the local name is given.
  if (node->ns && node->ns->prefix) return FromXml(node->ns->prefix) + ":" + LocalName();
  return LocalName();
}

std::string XmlElement::NamespaceUri() const {
  const xmlNode* node = Node();
  return node->ns ? FromXml(node->ns->href) : "";
}

// xmlGetLineNo gives -1 when it has no line, which becomes 0.
long XmlElement::Line() const { return std::max(xmlGetLineNo(Node()), 0L); }

std::vector<XmlAttribute> XmlElement::Attributes() const {
  std::vector<XmlAttribute> attributes;
  for (const xmlAttr* a = Node()->properties; a; a = a->next) {
    attributes.push_back({FromXml(a->name), AttributeValue(a), a->ns ? FromXml(a->ns->href) : ""});
  }
  return attributes;
}

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  for (const xmlAttr* a = Node()->properties; a; a = a->next) {
    // Matches the local name only, whatever the namespace, and returns the first match.
    if (FromXml(a->name) == name) return AttributeValue(a);
  }
  return std::nullopt;
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> children;
  for (xmlNode* child = NextElement(Node()->children); child; child = NextElement(child->next)) {
    children.push_back(XmlElement(child));
  }
  return children;
}

XmlElement XmlElement::FirstChild() const { return XmlElement(NextElement(Node()->children)); }

XmlElement XmlElement::FindChild(std::string_view localName) const {
  for (xmlNode* child = NextElement(Node()->children); child; child = NextElement(child->next)) {
    if (FromXml(child->name) == localName) return XmlElement(child);
  }
  return XmlElement();
}

XmlElement XmlElement::NextSibling() const { return XmlElement(NextElement(Node()->next)); }

XmlElement XmlElement::Parent() const {
  xmlNode* parent = Node()->parent;
  // The root's parent is the document node, so the root has no Parent.
  return XmlElement(IsElement(parent) ? parent : nullptr);
}

std::string XmlElement::Text() const {
  std::string text;
  // Text of descendant elements is included, in document order.
  AppendText(Node()->children, text);
  return text;
}

XmlElement XmlElement::AddChild(std::string_view name) {
  xmlNode* node = Node();
  xmlNode* child = NewElement(node->doc, name);
  // The child shares the parent's namespace, whether declared or inherited, so no new declaration
  // is written; when the parent has none, the child has none.
  xmlSetNs(child, node->ns);
  xmlAddChild(node, child);
  return XmlElement(child);
}

XmlElement XmlElement::AddChild(std::string_view name, std::string_view namespaceUri) {
  // An equal URI reuses the parent's namespace instead of declaring it again.
  if (NamespaceUri() == namespaceUri) return AddChild(name);
  xmlNode* node = Node();
  xmlNode* child = NewElement(node->doc, name);
  // Linked before the declaration so that, if DeclareNamespace throws, the tree still owns and
  // frees the child.
  xmlAddChild(node, child);
  DeclareNamespace(child, namespaceUri);
  return XmlElement(child);
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  const std::string checked = CheckedName(name);
  const std::string text(value);
  // xmlSetProp replaces the value of an existing attribute with that name.
  if (!xmlSetProp(Node(), ToXml(checked), ToXml(text)))
    throw XmlError("cannot set attribute '" + checked + "'");
}

bool XmlElement::RemoveAttribute(std::string_view name) {
  const std::string text(name);
  // xmlUnsetProp gives 0 only when it removed an attribute, so an absent one yields false.
  return xmlUnsetProp(Node(), ToXml(text)) == 0;
}

void XmlElement::SetText(std::string_view text) {
  xmlNode* node = Node();
  // Every child, elements included, is freed; handles into them must not be used afterwards.
  xmlFreeNodeList(node->children);
  node->children = node->last = nullptr;
  const std::string content(text);
  // The text is stored as plain characters and escaped when saved.
  xmlAddChild(node, xmlNewDocText(node->doc, ToXml(content)));
}

void XmlElement::Remove() {
  // Frees the element and its subtree; other handles to it or its descendants are left pointing at
  // freed nodes.
  xmlUnlinkNode(Node());
  xmlFreeNode(node_);
  node_ = nullptr;
}

XmlDocument::XmlDocument() {
  InitLibrary();
  // doc_ stays null if libxml2 runs out of memory; Root then gives an empty handle, and CreateRoot
  // tries again.
  doc_ = xmlNewDoc(ToXml("1.0"));
}

XmlDocument::~XmlDocument() {
  if (doc_) xmlFreeDoc(doc_);
}

// The moved-from document holds no tree; its Root is empty, and CreateRoot makes a new tree.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  if (this != &other) {
    // The tree held before is freed, so handles into it become unusable.
    if (doc_) xmlFreeDoc(doc_);
    doc_ = other.doc_;
    other.doc_ = nullptr;
  }
  return *this;
}

XmlDocument XmlDocument::LoadFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // If the size cannot be read, ReadExistingFile reports the failure; LoadString checks the size
  // again on the text itself.
  if (!error) CheckDocumentSize(size, file.string());  // before reading it all
  return LoadString(win::ReadExistingFile<XmlError>(file), file.string());
}

XmlDocument XmlDocument::LoadString(std::string_view text, std::string_view origin) {
  XmlDocument document(Parse(text, std::string(origin)));
  // Runs after the document owns the tree, so a throw here still frees it.
  ResolveAmpersandsInNamespaces(document.doc_);
  return document;
}

XmlElement XmlDocument::Root() const {
  return XmlElement(doc_ ? xmlDocGetRootElement(doc_) : nullptr);
}

XmlElement XmlDocument::CreateRoot(std::string_view name, std::string_view namespaceUri) {
  if (!doc_) doc_ = xmlNewDoc(ToXml("1.0"));
  xmlNode* root = NewElement(doc_, name);
  if (!namespaceUri.empty()) DeclareNamespace(root, namespaceUri);
  // An earlier root and its subtree are freed, and handles into them become unusable.
  if (xmlNode* old = xmlDocSetRootElement(doc_, root)) xmlFreeNode(old);
  return XmlElement(root);
}

std::string XmlDocument::SaveToString() const {
  if (!doc_ || !xmlDocGetRootElement(doc_))
    throw XmlError("cannot save an XML document without a root element");
  // Collects libxml2's reports from the dump; the escaped namespaces go back when `escaped` leaves
  // scope, on success or on a throw.
  ErrorCollector errors;
  const EscapedNamespaces escaped(doc_);
  xmlChar* buffer = nullptr;
  int size = 0;
  // The final 1 asks libxml2 to indent the output.
  xmlDocDumpFormatMemoryEnc(doc_, &buffer, &size, "UTF-8", 1);
  if (!buffer) throw XmlError(errors.Describe("XML document"));
  std::string text(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  xmlFree(buffer);
  return text;
}

void XmlDocument::SaveToFile(const std::filesystem::path& file, mode_t mode) const {
  // The text is made before the file is touched, so a failed dump leaves the file unchanged.
  const std::string text = SaveToString();
  try {
    win::WriteFileAtomically(file, text, mode);
  } catch (const std::system_error& e) {
    // Write failures reach callers as XmlError, like every other failure here.
    throw XmlError(e.what());
  }
}

}  // namespace platform::xml
