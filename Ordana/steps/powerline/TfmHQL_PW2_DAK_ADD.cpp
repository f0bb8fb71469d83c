/*
 * Builds and runs the form for typing one adapter's device access key. The constructor lays out
 * the picture, the caption, a row of four edits and the note. FormShow refreshes the texts,
 * empties or refills the edits, and runs CheckKey. Every edit change goes through edDAK1Change to
 * CheckKey, which reads all four edits, sets the note and its colour, and tells the borrowing page
 * through hooks.enableNext whether NEXT may be pressed. Texts and registered keys come from the
 * hooks, with the project's texts as fallback.
 */
#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/FormText.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/shared/GroupEdits.h"
#include "Ordana/steps/shared/StepForm.h"

namespace {

namespace nd = networkdialog;
namespace pk = powerlinekeys;

constexpr int kLeft = 8;
constexpr int kEditTop = 150;
constexpr int kEditWidth = 60;
// Each group takes its edit plus a 14-pixel gap, which becomes the dash's width below.
constexpr int kEditStep = kEditWidth + 14;
constexpr const char* kPicture = "Images/Notes/BackLabelHPAV.jpg";
const QColor kRefused(255, 0, 0);

}  // namespace

TfmHQL_PW2_DAK_ADD::TfmHQL_PW2_DAK_ADD() {
  ShapeStepForm(*this, "fmHQL_PW2_DAK_ADD", 445, 247);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(kLeft, 8, 222, 118);

  laDAK = new QLabel(this);
  laDAK->setObjectName("laDAK");
  laDAK->setGeometry(kLeft, kEditTop - 22, 60, 18);
  laDAK->setFont(WizardFont(16, true));
  SetTextColour(laDAK, kTextColour);

  const std::vector<QLineEdit*> edits =
      groupedits::AddRow(*this, {.editName = "edDAK",
                                 .signName = "laDash",
                                 .sign = "-",
                                 .groups = static_cast<int>(edDAK.size()),
                                 .left = kLeft,
                                 .top = kEditTop,
                                 .editWidth = kEditWidth,
                                 .signWidth = kEditStep - kEditWidth,
                                 .height = 22,
                                 .groupLength = static_cast<int>(pk::kDakGroupLength)});
  // AddRow is asked for edDAK.size() groups, and they are copied into the array in row order.
  std::copy(edits.begin(), edits.end(), edDAK.begin());
  for (QLineEdit* edit : edDAK) {
    powerlineforms::StyleInput(*edit);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { edDAK1Change(edit); });
  }

  TntLabel5 = new QLabel(this);
  TntLabel5->setObjectName("TntLabel5");
  TntLabel5->setWordWrap(true);
  TntLabel5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  TntLabel5->setGeometry(kLeft, kEditTop + 34, 420, 46);
  TntLabel5->setFont(WizardFont(14));
  SetBackground(TntLabel5, kNoteColour);
  SetTextColour(TntLabel5, kTextColour);
}

QString TfmHQL_PW2_DAK_ADD::Text(const AddedText& text) const {
  // Without a text hook the project's own texts are used, so the form works before any page
  // borrows it.
  return hooks.text ? hooks.text(text) : ProjectText(text);
}

void TfmHQL_PW2_DAK_ADD::FormShow(const std::string& pendingDak) {
  laDAK->setText(Text(nd::kKeyCaption));
  TntLabel5->setText(Text(nd::kKeyNote));
  SetTextColour(TntLabel5, kTextColour);
  const QString picture = hooks.programDir + kPicture;
  // A missing picture leaves its place empty; the form works without it.
  if (Image1->pixmap().isNull() && QFileInfo::exists(picture)) {
    try {
      LoadPicture(Image1, picture, false);
    } catch (const std::exception&) {
    }
  }
  for (QLineEdit* edit : edDAK) {
    // Blocked so that clearing does not run CheckKey on a half-emptied row.
    const QSignalBlocker quiet(edit);
    edit->clear();
  }
  // Only a key of full length is put back, one group per edit. For "ABCD-EFGH-IJKL-MNOP" the
  // groups start at 0, 5, 10 and 15, skipping each dash. Any other length leaves the edits empty.
  if (pendingDak.size() == pk::kDakLength) {
    for (std::size_t i = 0; i < edDAK.size(); ++i)
      edDAK[i]->setText(QString::fromStdString(
          pendingDak.substr(i * (pk::kDakGroupLength + 1), pk::kDakGroupLength)));
  }
  // Refilled edits already ran CheckKey through textChanged; this call also covers edits left
  // empty, which sent no signal while blocked.
  CheckKey();
  edDAK[0]->setFocus();
}

std::string TfmHQL_PW2_DAK_ADD::JoinedKey() const {
  std::vector<std::string> groups;
  for (const QLineEdit* edit : edDAK) groups.push_back(edit->text().toStdString());
  // A key holds either case; the list has always kept it as its line sends it.
  return pk::SentDak(pk::JoinDak(groups));
}

std::optional<QChar> TfmHQL_PW2_DAK_ADD::ForeignCharacter() const {
  for (const QLineEdit* edit : edDAK)
    for (const QChar c : edit->text())
      if (!pk::IsDakLetter(c.unicode())) return c;
  return std::nullopt;
}

bool TfmHQL_PW2_DAK_ADD::IsRegistered(const std::string& key) const {
  // The key step's own rule: a key refused there is refused here.
  return hooks.registered && powerline::HoldsKey(hooks.registered(), key);
}

void TfmHQL_PW2_DAK_ADD::edDAK1Change(QLineEdit* edit) {
  // NEXT is withdrawn first; CheckKey gives it back only for a complete key not yet registered.
  if (hooks.enableNext) hooks.enableNext(false);
  // What was typed stays, whatever it holds: the note says what a key may hold.
  edit->setCursorPosition(static_cast<int>(edit->text().size()));
  CheckKey();
}

void TfmHQL_PW2_DAK_ADD::CheckKey() {
  if (hooks.enableNext) hooks.enableNext(false);
  std::vector<std::string> groups;
  qsizetype typed = 0;
  for (const QLineEdit* each : edDAK) {
    groups.push_back(each->text().toStdString());
    typed += each->text().size();
  }
  const std::optional<QChar> foreign = ForeignCharacter();
  // Complete means letters only and exactly kDakGroups × kDakGroupLength characters across all
  // edits (16 for four groups of four); how they are split among the edits is not checked.
  const bool complete =
      !foreign && typed == static_cast<qsizetype>(pk::kDakGroups * pk::kDakGroupLength);
  const bool registered = complete && IsRegistered(pk::JoinDak(groups));
  // The red note names a character no key holds, or a key registered already; any other key,
  // complete or not, gets the standard note back (a changed letter of a whole key is no longer
  // the registered one).
  const QString note = foreign ? Text(addedtexts::kDakLettersOnly).arg(*foreign)
                               : Text(registered ? nd::kKeyRegistered : nd::kKeyNote);
  TntLabel5->setText(note);
  SetTextColour(TntLabel5, foreign || registered ? kRefused : kTextColour);
  // An incomplete key leaves NEXT off, as set at the start of this method; a complete one enables
  // it unless already registered.
  if (complete && hooks.enableNext) hooks.enableNext(!registered);
}
