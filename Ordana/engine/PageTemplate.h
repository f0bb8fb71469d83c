#pragma once
// Expansion of the wizard's HTML page templates: every "<%=KEY%>" placeholder of a
// line is replaced by the value of KEY (at most eleven per line).

#include <QString>
#include <QStringList>
#include <functional>

inline constexpr int kMaxPlaceholdersPerLine = 11;

// The key is the text between "<%=" and the next "%>", blanks included. A line
// whose placeholder has no closing "%>" is left as it is from there on. A table row ("<tr...")
// whose placeholders all give empty values is left out.
QStringList ExpandTemplateLines(const QStringList& lines,
                                const std::function<QString(const QString& key)>& value);

// Text made safe for HTML: &, <, >, " and ' become entities.
QString HtmlEscape(const QString& text);
// Characters from U+0100 on become decimal entities of at least four digits.
QString HtmlEntities(const QString& text);
