#pragma once
// The provider's logo left of the page, and the provider preset file of the program folder.

#include <QString>

class IPageHost;
class QLabel;

// Shows images/providers/<fileName> of the program folder in the logo label; an empty or
// unreadable picture hides it.
void ShowProviderLogoOn(QLabel& logo, const QString& programDir, const QString& fileName);
void ShowProviderLogo(IPageHost& host, const QString& fileName);
// Hides the logo (no provider chosen, or a page that shows none).
void HideProviderLogo(IPageHost& host);
// The provider preset file: the first file of the program folder, sorted by name, whose upper-cased
// name contains ".PVD" ("provider.pvd", "b.Pvd.bak"); empty when none.
QString FindProviderPresetFile(const QString& programDir);
