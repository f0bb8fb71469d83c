#pragma once
// The devices' factory password: the default of the SETUP.INI setting [TELNET] FACTORY_PASSWORD.
inline constexpr const char* kDefaultFactoryPassword = "6381";
