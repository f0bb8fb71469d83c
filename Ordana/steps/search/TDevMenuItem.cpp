/*
 * Builds one clickable row of the device list on the parent widget. Its parts are a grey band, a
 * narrow bar at its left and a label spanning both. The label's enter, leave and click signals
 * drive the bar colour and the page's note, and report the row's index back to the page. The row's
 * top follows its index, so rows stack at a fixed pitch.
 */
#include "Ordana/steps/search/TDevMenuItem.h"

#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "Ordana/shell/MenuWidgets.h"

namespace {

const QColor kBarRest(146, 148, 151);
const QColor kBarHover(51, 51, 51);
const QColor kBand(221, 221, 223);
// Rows start 18 down and repeat every 35; row 2 starts at 35 * 2 + 18 = 88, and each is 23 tall.
constexpr int kRowPitch = 35, kRowTop = 18, kRowHeight = 23;
constexpr int kBarLeft = 10, kBarWidth = 7, kBandLeft = 16, kBandWidth = 448, kCaptionLeft = 26;

}  // namespace

TDevMenuItem::TDevMenuItem(TNEW_ListDevices& page, QWidget* parent, int index,
                           const QString& caption, const QString& fullName)
    : QObject(parent), page_(page), index_(index), fullName_(fullName) {
  const int top = kRowPitch * index + kRowTop;
  background_ = new Shape(parent, kBand);
  background_->setGeometry(kBandLeft, top, kBandWidth, kRowHeight);
  background_->show();
  leftBar_ = new Shape(parent, kBarRest);
  leftBar_->setGeometry(kBarLeft, top, kBarWidth, kRowHeight);
  leftBar_->show();
  // The caption spans the whole row, bar and band included, so the pointer anywhere on the row
  // is the row's; its text stands where the row's caption belongs.
  label_ = new ClickLabel(parent);
  // Object names count from 1: row 0 is "deviceItem1".
  label_->setObjectName("deviceItem" + QString::number(index + 1));
  label_->setTextFormat(Qt::PlainText);  // a model name as the device reported it
  label_->setText(caption);
  label_->setFont(WizardFont(16, true));
  SetTextColour(label_, kTextColour);
  label_->setGeometry(kBarLeft, top, kBandLeft + kBandWidth - kBarLeft, kRowHeight);
  // The label starts at the bar (10), and an indent of 26 - 10 = 16 puts the text at 26, right of
  // the bar.
  label_->setIndent(kCaptionLeft - kBarLeft);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->show();
  // Kept above band and bar, so the label gets the pointer anywhere on the row.
  label_->raise();
  QObject::connect(label_, &ClickLabel::Entered, this, [this] { MouseMove(); });
  QObject::connect(label_, &ClickLabel::Left, this, [this] { MouseLeave(); });
  QObject::connect(label_, &ClickLabel::Clicked, this, [this] { Click(); });
}

void TDevMenuItem::MouseMove() {
  label_->setCursor(Qt::PointingHandCursor);
  leftBar_->SetColour(kBarHover);
  // A device with no full name leaves the note as it was.
  if (!fullName_.isEmpty()) page_.ShowNote(fullName_);
}

void TDevMenuItem::MouseLeave() {
  label_->unsetCursor();
  leftBar_->SetColour(kBarRest);
  page_.HideNote();
}

void TDevMenuItem::Click() { page_.ItemClick(index_); }
