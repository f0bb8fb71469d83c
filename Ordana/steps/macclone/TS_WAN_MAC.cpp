/*
 * Runs the MAC page over the one form kept in the MAC-clone stores. Build borrows the form, points
 * its NEXT callback and note texts at this page's services, empties it and sets source 1.
 * UpdateNextButton tests the joined text against the colon pattern and the form's own rule. Apply
 * copies the joined text, colons included, into CloneMac.
 */
#include "Ordana/steps/macclone/TS_WAN_MAC.h"

#include <QLineEdit>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/macclone/MacCloneStores.h"
#include "Ordana/steps/macclone/TfmMAC.h"
#include "Platform/regexpr/TRegExpr.h"

namespace {

constexpr const char* kMacText =
    "^[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]"
    ":[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]$";

}  // namespace

TfmMAC& TS_WAN_MAC::Form() const { return *FamilyStoresOf<MacCloneStores>().macForm; }

void TS_WAN_MAC::Build(QWidget*) {
  TfmMAC& form = Form();
  BorrowForm(form);
  IMainView* view = Services().view;
  // The main view outlives the page; a later page that borrows the form sets its own.
  form.EnableNext = [view](bool complete) {
    if (view) view->SetNextButtonsEnabled(complete);
  };
  // The lambda captures this, so the form's notes go through this page's services until another
  // page sets Text.
  form.Text = [this](const AddedText& text) { return Services().addedText(text); };
  form.FormShow();
  Services().setup->MacSource = 1;
}

QString TS_WAN_MAC::JoinedMac() const { return Form().JoinedMac(); }

bool TS_WAN_MAC::IsMacText(const QString& text) {
  platform::regexpr::TRegExpr expression(kMacText);
  return expression.Exec(text.toStdString());
}

void TS_WAN_MAC::UpdateNextButton() {
  // Both tests count: the pattern fails on any empty or one-character edit, and Acceptable fails
  // on group and all-zero addresses.
  if (Services().view)
    Services().view->SetNextButtonsEnabled(IsMacText(JoinedMac()) && Form().Acceptable());
}

// Ignores sender and proceed, so the copy happens whichever way the page is left.
void TS_WAN_MAC::Apply(QObject*, bool&) { Services().setup->CloneMac = JoinedMac().toStdString(); }
