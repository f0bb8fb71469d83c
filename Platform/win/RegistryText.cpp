/*
 * Converts between the regedit text layout and the in-memory `RegistryNode` tree.
 * `ParseRegistryText` turns text (UTF-16LE with a byte-order mark, or UTF-8) into a list of
 * `RegistryChange`, checking every line before returning. `ApplyRegistryChange` plays one change
 * into a tree, and `FormatRegistryText` writes a tree back out. String values are stored as
 * UTF-16LE bytes with NUL terminators, by the `Encode`/`Decode` helpers. `SplitKeyPath` enforces
 * the key-name and path limits for both the parser and the registry.
 */
#include "Platform/win/RegistryText.h"

#include "Platform/win/TextConv.h"

#include <algorithm>
#include <cstdio>

namespace platform::win {
namespace {

// Raw type numbers for direct comparison with `RegistryValue::type`.
constexpr std::uint32_t kString = static_cast<std::uint32_t>(RegistryValueType::String);
constexpr std::uint32_t kBinary = static_cast<std::uint32_t>(RegistryValueType::Binary);
constexpr std::uint32_t kDword = static_cast<std::uint32_t>(RegistryValueType::Dword);

// Counts bytes below 0x20 and DEL. Used to refuse key names and to decide whether a string can be
// written in quoted form.
bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A trailing '\r' is trimmed too, so lines with CRLF endings parse the same as LF lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// UTF-16 code units of a UTF-8 text: one per lead byte, two for a four-byte sequence.
size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Continuation bytes (10xxxxxx) add nothing. For example, "é" (C3 A9) counts 1, and a
    // four-byte sequence starting F0 counts 2.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Escapes only backslash and double quote, the two escapes `LineParser::Quoted` undoes.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// Parses one logical line and carries the origin and first line number into every error it raises.
class LineParser {
 public:
  LineParser(std::string_view origin, size_t line) : origin_(origin), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw RegistryError(std::string(origin_) + ", line " + std::to_string(line_) + ": " + what);
  }

  // Reads a quoted text at s (which starts with '"'); s is left after the closing quote.
  std::string Quoted(std::string_view& s) const {
    std::string out;
    size_t i = 1;
    for (; i < s.size(); ++i) {
      // A backslash escapes only `\` or `"`; any other backslash is kept as is. For example, "a\b"
      // reads as a\b, while "a\\b" reads as a\b too.
      if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
        out += s[++i];
      } else if (s[i] == '"') {
        s.remove_prefix(i + 1);
        return out;
      } else {
        out += s[i];
      }
    }
    Fail("missing closing quote");
  }

  // Reads comma-separated two-digit hex pairs with optional blanks. For example, "01, 0a" gives
  // {0x01, 0x0a}; an empty list gives no bytes, and a dangling comma is refused.
  std::vector<std::uint8_t> HexBytes(std::string_view s) const {
    std::vector<std::uint8_t> bytes;
    s = Trim(s);
    while (!s.empty()) {
      if (s.size() < 2 || HexDigitValue(s[0]) < 0 || HexDigitValue(s[1]) < 0)
        Fail("bad hexadecimal byte");
      bytes.push_back(static_cast<std::uint8_t>(HexDigitValue(s[0]) * 16 + HexDigitValue(s[1])));
      s = Trim(s.substr(2));
      if (s.empty()) break;
      if (s.front() != ',') Fail("expected ',' between bytes");
      s = Trim(s.substr(1));
      if (s.empty()) Fail("byte list ends with ','");
    }
    return bytes;
  }

