#include "TStepAlgoritm.h"

#include "IMainView.h"

void TStepAlgoritm::Execute() {
  StepServices& svc = Services();
  svc.actionStarting();
  IMainView* view = svc.view;
  if (view) view->HideNavButtons();
  TStep::Execute();
  if (!view) return;
  if (view->TitleLineText(TitleLine::MSName).isEmpty() && view->TitleLineText(TitleLine::StepName).isEmpty())
    view->SetTitleLine(TitleLine::StepName, QStringLiteral("Сбор сведений"));
  view->ShowProgressPanel();
  view->SetBusyCursor(true);
  view->SetGaugeTimerEnabled(true);
}
