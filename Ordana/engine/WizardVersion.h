#pragma once
// The version the wizard shows in its titles and log banner.

inline constexpr const char* kWizardVersionText = "1.4.18";
