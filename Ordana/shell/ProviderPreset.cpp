/*
 * Resets the preset fields of the wizard state, then fills them from the preset file if one is
 * found and opens. The first line is the name, also used for the logo. The next three are decoded
 * ids. Lines with CR endings are accepted.
 */
#include "Ordana/shell/ProviderPreset.h"

#include <QFile>
#include <QStringList>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXML.h"
#include "Ordana/shell/TfmMAIN.h"

namespace {

int32_t DecodedId(const QStringList& lines, int index) {
  // A missing line or a failed decode gives id 0.
  if (index >= lines.size()) return 0;
  try {
    return DecodeText(lines[index].trimmed()).toInt();
  } catch (const ConversionError&) {
    return 0;
  }
}

}  // namespace

bool IsPresetIdLine(const QString& line) {
  const QString text = line.trimmed();
  // Text shorter than 5 characters is never taken as an id line.
  if (text.size() < 5) return false;
  try {
    const QString decoded = DecodeText(text);
    bool number = false;
    decoded.toLongLong(&number);
    // The decoded text must parse as an integer and contain no space.
    return number && !decoded.contains(' ');
  } catch (const ConversionError&) {
    return false;
  }
}

void LoadProviderPreset(TSetup& setup, TfmMAIN& main) {
  setup.ProviderPresetLoaded = false;
  setup.PresetName.clear();
  setup.Country.clear();
  setup.Town.clear();
  setup.Provider.clear();
  setup.Tariff.clear();
  setup.UpdateFirmwareChosen = false;
  setup.UpdateFirmwareKept = false;
  // With these reset first, a missing or unreadable file leaves cleared fields and
  // ProviderPresetLoaded false.
  setup.SaveWlanFile = true;
  const QString name = main.FindProviderPresetFile();
  if (name.isEmpty()) return;
  QFile file(main.ProgramDir() + name);
  if (!file.open(QIODevice::ReadOnly)) return;
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  // A trailing CR is stripped so Windows line ends do not reach the name or the decoded ids.
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  setup.PresetName = lines.value(0).toStdString();
  setup.PresetCountryId = DecodedId(lines, 1);
  setup.PresetTownId = DecodedId(lines, 2);
  setup.PresetProviderId = DecodedId(lines, 3);
  setup.ManualMode = false;
  setup.RebuildPortGrid = true;
  setup.ReloadChannels = true;
  main.ShowProviderLogo(QString::fromStdString(setup.PresetName));
  // Set last, so it is true only after a file has actually been read.
  setup.ProviderPresetLoaded = true;
}
