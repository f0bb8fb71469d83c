#include "StepFactory.h"

#include <stdexcept>
#include <string>

#include "IMainView.h"
#include "TStep.h"

StepFactory::StepFactory(StepServices& services) : svc_(services) { svc_.factory = this; }

StepFactory::~StepFactory() = default;

void StepFactory::Register(uint16_t code, StepCreator create) {
  if (code >= kStepTypeCount) throw std::out_of_range("step type code " + std::to_string(code));
  creators_[code] = std::move(create);
}

bool StepFactory::IsRegistered(uint16_t code) const { return code < kStepTypeCount && creators_[code] != nullptr; }

void StepFactory::RunStep(int32_t stepId) {
  if (svc_.exitFlag) return;

  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(depth_);
  if (depth_ > kMaxChainDepth) {
    const std::string text = "Error: the scenario runs in a loop; the chain of steps stopped at step " +
                             std::to_string(stepId) + " after " + std::to_string(kMaxChainDepth) + " nested steps";
    svc_.writeLog(text);
    throw std::runtime_error(text);
  }

  // A throwaway load learns the type code; it also sets the titles and logs the step.
  uint16_t code = 0;
  {
    TStep probe(svc_, stepId);
    probe.TStep::Execute();
    code = probe.TypeCode;
  }
  if (code >= kStepTypeCount) code = 0;

  IMainView* view = svc_.view;
  if (view) {
    if (view->GaugeVisible()) {
      view->SetPercentText(QStringLiteral("100 %"));
      view->SetGaugeProgress(view->GaugeMax());
      svc_.sleepNoPump(100);
    }
    view->SetGaugeTimerEnabled(false);
  }
  if (code != 0 && browserUsed_) {
    browserUsed_ = false;
    if (view) view->ResetBrowser();
  }

  const StepTypeRow& row = StepTypeTable()[code];
  if (row.kind != StepKind::None) {
    if (!creators_[code]) {
      svc_.writeLog("Step type " + std::to_string(code) + " (" + std::string(row.typeName) + ", " +
                    std::string(row.className) + ") is not available; the chain ends at step " +
                    std::to_string(stepId));
    } else {
      if (code == 0) browserUsed_ = true;
      std::unique_ptr<TStep> created = creators_[code](svc_, stepId);
      TStep* step = created.get();
      step->Execute();  // an error here leaves CurrentStep as it was
      steps_.push_back(std::move(created));
      current_ = step;
      if (row.kind == StepKind::Page && view) {
        view->BuildNavButtons(*step);
        switch (row.next) {
          case NextRule::UpdateNextButton:
          case NextRule::ProviderForm:  // the provider page forwards to its form
            step->UpdateNextButton();
            break;
          case NextRule::ListSelection:
            view->SetNextButtonsEnabled(step->SelectedListIndex() != -1);
            break;
          case NextRule::None:
            break;
        }
      }
    }
  }

  if (view) {
    if (!current_ || !current_->IsDirectAction()) view->SetBusyCursor(false);
    view->HideCoverPanel();
  }
}
