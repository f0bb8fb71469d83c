#pragma once
// Values of the "[KEY]" placeholders that step titles may carry, from the wizard state.

#include <QString>

class TSetup;

// Keys are compared case-sensitively; an unknown key gives an empty text. The
// sub-title knows only DeviceName.
QString TitlePlaceholderValue(const TSetup& setup, const QString& key, bool subTitle);
