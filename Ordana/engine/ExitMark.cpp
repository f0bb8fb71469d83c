/*
 * Reads and writes the IsOK key of the [Exit] section of rbacktmp.ini in the program directory.
 * Reading walks the lines, tracks whether the current section is [Exit] and returns at the first
 * IsOK in it; any failure reads as a clean exit. Writing rereads the whole file, replaces or
 * inserts the key and keeps every other line, then saves through QSaveFile with CRLF line ends.
 */
#include "ExitMark.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

QString MarkPath(const QString& programDir) {
  // A slash is added only where it is missing: "/opt/x" and "/opt/x/" both give
  // "/opt/x/rbacktmp.ini".
  return programDir + (programDir.endsWith('/') ? "" : "/") + "rbacktmp.ini";
}

}  // namespace

bool ReadExitMark(const QString& programDir) {
  QFile file(MarkPath(programDir));
  // An absent or unreadable file counts as a clean exit.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return true;
  bool inExit = false;
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (QString line : lines) {
    line = line.trimmed();
    if (line.startsWith('[')) {
      // Every section header resets the flag, so only keys below an [Exit] header count; the
      // header match ignores case.
      inExit = line.compare("[Exit]", Qt::CaseInsensitive) == 0;
      continue;
    }
    const int eq = line.indexOf('=');
    if (!inExit || eq < 0 || line.left(eq).trimmed().compare("IsOK", Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    // The first IsOK in [Exit] decides: "0" gives false, "2" gives true, and "abc" gives true.
    return ok ? value != 0 : true;
  }
  return true;
}

void WriteExitMark(const QString& programDir, bool clean) {
  // Keeps the other sections and keys of the file.
  QStringList lines;
  QFile in(MarkPath(programDir));
  if (in.open(QIODevice::ReadOnly | QIODevice::Text)) lines = QString::fromUtf8(in.readAll()).split('\n');
  in.close();
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  const QString entry = QString("IsOK=%1").arg(clean ? 1 : 0);
  int section = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].trimmed().compare("[Exit]", Qt::CaseInsensitive) == 0) section = i;
  if (section < 0) {
    lines << "[Exit]" << entry;
  } else {
    int i = section + 1;
    bool replaced = false;
    // The scan stops at the next header, so an IsOK that belongs to another section is never
    // replaced.
    for (; i < lines.size() && !lines[i].trimmed().startsWith('['); ++i) {
      const int eq = lines[i].indexOf('=');
      if (eq >= 0 && lines[i].left(eq).trimmed().compare("IsOK", Qt::CaseInsensitive) == 0) {
        lines[i] = entry;
        replaced = true;
        break;
      }
    }
    // A section without IsOK gets the key directly under its header.
    if (!replaced) lines.insert(section + 1, entry);
  }
  QSaveFile out(MarkPath(programDir));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  out.write((lines.join("\r\n") + "\r\n").toUtf8());
  // The file is replaced only at commit; if the open fails, the old file stays as it was.
  out.commit();
}
