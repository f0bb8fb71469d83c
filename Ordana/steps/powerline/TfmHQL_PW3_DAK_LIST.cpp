/*
 * Shows the stored device keys in a list, one item per record. Each item carries its record's
 * index and whether the router took the key. DakItemDelegate draws each key not taken with a note
 * and the attention picture. Fill must be given the page's record vector before Delete can work:
 * it keeps that pointer, rebuilds the items, then lets UpdateDeleteButton choose between the two
 * lower notes and show or hide Delete. Delete erases every record whose Present is false from that
 * same vector, refills the list from it and then runs Deleted. The delegate reads the form's
 * picture through a reference, so a picture LoadPicture sets later is the one drawn.
 */
#include "Ordana/steps/powerline/TfmHQL_PW3_DAK_LIST.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/powerline/FormText.h"
#include "Ordana/steps/shared/StepForm.h"

namespace {

// One row's height; the list below is sized for four such rows.
constexpr int kItemHeight = 19;
constexpr int kLeft = 8;
constexpr int kWidth = 456;
const char* const kNotFound = "Не обнаружено";
const char* const kEmptyList = "Нет зарегистрированных устройств";
const char* const kDeleteQuestion = "Удалить из списка все устройства, которые не были обнаружены?";

QLabel* Note(QWidget* form, const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, form);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  label->setFont(WizardFont(14));
  SetTextColour(label, kTextColour);
  return label;
}

QPushButton* Button(QWidget* form, const char* name, const QString& text, QRect place) {
  auto* button = new QPushButton(text, form);
  button->setObjectName(name);
  button->setGeometry(place);
  StyleWizardFont(button);
  return button;
}

// Only items made by Fill carry kRecordRole; the note of an empty list has none, so it never
// counts as a key not taken even though its kTakenRole is unset.
bool NotTaken(const QModelIndex& index) {
  return index.data(DakItemDelegate::kRecordRole).isValid() &&
         !index.data(DakItemDelegate::kTakenRole).toBool();
}

}  // namespace

DakItemDelegate::DakItemDelegate(const QPixmap& picture, QObject* parent)
    : QStyledItemDelegate(parent), picture_(picture) {}

void DakItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const QRect r = option.rect;
  painter->save();
  // The base colour is filled first because the item's text is drawn by hand here and the style's
  // own background is not painted.
  painter->fillRect(r, option.palette.base());
  if (NotTaken(index)) {
    painter->setPen(kTextColour);
    painter->setFont(WizardFont(16));
    painter->drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->setFont(WizardFont(14));
    // From the item's right edge, wherever the list puts the item: the picture in the last
    // 20 px, the note ending just before it.
    const QString note = QString::fromUtf8(kNotFound);
    const int noteWidth = QFontMetrics(painter->font()).horizontalAdvance(note);
    // Example: with r.right() at 337 and a note 80 px wide, the note spans 235 to 315 and the
    // picture starts at 317.
    painter->drawText(QRect(r.right() - 22 - noteWidth, r.top() + 1, noteWidth, r.height() - 1),
                      Qt::AlignLeft | Qt::AlignTop, note);
    // Centred in the row: a 19 px row and a 16 px picture give an offset of 1 px from the top.
    painter->drawPixmap(QPoint(r.right() - 20, r.top() + (r.height() - picture_.height()) / 2),
                        picture_);
  } else {
    painter->setPen(option.palette.text().color());
    painter->setFont(option.font);
    painter->drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
  }
  painter->restore();
}

QSize DakItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // Every row is kItemHeight high whatever its text, which matches the list's uniform item sizes.
  return {option.rect.width(), kItemHeight};
}

