#pragma once
// The provider preset beside the program: the first file of the program folder
// whose name contains ".PVD" (FindProviderPresetFile) names a provider that the provider page
// preselects.

#include <QString>

class TSetup;
class TfmMAIN;

// Clears the preset fields of the wizard state, then reads the preset file, if
// there is one: line 1 the preset's name (also its logo), lines 2 to 4 the
// encoded country, town and provider ids.
void LoadProviderPreset(TSetup& setup, TfmMAIN& main);

// A line of the id layout: a decimal number in the text codec ("A0037" is 7), as lines 2 to 4 of
// a preset read at start hold them. A preset of names holds plain text there.
bool IsPresetIdLine(const QString& line);
