#pragma once
// The scenario's vocabulary of step types: one row per type code (the row's
// index), with the type name used in steps.xml, the class that runs it and
// whether it is a page or an action.

#include <array>
#include <cstdint>
#include <string_view>

enum class StepKind : uint8_t {
  Page,    // builds controls on the main window; gets navigation buttons
  Action,  // works and names an outcome; derived from TStepAlgoritm
  None,    // nothing is constructed: the scenario stops there
};

// What the factory does to the NEXT button right after a page's buttons are built.
enum class NextRule : uint8_t {
  None,
  UpdateNextButton,  // the page's own UpdateNextButton
  ProviderForm,      // TfmProviders.UpdateNextButton on the provider form
  ListSelection,     // enabled exactly when the page's selection list has a selected item
};

struct StepTypeRow {
  std::string_view typeName;
  std::string_view className;
  StepKind kind;
  NextRule next;
};

inline constexpr std::size_t kStepTypeCount = 276;
// The type of the main menu pages: a chain of steps starts from one of their lines.
inline constexpr std::string_view kMainMenuType = "menu_main";

const std::array<StepTypeRow, kStepTypeCount>& StepTypeTable();
