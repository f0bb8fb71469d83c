/*
 * Expands template lines one at a time. Each placeholder's key is passed to the value callback,
 * and the result goes through HtmlEntities. A table row in which every placeholder came back empty
 * is dropped. HtmlEscape and HtmlEntities are the two escaping helpers used for page text.
 */
#include "Ordana/engine/PageTemplate.h"

namespace {

bool IsTableRow(const QString& line) {
  return line.trimmed().startsWith("<tr", Qt::CaseInsensitive);
}

}  // namespace

QStringList ExpandTemplateLines(const QStringList& lines,
                                const std::function<QString(const QString& key)>& value) {
  QStringList out;
  out.reserve(lines.size());
  for (QString line : lines) {
    bool anyValue = false, anyPlaceholder = false;
    // Each pass fills the first remaining placeholder, so only kMaxPlaceholdersPerLine (11) are
    // filled per line; a twelfth stays as raw text.
    for (int n = 0; n < kMaxPlaceholdersPerLine; ++n) {
      const int open = line.indexOf("<%=");
      if (open < 0) break;
      const int close = line.indexOf("%>", open + 3);
      if (close < 0) break;
      // "a<%= X%>b" gives the key " X", with the blank kept.
      const QString key = line.mid(open + 3, close - open - 3);
      const QString filled = value(key);
      anyPlaceholder = true;
      anyValue = anyValue || !filled.isEmpty();
      // The value passes only through HtmlEntities, which converts characters from U+0100 on and
      // leaves &, < and > as they are.
      line = line.left(open) + HtmlEntities(filled) + line.mid(close + 2);
    }
    // A row whose values are all empty does not apply here: it would show a bare label.
    if (anyPlaceholder && !anyValue && IsTableRow(line)) continue;
    out << line;
  }
  return out;
}

QString HtmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString HtmlEntities(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    // 'Ж' (U+0416, 1046) becomes "&#1046;", and U+0100 (256) is zero-padded to "&#0256;".
    if (c.unicode() >= 256)
      out += QString("&#%1;").arg(c.unicode(), 4, 10, QChar('0'));
    else
      out += c;
  }
  return out;
}
