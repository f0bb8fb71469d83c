#pragma once
// What the step classes and the step factory need of the main window. TfmMAIN
// implements it; tests use a recording fake, so the engine runs without a display.

#include <QString>

class TStep;
class QObject;

enum class TitleLine {
  Title,       // laTitle
  MasterName,  // laMasterName, the top title line
  MSName,      // laMSNAme, the second title line
  StepName,    // laStepName, the step title line
};

class IMainView {
 public:
  virtual ~IMainView() = default;

  virtual void SetTitleLine(TitleLine line, const QString& text) = 0;  // sets and repaints
  virtual QString TitleLineText(TitleLine line) const = 0;

  // Navigation buttons of the page built last.
  virtual void BuildNavButtons(TStep& step) = 0;
  virtual void HideNavButtons() = 0;
  virtual void SetNextButtonsEnabled(bool enabled) = 0;  // every button whose name reads NEXT

  // The shared progress panel of the step actions: built by the first action,
  // reset and brought to the front by every later one.
  virtual void ShowProgressPanel() = 0;
  virtual bool GaugeExists() const = 0;
  virtual bool GaugeVisible() const = 0;
  virtual int GaugeMax() const = 0;
  virtual void SetGaugeMax(int max) = 0;
  virtual void SetGaugeProgress(int progress) = 0;
  virtual void SetPercentText(const QString& text) = 0;  // sets and repaints
  virtual void SetGaugeTimerEnabled(bool enabled) = 0;

  virtual void SetBusyCursor(bool busy) = 0;  // main window and the progress panel
  virtual void HideCoverPanel() = 0;          // nothing when there is none yet
  virtual void ResetBrowser() = 0;            // back to html/blank.htm
  virtual void CloseMainWindow() = 0;         // ends in the shutdown

  // Service mode: list the step's transitions in the transitions window.
  virtual void ShowTransitions(TStep& step) = 0;
};
