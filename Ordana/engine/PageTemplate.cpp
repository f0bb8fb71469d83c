#include "Ordana/engine/PageTemplate.h"

QStringList ExpandTemplateLines(const QStringList& lines,
                                const std::function<QString(const QString& key)>& value) {
  QStringList out;
  out.reserve(lines.size());
  for (QString line : lines) {
    for (int n = 0; n < kMaxPlaceholdersPerLine; ++n) {
      const int open = line.indexOf("<%=");
      if (open < 0) break;
      const int close = line.indexOf("%>", open + 3);
      if (close < 0) break;
      const QString key = line.mid(open + 3, close - open - 3);
      line = line.left(open) + HtmlEntities(value(key)) + line.mid(close + 2);
    }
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
    if (c.unicode() >= 256)
      out += QString("&#%1;").arg(c.unicode(), 4, 10, QChar('0'));
    else
      out += c;
  }
  return out;
}
