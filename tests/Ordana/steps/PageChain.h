#pragma once
// What a test that walks a chain of pages and actions through the step factory needs: the type
// code of a step type named in the scenario it lays out, and a main view that remembers the page
// built last, as the main window's navigation buttons do (after a chain of actions the factory's
// current step is the chain's first action, not the page it ended on).

#include <QPushButton>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepTypeTable.h"
#include "tests/Ordana/engine/FakeStepWorld.h"

inline uint16_t StepTypeCode(std::string_view type) {
  const auto& table = StepTypeTable();
  for (std::size_t code = 0; code < table.size(); ++code)
    if (table[code].typeName == type) return static_cast<uint16_t>(code);
  throw std::invalid_argument(std::string(type));
}

struct PageView : FakeMainView {
  TStep* page = nullptr;
  void BuildNavButtons(TStep& step) override {
    FakeMainView::BuildNavButtons(step);
    page = &step;
  }
};

// Lays out a step of the chain: its type and its transitions, each a button to its target.
inline void ChainStep(FakeScenario& scenario, int32_t id, std::string_view type,
                      const std::vector<std::pair<std::string, int32_t>>& trans) {
  FakeStepRecord& r = scenario.Add(id, std::string(type), StepTypeCode(type));
  for (const auto& [name, target] : trans) r.trans.push_back(FakeScenario::Button(name, target));
}

// The page built last as Page; throws naming the page shown when it is another.
template <class Page>
Page& ShownPage(const PageView& view) {
  auto* page = dynamic_cast<Page*>(view.page);
  if (!page)
    throw std::runtime_error("not on the expected page: " +
                             (view.page ? view.page->Name : std::string("none")));
  return *page;
}

// What a navigation button does: the page's Apply, then its transition unless refused.
inline bool PressNavButton(const PageView& view, StepFactory& factory, const std::string& name) {
  TStep& page = *view.page;
  bool proceed = true;
  QPushButton sender;
  sender.setObjectName(QString::fromStdString(name));
  page.Apply(&sender, proceed);
  if (proceed) factory.RunStep(page.FindTransition(name));
  return proceed;
}
