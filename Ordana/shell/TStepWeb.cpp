/*
 * Shows a step's HTML page in the host's browser. Build clears the previous page's own controls,
 * fits the browser to the web panel and calls ShowPage with the program folder plus the step's
 * file name. ShowPage opens steps 401 and 347 directly. Any other page is read, each line is
 * expanded through the shared TemplateFill, and the result is written to tmp.htm beside the page
 * file, which the browser then opens. The fill is one process-wide function: SetTemplateFill
 * replaces it for every later page, and until then each placeholder becomes "-".
 */
#include "Ordana/shell/TStepWeb.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <stdexcept>
#include <system_error>

#include "Platform/win/AtomicFile.h"

#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/TfmWEB.h"

namespace {

// A function-local static, so the fill exists before any page needs it and is shared by all
// TStepWeb objects.
TStepWeb::TemplateFill& Fill() {
  static TStepWeb::TemplateFill fill = [](const QString&) { return QStringLiteral("-"); };
  return fill;
}

// The expanded page can hold passwords and keys: only the owner may read it. It is made afresh
// for every page, so it is replaced atomically but not flushed to disk.
bool WritePagePrivately(const QString& path, const QByteArray& data) {
  try {
    platform::win::ReplacePrivateFile(QFile::encodeName(path).toStdString(),
                                      std::string_view(data.constData(), data.size()));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void Navigate(QTextBrowser* browser, const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  // Every expanded page goes to the same tmp.htm path, so a source equal to the current one is
  // reloaded to pick up the newly written content.
  if (browser->source() == url)
    browser->reload();
  else
    browser->setSource(url);
}

}  // namespace

void TStepWeb::SetTemplateFill(TemplateFill fill) { Fill() = std::move(fill); }

IPageHost& TStepWeb::BrowserHost() const {
  IPageHost& host = Host();
  if (!host.Browser()) throw std::logic_error("HTML page without the main window's browser");
  return host;
}

void TStepWeb::Build(QWidget*) {
  IPageHost& host = BrowserHost();
  // Only a direct child with the kPageControls name is removed; when there is none, findChild
  // gives null and deleting null does nothing.
  delete host.WebPanel()->findChild<QWidget*>(kPageControls, Qt::FindDirectChildrenOnly);
  // The browser keeps its width and takes the panel's height less 2, e.g. a 245 px panel gives 243
  // px.
  host.Browser()->resize(host.Browser()->width(), host.WebPanel()->height() - 2);
  host.WebPanel()->hide();
  // The provider logo is hidden on a step whose name line contains the quoted word followed by a
  // no-break space (U+00A0).
  if (Services().view && Services()
                             .view->TitleLineText(TitleLine::StepName)
                             .contains(QStringLiteral("Сообщение") + QChar(0x00A0)))
    host.ProviderLogo()->hide();
  // Step 401 writes the exit mark in the program folder, with true, before its page shows.
  if (StepId == 401) TADS4::WriteExitMark(host.ProgramDir().toStdString(), true);
  TfmWEB::Instance().hide();
  ShowPage(host.ProgramDir() + QString::fromStdString(FileName).replace('\\', '/'));
  host.WebPanel()->show();
  host.WebPanel()->raise();
}

void TStepWeb::ShowPage(const QString& path) {
  IPageHost& host = BrowserHost();
  // These two steps are shown as stored: no template expansion and no tmp.htm copy.
  if (StepId == 401 || StepId == 347) {
    Navigate(host.Browser(), path);
    return;
  }
  QFile file(path);
  // An empty file name or an unreadable file only logs error 035; the browser keeps showing what
  // it showed before.
  if (FileName.empty() || !file.open(QIODevice::ReadOnly)) {
    Services().writeLog("Error 035. HTML-file not present " + path.toStdString());
    return;
  }
  // Lines are split on LF with any trailing CR dropped, so CRLF and LF files expand alike; they
  // are joined back with CRLF when written.
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  try {
    lines = ExpandTemplateLines(lines, Fill());
  } catch (const std::exception&) {
    // What was expanded so far is shown.
  }
  // The copy sits in the page's own folder, so links and pictures the page names relative to
  // itself still resolve.
  const QString tmp = QFileInfo(path).absolutePath() + "/tmp.htm";
  // Registered so the main window deletes it on close; registering the same path again adds
  // nothing.
  host.RegisterTemporaryFile(tmp);
  // When the private write fails nothing is navigated, and the previous page stays in view.
  if (!WritePagePrivately(tmp, lines.join("\r\n").toUtf8())) return;
  Navigate(host.Browser(), tmp);
}
