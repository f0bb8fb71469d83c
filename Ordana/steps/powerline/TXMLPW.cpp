/*
 * Moves the HomePlug AV network password between the wizard state's Nmk and PW.xml in the program
 * folder, and remembers the file's key in fileKey_.
 */
#include "Ordana/steps/powerline/TXMLPW.h"

#include "Ordana/engine/TSetup.h"

namespace {

const QString kRecordName = QStringLiteral("PW");
const QString kKey = QStringLiteral("NMK");

}  // namespace

TXMLPW::TXMLPW(TSetup& setup) : setup_(setup) {}

std::filesystem::path TXMLPW::FileName() const { return setup_.ProgramFile("PW.xml"); }

bool TXMLPW::Load() {
  if (!std::filesystem::exists(FileName())) return false;
  const auto records = ReadRecords(FileName(), kRecordName, {kKey});
  if (!records) return false;
  for (const QStringList& record : *records) {
    setup_.Nmk = record[0].toStdString();
    // Each record read is also set in fileKey_, so the log can still cut it later.
    fileKey_.Set({setup_.Nmk});
  }
  return true;
}

void TXMLPW::Save(bool Delete) {
  if (Delete) return RemoveSecretFile(FileName(), fileKey_);
  WriteSecretRecord(FileName(), kRecordName, {{kKey, QString::fromStdString(setup_.Nmk)}}, fileKey_,
                    setup_.Nmk);
}
