/*
 * Keeps the SIP account in SIP.xml between runs through TXML's record and secret-file helpers. The
 * provider list is fetched through providers_ at each call. Load uses it to turn the stored
 * provider name into the wizard's provider and operator numbers, and Save uses it to turn the
 * stored number back into a name. filePassword_ keeps the file's password for log masking across
 * loads, saves and deletes.
 */
#include "Ordana/steps/sipadapter/TXMLSIP.h"

#include "Ordana/engine/TSetup.h"

#include <exception>
#include <optional>

namespace {

const QString kRecordName = QStringLiteral("SIP");
const QString kProviderName = QStringLiteral("NAME_SIP");
const QString kPhone = QStringLiteral("PHONE");
const QString kLogin = QStringLiteral("LOGIN");
const QString kPassword = QStringLiteral("PASSWORD");

// Returns a copy of the first entry the predicate accepts.
std::optional<SipProviderEntry> Find(const std::vector<SipProviderEntry>& providers,
                                     const std::function<bool(const SipProviderEntry&)>& match) {
  for (const auto& provider : providers)
    if (match(provider)) return provider;
  return std::nullopt;
}

}  // namespace

TXMLSIP::TXMLSIP(TSetup& setup, std::function<std::vector<SipProviderEntry>()> providers)
    : setup_(setup), providers_(std::move(providers)) {}

std::filesystem::path TXMLSIP::FileName() const { return setup_.ProgramFile("SIP.xml"); }

bool TXMLSIP::Load() {
  // A missing file empties the account but leaves the stored provider numbers as they are.
  if (!std::filesystem::exists(FileName())) {
    setup_.SipPhone.clear();
    setup_.SipLogin.clear();
    setup_.SipPassword.clear();
    return false;
  }
  const auto records =
      ReadRecords(FileName(), kRecordName, {kProviderName, kPhone, kLogin, kPassword});
  if (!records) return false;
  // Without a provider callback the list is empty, so no name matches and only the account fields
  // are taken.
  const auto providers = providers_ ? providers_() : std::vector<SipProviderEntry>();
  for (const QStringList& record : *records) {
    // Fields come in the order requested above: name, phone, login, password.
    const std::string name = record[0].toStdString();
    // A provider that left the provider list keeps the choice as it was; the account still counts.
    if (const auto provider = Find(providers, [&](const auto& p) { return p.name == name; })) {
      setup_.SipProviderIndex = provider->number;
      // Example: a tariff numbered 12 whose parent has number 5 gives index 12 and sub index 5. A
      // parent missing from the list gives sub index 0.
      if (provider->parentId == -1) {
        setup_.SipProviderSubIndex = 0;
      } else {
        const auto parent =
            Find(providers, [&](const auto& p) { return p.id == provider->parentId; });
        setup_.SipProviderSubIndex = parent ? parent->number : 0;
      }
    }
    setup_.SipPhone = record[1].toStdString();
    setup_.SipLogin = record[2].toStdString();
    setup_.SipPassword = record[3].toStdString();
    // Each record replaces the masked password, so the last record's password is kept.
    filePassword_.Set({setup_.SipPassword});
  }
  return true;
}

void TXMLSIP::Save(bool Delete) {
  if (Delete) return RemoveSecretFile(FileName(), filePassword_);
  const auto providers = providers_ ? providers_() : std::vector<SipProviderEntry>();
  // Without a chosen provider the name stays empty rather than naming some other provider.
  const auto provider =
      Find(providers, [&](const auto& p) { return p.number == setup_.SipProviderIndex; });
  WriteSecretRecord(FileName(), kRecordName,
                    {{kProviderName, provider ? QString::fromStdString(provider->name) : QString()},
                     {kPhone, QString::fromStdString(setup_.SipPhone)},
                     {kLogin, QString::fromStdString(setup_.SipLogin)},
                     {kPassword, QString::fromStdString(setup_.SipPassword)}},
                    filePassword_, setup_.SipPassword);
}

void TXMLSIP::KeepCopy(const std::function<void(const std::string&)>& log) {
  try {
    // Only std::exception failures are caught and logged; the step goes on.
    Save(false);
  } catch (const std::exception& e) {
    log("The SIP account is not kept in " + FileName().string() + ": " + e.what() +
        "; the adapter is set up all the same");
  }
}

bool TXMLSIP::LoadOncePerRun() {
  if (!NotYetRead) return false;
  // The mark is cleared before Load, so a failing or throwing read is not retried in the same run.
  NotYetRead = false;
  return Load();
}
