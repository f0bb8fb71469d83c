#pragma once
// The provider preset beside the program: the first file of the program folder
// whose name ends with ".PVD" names a provider that the provider page preselects.

class TSetup;
class TfmMAIN;

// Clears the preset fields of the wizard state, then reads the preset file, if
// there is one: line 1 the preset's name (also its logo), lines 2 to 4 the
// encoded country, town and provider ids.
void LoadProviderPreset(TSetup& setup, TfmMAIN& main);
