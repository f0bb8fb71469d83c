#pragma once
// The key list form of the third generation: the device access keys (DAK) of the registered
// powerline devices, each key the router did not take marked "Не обнаружено" with the attention
// picture, the button that adds a device and the one that drops the unfound ones. It lives for
// the whole run and is lent to the key list page each time the page is built.

#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TDAK;

// Draws a key the router did not take in grey with "Не обнаружено" and the attention picture
// at its right; any other item as its text.
class DakItemDelegate : public QStyledItemDelegate {
 public:
  // An item's record place in the list (no place: the note of an empty list).
  static constexpr int kRecordRole = Qt::UserRole;
  // Whether the router took the item's key.
  static constexpr int kTakenRole = Qt::UserRole + 1;

  DakItemDelegate(const QPixmap& picture, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const QPixmap& picture_;
};

class TfmHQL_PW3_DAK_LIST : public QWidget {
 public:
  TfmHQL_PW3_DAK_LIST();

  // The attention picture; a file that does not load leaves the style's warning icon.
  void LoadPicture(const QString& path);
  // Shows the records (the page's wizard state): one item a record, in order.
  void Fill(std::vector<std::unique_ptr<TDAK>>* records);
  // The note of an empty list; laMes2 and sbDel shown exactly while a key was not taken.
  void UpdateDeleteButton();
  // A click or a key in the list: no item stays selected.
  void lbDAKClick();
  // The delete button: asked first; "Да" drops every key not taken and tells the page.
  void sbDelClick();

  // Asks whether to drop the keys not taken; set by the page that borrows the form.
  std::function<bool(const QString& question)> Ask;
  // Runs after keys were dropped; set by the page.
  std::function<void()> Deleted;
  // The click of sbAdd; set by the page.
  std::function<void()> AddClick;

  QLabel* laMes;
  QLabel* laHead;
  QListWidget* lbDAK;
  QPushButton* sbAdd;
  QPushButton* sbDel;
  QLabel* laMes2;
  QLabel* laMes3;

 private:
  bool AnyNotTaken() const;

  std::vector<std::unique_ptr<TDAK>>* records_ = nullptr;
  QPixmap picture_;
};
