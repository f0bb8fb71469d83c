#pragma once
// The devices' factory password, the SETUP.INI setting [TELNET] FACTORY_PASSWORD. Every login,
// every new device record and every check for an unchanged password reads the setting.

#include <string>

// The setting's default, used only where SETUP.INI has no value.
inline constexpr const char* kDefaultFactoryPassword = "6381";

// The setting as the wizard state holds it; its default while there is no wizard state.
std::string ConfiguredFactoryPassword();
