/*
 * Ends the wizard: clears the title lines except the MS-name line, requests the end, and closes
 * the main window only on the first exit.
 */
#include "Ordana/engine/TStepAlgoritmExit.h"

#include "Ordana/engine/IMainView.h"

// It only says goodbye and closes the main window.
StepResult TStepAlgoritmExit::Work() {
  StepServices& svc = Services();
  IMainView* view = svc.view;
  if (view) {
    view->SetTitleLine(TitleLine::MasterName, QString());
    view->SetTitleLine(TitleLine::MSName, QStringLiteral("Завершение работы программы"));
    view->SetTitleLine(TitleLine::StepName, QString());
  }
  svc.requestEnd();
  if (view && view->GaugeExists()) view->SetGaugeMax(15);
  // exchange lets only the first exit close the window.
  if (!svc.exitFlag.exchange(true) && view) view->CloseMainWindow();
  return StepResult::None();
}
