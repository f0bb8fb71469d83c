#include "Ordana/engine/StepFactory.h"

#include <QString>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/TXMLLang.h"

StepFactory::StepFactory(StepServices& services) : svc_(services) { svc_.factory = this; }

StepFactory::~StepFactory() = default;

std::optional<uint16_t> StepFactory::CodeOfClass(std::string_view className) {
  const auto& table = StepTypeTable();
  if (className.empty()) return std::nullopt;
  for (std::size_t code = 0; code < table.size(); ++code)
    if (table[code].className == className) return static_cast<uint16_t>(code);
  return std::nullopt;
}

void StepFactory::Register(const StepFamily& family) {
  std::vector<uint16_t> codes;
  const std::string prefix = "Step family \"" + std::string(family.name) + "\": ";
  for (const StepRow& row : family.rows) {
    const std::optional<uint16_t> code = CodeOfClass(row.className);
    if (!code)
      throw StepTableError(prefix + "no step type is run by the class " +
                           std::string(row.className));
    const bool inThisFamily = std::find(codes.begin(), codes.end(), *code) != codes.end();
    if (inThisFamily || !families_[*code].empty())
      throw StepTableError(prefix + "the class " + std::string(row.className) +
                           " is registered already by the family \"" +
                           std::string(inThisFamily ? family.name : families_[*code]) + "\"");
    if (!row.create)
      throw StepTableError(prefix + "the class " + std::string(row.className) + " has no creator");
    codes.push_back(*code);
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    creators_[codes[i]] = family.rows[i].create;
    families_[codes[i]] = family.name;
  }
}

void StepFactory::RegisterLinkedFamilies() {
  for (const StepFamily* family : RegisteredStepFamilies()) Register(*family);
}

void StepFactory::Substitute(std::string_view className, StepCreator create) {
  const std::optional<uint16_t> code = CodeOfClass(className);
  if (!code) throw StepTableError("No step type is run by the class " + std::string(className));
  creators_[*code] = std::move(create);
}

bool StepFactory::IsRegistered(uint16_t code) const {
  return code < kStepTypeCount && creators_[code] != nullptr;
}

void StepFactory::RunStep(int32_t stepId) {
  if (svc_.exitFlag || svc_.chainStopped) return;
  // A write that ended while the user is asked whether to stop holds the chain: no step runs
  // before the answer, and a "yes" stops the chain here.
  svc_.awaitStopAnswer();
  if (svc_.exitFlag || svc_.chainStopped) return;

  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(depth_);
  if (depth_ > kMaxChainDepth) {
    const std::string text =
        "Error: the scenario runs in a loop; the chain of steps stopped at step " +
        std::to_string(stepId) + " after " + std::to_string(kMaxChainDepth) + " nested steps";
    svc_.writeLog(text);
    throw std::runtime_error(text);
  }

  // Texts edited in the scenario file since the last step are taken from here on.
  TXMLLang::FileMayHaveChanged();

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
      svc_.waits->SleepNoPump(100);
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
      const uint64_t madeBefore = stepsMadeCurrent_;
      step->Execute();  // an error here leaves CurrentStep as it was
      steps_.push_back(std::move(created));
      // An action that ran the chain on leaves current the step the chain reached (the page on
      // the screen); only a step that ran nothing further becomes current itself.
      if (stepsMadeCurrent_ == madeBefore) {
        current_ = step;
        ++stepsMadeCurrent_;
      }
      // A main menu starts a new chain; another page may tell the chain's result.
      if (row.kind == StepKind::Page) {
        // The chain goes on from a page with a NEXT button, named in any case as the window's
        // buttons are.
        const bool goesOn = std::any_of(
            step->Trans.Items.begin(), step->Trans.Items.end(), [](const TTransList& t) {
              return t.TargetId != 0 && t.TransType == kTransButton &&
                     QString::fromStdString(t.NameTrans).toUpper() == QLatin1String("NEXT");
            });
        svc_.chain.PageShown(row.typeName == kMainMenuType, goesOn);
      }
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
