/*
 * Fills the provider choice in the wizard state from the preset file in the program folder, or
 * leaves it to the provider pages. Work reads the file through ReadLines.
 */
#include "Ordana/steps/presetup/TSAIsNeedProvider.h"

#include <QFile>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/IPageHost.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/ProviderPreset.h"

std::optional<QStringList> TSAIsNeedProvider::ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // Splits on '\n' and chops a trailing '\r', so CRLF and LF files read alike. A final line end
  // leaves one empty last element.
  QStringList lines = QString::fromUtf8(bytes).split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

StepResult TSAIsNeedProvider::Work() {
  const auto log = [this](const QString& text) { Services().writeLog(text.toStdString()); };
  IPageHost* host = Services().pages;
  if (!host) {
    log("No program folder to look for a provider preset in: the provider pages choose");
    return StepResult::Outcome("Next");
  }
  const QString name = FindProviderPresetFile(host->ProgramDir());
  // No preset file is the usual case: it goes to the provider pages without a log line.
  if (name.isEmpty()) return StepResult::Outcome("Next");
  const std::optional<QStringList> lines = ReadLines(host->ProgramDir() + name);
  if (!lines) {
    log("The provider preset " + name + " cannot be read: the provider pages choose");
    return StepResult::Outcome("Next");
  }
  if (IsPresetIdLine(lines->value(1))) {
    log("The provider preset " + name +
        " holds provider ids, not names: the provider pages choose, preselected");
    return StepResult::Outcome("Next");
  }
  TSetup& state = *Services().setup;
  // QStringList::value gives an empty string past the end, so a short file yields empty fields
  // rather than a failure.
  state.PresetName = lines->value(0).toStdString();
  state.Country = lines->value(1);
  state.Town = lines->value(2);
  state.Provider = lines->value(3);
  state.Tariff = lines->value(4);
  state.ManualMode = false;
  state.RebuildPortGrid = true;
  state.ReloadChannels = true;
  ShowProviderLogo(*host, lines->value(0));
  return StepResult::Outcome("Skip");
}