  RegistryChange Value(std::string_view s) const {
    // The hive and path here are placeholders; `ParseRegistryText` overwrites them from the
    // current key.
    RegistryChange change{RegistryChange::Kind::SetValue, Hive::LocalMachine, {}, {}};
    // `@` is the unnamed default value, whose name stays "".
    if (s.front() == '@') {
      s.remove_prefix(1);
    } else {
      change.value.name = Quoted(s);
    }
    s = Trim(s);
    if (s.empty() || s.front() != '=') Fail("expected '=' after the value name");
    s = Trim(s.substr(1));
    if (s == "-") {
      change.kind = RegistryChange::Kind::DeleteValue;
    } else if (!s.empty() && s.front() == '"') {
      const std::string text = Quoted(s);
      if (!Trim(s).empty()) Fail("text after the closing quote");
      change.value.type = kString;
      change.value.data = EncodeStringData(text);
    } else if (s.starts_with("dword:")) {
      const std::string_view digits = s.substr(6);
      // At most 8 hex digits, so the value fits in 32 bits. For example, "dword:0000002a" gives
      // 42, stored as 2a 00 00 00.
      if (digits.empty() || digits.size() > 8) Fail("bad dword");
      std::uint32_t n = 0;
      for (char c : digits) {
        if (HexDigitValue(c) < 0) Fail("bad dword");
        n = n * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
      }
      change.value.type = kDword;
      for (int i = 0; i < 4; ++i)
        change.value.data.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    } else if (s.starts_with("hex:")) {
      change.value.type = kBinary;
      change.value.data = HexBytes(s.substr(4));
    } else if (s.starts_with("hex(")) {
      const size_t close = s.find("):");
      // The type must have 1 to 8 hex digits (`close` between 5 and 12). For example,
      // "hex(7):61,00,00,00" gives type 7 with four bytes.
      if (close == std::string_view::npos || close == 4 || close > 12) Fail("bad value type");
      std::uint32_t type = 0;
      for (char c : s.substr(4, close - 4)) {
        if (HexDigitValue(c) < 0) Fail("bad value type");
        type = type * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
      }
      change.value.type = type;
      change.value.data = HexBytes(s.substr(close + 2));
    } else {
      Fail("unrecognised value data");
    }
    return change;
  }

  RegistryChange Key(std::string_view s) const {
    RegistryChange change{RegistryChange::Kind::CreateKey, Hive::LocalMachine, {}, {}};
    // "[-HKCU\A]" becomes a `DeleteKey`. A bare hive such as "[HKCU]" becomes a `CreateKey` with
    // an empty path, which means the hive root.
    if (s.back() != ']') Fail("missing ']'");
    s = s.substr(1, s.size() - 2);
    if (!s.empty() && s.front() == '-') {
      change.kind = RegistryChange::Kind::DeleteKey;
      s.remove_prefix(1);
    }
    const size_t slash = s.find('\\');
    const auto hive = ParseHiveName(s.substr(0, slash));
    if (!hive) Fail("unknown hive '" + std::string(s.substr(0, slash)) + "'");
    change.hive = *hive;
    if (slash != std::string_view::npos) {
      try {
        change.path = SplitKeyPath(s.substr(slash + 1));
      } catch (const RegistryError& e) {
        // Errors from `SplitKeyPath` are raised again with the file name and line number.
        Fail(e.what());
      }
    }
    if (change.kind == RegistryChange::Kind::DeleteKey && change.path.empty())
      Fail("cannot delete a hive");
    return change;
  }

 private:
  std::string_view origin_;
  size_t line_;
};

// Text starting with FF FE is read as UTF-16LE; an odd final byte is dropped by the loop bound. A
// leading UTF-8 byte-order mark is removed. Anything else is taken as UTF-8 unchanged.
std::string ToUtf8Text(std::string_view text) {
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
      static_cast<unsigned char>(text[1]) == 0xFE) {
    std::u16string units;
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
      units += static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                     (static_cast<unsigned char>(text[i + 1]) << 8));
    }
    return Utf16ToUtf8(units);
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

// Writes lower-case two-digit bytes separated by commas on one line, with no backslash
// continuations.
void AppendHex(std::string& out, std::string_view prefix, const std::vector<std::uint8_t>& data) {
  out += prefix;
  char byte[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
    out += byte;
  }
}

void FormatValue(std::string& out, const RegistryValue& value) {
  out += value.name.empty() ? std::string("@") : Quote(value.name);
  out += '=';
  if (value.type == kString) {
    const std::string text = DecodeStringData(value.data);
    // Quoted form is used only if decoding and encoding again reproduces the exact bytes. For
    // example, data lacking the final 00 00, or holding bytes after a NUL, falls through and is
    // written as `hex(1):` so nothing is lost.
    if (!HasControlCharacter(text) && EncodeStringData(text) == value.data) {
      out += Quote(text);
      return;
    }
  }
  // Dword data that is not 4 bytes long is written as `hex(4):` instead.
  if (value.type == kDword && value.data.size() == 4) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "dword:%08x",
                  value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                      static_cast<std::uint32_t>(value.data[3]) << 24);
    out += digits;
    return;
  }
  if (value.type == kBinary) {
    AppendHex(out, "hex:", value.data);
    return;
  }
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
  AppendHex(out, prefix, value.data);
}