TfmHQL_PW3_DAK_LIST::TfmHQL_PW3_DAK_LIST() {
  ShapeStepForm(*this, "fmHQL_PW3_DAK_LIST", 472, 247);
  // Set before the delegate is made below, since the delegate keeps a reference to this member
  // rather than a copy.
  picture_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);

  laMes = Note(this, "laMes",
               QStringLiteral("Чтобы подключить устройства стандарта HomePlug AV к Интернету и "
                              "домашней сети через роутер, их необходимо внести в список "
                              "зарегистрированных с помощью кнопки «Добавить»."),
               {kLeft, 8, kWidth, 20});
  // FitHeight's result is taken as the bottom of the resized intro, so the heading sits 8 px below
  // however many lines the intro wraps to.
  const int headTop = powerlineforms::FitHeight(*laMes) + 8;
  laHead = new QLabel(QStringLiteral("Ключи зарегистрированных адаптеров"), this);
  laHead->setObjectName("laHead");
  laHead->setGeometry(kLeft, headTop, 340, 18);
  laHead->setFont(WizardFont(16, true));
  SetTextColour(laHead, kTextColour);
  lbDAK = new QListWidget(this);
  lbDAK->setObjectName("lbDAK");
  const int listTop = headTop + 20;
  // Room for four rows of 19 px plus 4 px, 80 px in all.
  lbDAK->setGeometry(kLeft, listTop, 340, 4 * kItemHeight + 4);
  lbDAK->setUniformItemSizes(true);
  lbDAK->setSelectionMode(QAbstractItemView::NoSelection);
  lbDAK->setFocusPolicy(Qt::NoFocus);
  lbDAK->setItemDelegate(new DakItemDelegate(picture_, lbDAK));
  powerlineforms::StyleInput(*lbDAK);
  sbAdd = Button(this, "sbAdd", QStringLiteral("Добавить"), {356, listTop, 100, 24});
  sbDel = Button(this, "sbDel", QStringLiteral("Удалить"), {356, listTop + 30, 100, 24});
  const int notesTop = lbDAK->y() + lbDAK->height() + 6;
  // laMes3 and laMes2 share one place; UpdateDeleteButton shows exactly one of them.
  laMes3 = Note(this, "laMes3",
                QStringLiteral("Когда все устройства зарегистрированы, нажмите «Далее»."),
                {kLeft, notesTop, kWidth, 20});
  laMes2 = Note(this, "laMes2",
                QStringLiteral("Перед тем как продолжить, проверьте правильность подключения к "
                               "электросети необнаруженных устройств. Если вы не планируете их "
                               "дальнейшее использование, нажмите «Удалить». Для завершения "
                               "настройки нажмите «Далее»."),
                {kLeft, notesTop, kWidth, 20});
  powerlineforms::FitHeight(*laMes3);
  powerlineforms::FitHeight(*laMes2);

  connect(lbDAK, &QListWidget::clicked, this, [this] { lbDAKClick(); });
  connect(sbDel, &QPushButton::clicked, this, [this] { sbDelClick(); });
  // AddClick is checked at click time, so if the page never sets it, Add does nothing.
  connect(sbAdd, &QPushButton::clicked, this, [this] {
    if (AddClick) AddClick();
  });
}

void TfmHQL_PW3_DAK_LIST::LoadPicture(const QString& path) {
  QPixmap loaded;
  // A failed load leaves the current picture untouched.
  if (loaded.load(path)) picture_ = loaded;
}

void TfmHQL_PW3_DAK_LIST::Fill(std::vector<std::unique_ptr<TDAK>>* records) {
  records_ = records;
  lbDAK->clear();
  if (records_) {
    for (std::size_t at = 0; at < records_->size(); ++at) {
      const TDAK& record = *(*records_)[at];
      auto* item = new QListWidgetItem(QString::fromStdString(record.Key), lbDAK);
      // The index is the record's place in the vector at this moment, so any erase must be
      // followed by a new Fill to keep items and records matched. Example: records with Present
      // true, false, true get indices 0, 1, 2, and only index 1 is drawn as not taken.
      item->setData(DakItemDelegate::kRecordRole, static_cast<int>(at));
      item->setData(DakItemDelegate::kTakenRole, record.Present);
    }
  }
  UpdateDeleteButton();
}

bool TfmHQL_PW3_DAK_LIST::AnyNotTaken() const {
  for (int row = 0; row < lbDAK->count(); ++row)
    if (NotTaken(lbDAK->model()->index(row, 0))) return true;
  return false;
}

void TfmHQL_PW3_DAK_LIST::UpdateDeleteButton() {
  // Fill clears the list before it gets here, so the note is added at most once; a null or empty
  // vector still shows it.
  if (lbDAK->count() == 0) new QListWidgetItem(QString::fromUtf8(kEmptyList), lbDAK);
  const bool notTaken = AnyNotTaken();
  laMes2->setVisible(notTaken);
  laMes3->setVisible(!notTaken);
  sbDel->setVisible(notTaken);
}

void TfmHQL_PW3_DAK_LIST::lbDAKClick() {
  UpdateDeleteButton();
  // Clearing both the selection and the current row leaves no highlight or focus mark after a
  // click.
  lbDAK->clearSelection();
  lbDAK->setCurrentRow(-1);
}

void TfmHQL_PW3_DAK_LIST::sbDelClick() {
  // Nothing is erased without a vector, without an Ask hook, or when the answer is not ok.
  if (!records_ || !Ask || !Ask(QString::fromUtf8(kDeleteQuestion))) return;
  // Records are dropped by their Present flag, not by what the items show, so the vector stays the
  // one source; Fill then renumbers what is left.
  std::erase_if(*records_, [](const std::unique_ptr<TDAK>& record) { return !record->Present; });
  Fill(records_);
  if (Deleted) Deleted();
}
