/*
 * Places the provider's picture in the host's logo label, scaled to a fixed width, and finds the
 * preset file by name in the program folder.
 */
#include "Ordana/shell/ProviderLogo.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <cmath>

#include "Ordana/shell/IPageHost.h"

void ShowProviderLogoOn(QLabel& logo, const QString& programDir, const QString& fileName) {
  // Hidden first, so an empty name or any load failure leaves no logo.
  logo.hide();
  if (fileName.isEmpty()) return;
  QPixmap picture;
  const QString path = programDir + "images/providers/" + fileName;
  if (!QFileInfo::exists(path) || !picture.load(path) || picture.width() == 0) return;
  logo.setScaledContents(true);
  logo.setPixmap(picture);
  // The width is fixed at 118 and the height keeps the aspect ratio: a 236 x 100 picture gets
  // height 50.
  logo.setGeometry(11, 159, 118,
                   static_cast<int>(std::nearbyint(picture.height() * 118.0 / picture.width())));
  logo.show();
}

void ShowProviderLogo(IPageHost& host, const QString& fileName) {
  if (QLabel* logo = host.ProviderLogo()) ShowProviderLogoOn(*logo, host.ProgramDir(), fileName);
}

void HideProviderLogo(IPageHost& host) { ShowProviderLogo(host, QString()); }

QString FindProviderPresetFile(const QString& programDir) {
  // Sorted, so the choice does not depend on the order of the folder listing.
  const QStringList names = QDir(programDir).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names)
    if (name.toUpper().contains(".PVD")) return name;
  return QString();
}