// Writes one `[header]` block, then recurses into the children in the order of their folded-name
// keys. Each child header uses the child's stored spelling.
void FormatNode(std::string& out, std::string header, const RegistryNode& node, bool writeHeader,
                std::string_view lineEnd) {
  if (writeHeader) {
    out += '[' + header + ']';
    out += lineEnd;
    for (const auto& value : node.values) {
      FormatValue(out, value);
      out += lineEnd;
    }
    // A blank line closes each key block, as regedit writes it.
    out += lineEnd;
  }
  for (const auto& [folded, child] : node.children) {
    FormatNode(out, header + '\\' + child->name, *child, true, lineEnd);
  }
}

}  // namespace

// Linear, case-insensitive search in stored order.
RegistryValue* RegistryNode::FindValue(std::string_view name) {
  for (auto& value : values) {
    if (EqualsIgnoreCase(value.name, name)) return &value;
  }
  return nullptr;
}

RegistryNode* RegistryNode::FindChild(std::string_view name) {
  const auto it = children.find(FoldCase(name));
  return it == children.end() ? nullptr : it->second.get();
}

// Children are keyed by the folded name. The spelling is set only when a child is created, so the
// first spelling used is the one kept.
RegistryNode& RegistryNode::Child(std::string_view name) {
  auto& slot = children[FoldCase(name)];
  if (!slot) {
    slot = std::make_unique<RegistryNode>();
    slot->name = std::string(name);
  }
  return *slot;
}

// Replacing a value keeps its position and its first spelling; only the type and data change.
void RegistryNode::SetValue(RegistryValue value) {
  if (RegistryValue* existing = FindValue(value.name)) {
    existing->type = value.type;
    existing->data = std::move(value.data);
  } else {
    values.push_back(std::move(value));
  }
}

bool RegistryNode::RemoveValue(std::string_view name) {
  const auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) {
    return EqualsIgnoreCase(v.name, name);
  });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

std::vector<std::string> RegistryNode::ChildNames() const {
  std::vector<std::string> names;
  for (const auto& [folded, child] : children) names.push_back(child->name);
  return names;
}

