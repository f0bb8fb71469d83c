#pragma once
// The version the wizard shows in its titles and log banner.

inline constexpr const char* kWizardVersionText = "1.4.18";
// The program file's version: four numbers, most significant first.
inline constexpr const char* kWizardFileVersion = "1.4.18.0";
