#pragma once
// Values of the "[KEY]" placeholders that step titles may carry, from the wizard state.

#include <QString>

#include "Platform/win/Registry.h"

class TSetup;

// Keys are compared case-sensitively; an unknown key gives an empty text. The
// sub-title knows only DeviceName.
// NMK_KEY reads the stored HomePlug AV network key from registry.
QString TitlePlaceholderValue(const TSetup& setup, const QString& key, bool subTitle,
                              platform::win::Registry& registry = platform::win::DefaultRegistry());