// Writes UTF-16LE followed by a two-byte NUL. For example, "A" becomes 41 00 00 00, and "" becomes
// 00 00.
std::vector<std::uint8_t> EncodeStringData(std::string_view text) {
  std::vector<std::uint8_t> data;
  for (char16_t unit : Utf8ToUtf16(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

std::string DecodeStringData(const std::vector<std::uint8_t>& data) {
  std::u16string units;
  // Stops at the first NUL unit. An odd final byte is ignored.
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit == 0) break;
    units += unit;
  }
  return Utf16ToUtf8(units);
}

// Each string keeps its own terminator, and one more 00 00 ends the list. For example, {"a","b"}
// becomes 61 00 00 00 62 00 00 00 00 00.
std::vector<std::uint8_t> EncodeMultiStringData(const std::vector<std::string>& strings) {
  std::vector<std::uint8_t> data;
  for (const auto& s : strings) {
    const auto one = EncodeStringData(s);
    data.insert(data.end(), one.begin(), one.end());
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

std::vector<std::string> DecodeMultiStringData(const std::vector<std::uint8_t>& data) {
  std::vector<std::string> strings;
  std::u16string current;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit != 0) {
      current += unit;
      continue;
    }
    if (current.empty()) break;  // the empty string ends the list
    strings.push_back(Utf16ToUtf8(current));
    current.clear();
  }
  // Data that lacks the closing terminator still yields its last string.
  if (!current.empty()) strings.push_back(Utf16ToUtf8(current));
  return strings;
}

// Empty parts are skipped, so leading, trailing or doubled backslashes disappear. Lengths are
// counted in UTF-16 units, plus one for each separator. For example, "Ab\\\Cd" gives {"Ab","Cd"}
// with a path length of 2 + 1 + 2 = 5.
std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t pathLength = 0;
  while (!path.empty()) {
    const size_t slash = path.find('\\');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      if (HasControlCharacter(part))
        throw RegistryError("Invalid key name '" + std::string(part) + "'");
      if (parts.size() == kMaxKeyDepth) {
        throw RegistryError("Key path deeper than " + std::to_string(kMaxKeyDepth) + " levels");
      }
      const size_t length = Utf16Length(part);
      if (length > kMaxKeyNameLength) {
        throw RegistryError("Key name longer than " + std::to_string(kMaxKeyNameLength) +
                            " characters");
      }
      pathLength += length + (parts.empty() ? 0 : 1);
      if (pathLength > kMaxKeyPathLength) {
        throw RegistryError("Key path longer than " + std::to_string(kMaxKeyPathLength) +
                            " characters");
      }
      parts.emplace_back(part);
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::vector<RegistryChange> ParseRegistryText(std::string_view raw, std::string_view origin) {
  const std::string text = ToUtf8Text(raw);
  std::vector<RegistryChange> changes;
  bool headerSeen = false;
  std::optional<RegistryChange> currentKey;
  size_t lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    // Errors report the first physical line, even when continuation lines have been joined onto
    // it.
    const size_t firstLine = ++lineNumber;
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line(Trim(std::string_view(text).substr(start, end - start)));
    pos = end + 1;
    // Long binary values continue on the next line after a trailing backslash.
    while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos &&
           pos < text.size()) {
      line.pop_back();
      ++lineNumber;
      end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      line += Trim(std::string_view(text).substr(pos, end - pos));
      pos = end + 1;
    }
    LineParser parser(origin, firstLine);
    // Blank lines and comment lines are skipped everywhere, including before the header.
    if (line.empty() || line.front() == ';') continue;
    if (!headerSeen) {
      // The first other line must be the version 5 header or "REGEDIT4".
      if (line != kRegistryHeader && line != "REGEDIT4") parser.Fail("not a registry file");
      headerSeen = true;
      continue;
    }
    if (line.front() == '[') {
      RegistryChange change = parser.Key(line);
      if (change.kind == RegistryChange::Kind::DeleteKey) {
        // After a `[-key]` line there is no current key, so value lines that follow are refused.
        currentKey.reset();
      } else {
        // A `CreateKey` is also emitted as a change of its own, so a key with no values is still
        // created.
        currentKey = change;
      }
      changes.push_back(std::move(change));
    } else if (line.front() == '"' || line.front() == '@') {
      if (!currentKey) parser.Fail("value outside a key");
      RegistryChange change = parser.Value(line);
      change.hive = currentKey->hive;
      change.path = currentKey->path;
      changes.push_back(std::move(change));
    } else {
      parser.Fail("unrecognised line");
    }
  }
  // Also catches text that is empty or holds only comments and blank lines.
  if (!headerSeen) throw RegistryError(std::string(origin) + ", line 1: not a registry file");
  return changes;
}

// For `DeleteKey`, walks only to the parent of the last part. Deletions never create missing keys
// and stop quietly when a step is absent. `SetValue` and `CreateKey` create every missing key
// along the path.
void ApplyRegistryChange(RegistryNode& root, const RegistryChange& change) {
  RegistryNode* node = &root;
  const size_t depth =
      change.kind == RegistryChange::Kind::DeleteKey ? change.path.size() - 1 : change.path.size();
  for (size_t i = 0; i < depth; ++i) {
    if (change.kind == RegistryChange::Kind::DeleteKey ||
        change.kind == RegistryChange::Kind::DeleteValue) {
      node = node->FindChild(change.path[i]);
      if (!node) return;
    } else {
      node = &node->Child(change.path[i]);
    }
  }
  switch (change.kind) {
    case RegistryChange::Kind::CreateKey:
      break;
    case RegistryChange::Kind::DeleteKey:
      node->children.erase(FoldCase(change.path.back()));
      break;
    case RegistryChange::Kind::SetValue:
      node->SetValue(change.value);
      break;
    case RegistryChange::Kind::DeleteValue:
      node->RemoveValue(change.value.name);
      break;
  }
}

std::string FormatRegistryText(Hive hive, const std::vector<std::string>& path,
                               const RegistryNode& node, std::string_view lineEnd) {
  std::string out(kRegistryHeader);
  out += lineEnd;
  out += lineEnd;
  std::string header = HiveName(hive);
  for (const auto& part : path) header += '\\' + part;
  // The root's own header is left out when formatting a whole hive whose root has no values. Only
  // the child keys are then written.
  FormatNode(out, header, node, !path.empty() || !node.values.empty(), lineEnd);
  return out;
}

}  // namespace platform::win
