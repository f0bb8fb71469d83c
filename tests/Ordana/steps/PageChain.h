#pragma once
// What a test that walks a chain of pages and actions through the step factory needs: the type
// code of a step type named in the scenario it lays out, and a main view that remembers the page
// built last, as the main window's navigation buttons do (after a chain of actions the factory's
// current step is the chain's first action, not the page it ended on).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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
