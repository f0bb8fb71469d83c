/*
 * Builds the VPN server page as a note label over one edit, and leaves to derived classes where
 * the server is kept, whether the edit takes focus and which checks run. Build fills the note and
 * the edit. Only where ChecksTyped holds does each text change call UpdateNextButton, which adds
 * any refusal to the stored note and enables NEXT by accountrules::TunnelServerFits. Apply writes
 * the trimmed text back into Server().
 */
#include "Ordana/steps/vpnroutes/VpnServerPage.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

namespace {
constexpr int kNoteLeft = 30, kNoteTop = 50, kNoteHeight = 60;
constexpr int kEditLeft = 30, kEditTop = 150, kEditWidth = 330;
}  // namespace

void VpnServerPage::Build(QWidget* inner) {
  CreateNoteLabel(inner, kNoteLeft, kNoteTop, inner->width() - 2 * kNoteLeft, kNoteHeight);
  QString note = Services().languageText("VPN_NOTE");
  // Back from the set-up with a server it refused: the page says why.
  if (ChecksServer() && !Server().empty() && !vpnroutes::HostNameOrIpv4(Server()))
    note += "\n" + Services().addedText(addedtexts::kVpnServerRefused);
  // Kept without a refusal so that UpdateNextButton can add or drop one on each change without
  // refusals piling up.
  note_ = note;
  SetNoteLabelText(note);
  edVPN = new QLineEdit;
  edVPN->setObjectName("edVPN");
  edVPN->setText(QString::fromStdString(Server()));
  laVPN = PlaceInput(inner, edVPN, "laVPN", kEditTop, kEditLeft, kEditWidth);
  if (ChecksTyped())
    QObject::connect(edVPN, &QLineEdit::textChanged, edVPN, [this] { UpdateNextButton(); });
  if (FocusEdit()) edVPN->setFocus();
}

std::string VpnServerPage::Typed() const { return edVPN->text().trimmed().toStdString(); }

void VpnServerPage::UpdateNextButton() {
  // edVPN stays null until Build runs, so a call before then returns here.
  if (!ChecksTyped() || !edVPN) return;
  const std::string server = Typed();
  // Nothing typed yet is no mistake to name; NEXT waits all the same.
  const QString refusal =
      accountrules::ServerNote(Services(), "laVPN", QString::fromStdString(server));
  SetNoteLabelText(refusal.isEmpty() ? note_ : note_ + "\n" + refusal);
  if (IMainView* view = Services().view)
    view->SetNextButtonsEnabled(accountrules::TunnelServerFits(server));
}

void VpnServerPage::Apply(QObject*, bool&) { Server() = Typed(); }
