#pragma once
// The whole wizard on one program folder: the wizard state, the language texts, the scenario,
// the step factory, the main window with its hooks, the global stores and the program's other
// windows, built in the main window's order. The program's entry point runs it in its event loop;
// end-to-end tests build the same objects in-process and drive the main window.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class StepFactory;
class TfmMAIN;
struct StepServices;

class WizardProgram {
 public:
  struct Options {
    // Shows a message; the default is a modal message box.
    std::function<void(const QString& caption, const QString& text)> message;
    // The wizard's own question box; the default is the modal dialog.
    std::function<bool(const QString& caption, const QString& text, const QString& ok,
                       const QString& cancel, int width, int height)>
        ask;
  };

  WizardProgram();
  ~WizardProgram();
  WizardProgram(const WizardProgram&) = delete;
  WizardProgram& operator=(const WizardProgram&) = delete;

  // Builds everything on programDir (ending with "/"); false with the reason when the start
  // cannot go on (the reason is also shown as a message). The main window is shown after this.
  bool Build(const QString& programDir, const QStringList& arguments, Options options,
             QString& reason);

  TfmMAIN& Main();
  StepServices& Services();
  StepFactory& Factory();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
