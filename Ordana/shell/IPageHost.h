#pragma once
// What pages need of the window they are built on: the page panels, the shared note panels,
// the places of the HTML and text pages, a parent for hosted forms, and transitions that run
// once the current event has returned. The main window is the host; tests use a plain one.

#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QTableWidget;
class QTextBrowser;
class QTextEdit;
class QWidget;

// The note panels that pages create on the host and later pages reuse.
struct NotePanels {
  QPointer<QWidget> NotePanel, NoteInnerPanel;
  QPointer<QLabel> NoteLabel, NoteLabel2;
  QPointer<QWidget> WideNotePanel, WideNoteInnerPanel;
  QPointer<QLabel> WideNoteLabel;
};

class IPageHost {
 public:
  virtual ~IPageHost() = default;

  // The window that pages and hosted forms are built on.
  virtual QWidget& HostWindow() = 0;
  // The program folder, ending with "/".
  virtual const QString& ProgramDir() const = 0;
  // Outer panel at 140,162 (475 x 261) and inner panel for a page, with the cover panel over
  // them until the step is built.
  virtual void CreatePagePanels(QWidget*& outer, QWidget*& inner) = 0;
  virtual NotePanels& Notes() = 0;

  // The places of the HTML and text pages.
  virtual QTextBrowser* Browser() const = 0;
  virtual QWidget* WebPanel() const = 0;
  virtual QWidget* TextPanel() const = 0;
  virtual QTextEdit* TextView() const = 0;
  virtual QLabel* ProviderLogo() const = 0;
  // The node grid of the last search, kept hidden on the progress panel; a page may borrow it.
  // nullptr where the host has none.
  virtual QTableWidget* NodeGridWidget() const { return nullptr; }
  // Remembers a file that holds wizard data and is removed at exit (tmp.htm).
  virtual void RegisterTemporaryFile(const QString& path) = 0;

  // Runs work after the current event has returned, so a page's own control may start a
  // transition without being freed under its handler. An error in work is shown, not thrown.
  virtual void RunLater(std::function<void()> work) = 0;
};
