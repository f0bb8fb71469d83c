#pragma once
// The IPv4 address edit: four small number fields separated by dots. Only
// digits can be typed, the focus moves on by itself, and the whole address reads and writes as
// dotted text. A number is never changed behind the user's back: one outside its range stays as
// typed and says so (OnInvalid), and the page that reads the edit refuses numbers that make no
// address by TypedRefusal.

#include <QFrame>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;

class CEditIPAddr : public QWidget {
  Q_OBJECT
 public:
  explicit CEditIPAddr(QWidget* parent = nullptr);

  // Every field takes 0 to 255; otherwise the first takes only 1 to 223 (unicast classes A to C).
  bool FullRange = false;
  // Keeps the fields' texts as typed (leading zeros) when reading the address.
  bool KeepText = false;

  // The four numbers joined by "." as they stand, an empty one left empty (so "10..0.1" or
  // "10.300.0.1" read as typed, no address); text is unchanged when all fields are empty.
  void GetText(QString& text) const;
  // Shows an address, or four numbers as GetText reads them (one empty or out of range among
  // them); an empty text clears the control. Any other text signals OnError and then throws the
  // validation error.
  void SetText(const QString& text);

  // Why the numbers typed make no address, the first field at fault: a number above 255, one typed
  // outside its field's range (Low, High), or (whole) one left empty while others are typed. None
  // for an address and for four empty fields (whether a page may go on without the value is the
  // page's own rule).
  struct Refusal {
    enum class Kind { kNone, kRange, kEmpty };
    Kind kind = Kind::kNone;
    int field = -1;  // 0 to 3
    QString typed;   // the number as typed (kRange)
    int low = 0, high = 255;
  };
  Refusal TypedRefusal(bool whole = true) const;
  // The range a field takes.
  int Low(int field) const { return FullRange || field > 0 ? 0 : 1; }
  int High(int field) const { return FullRange || field > 0 ? 255 : 223; }
  // Puts the focus on the field, its number selected.
  void FocusOn(int field) { FocusField(field, 0, true); }

  // The width of a field that shows "255" whole, selected or not, in the font.
  static int FieldWidth(const QFont& font);

  QLineEdit* Field(int i) const { return Fields[static_cast<std::size_t>(i)]; }
  QLabel* Dot(int i) const { return Dots[static_cast<std::size_t>(i)]; }

 signals:
  void OnInvalid(CEditIPAddr* control, const QString& message);
  void OnError(CEditIPAddr* control, const QString& exceptionClass);
  void OnKey(CEditIPAddr* control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // A new font sizes the fields anew.
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kFieldWidth = 21, kFieldHeight = 19, kDotWidth = 3;
  void LayOutFields();
  int FieldIndex(QObject* o) const;
  bool FieldKeyDown(int i, class QKeyEvent* key);
  void FieldChanged(int i);
  void FocusField(int i, int cursor, bool selectAll = false);

  QFrame* Frame;
  std::array<QLineEdit*, 4> Fields{};
  std::array<QLabel*, 3> Dots{};
  int advancedTo_ = -1;  // the field the focus moved to after three digits, until the next key
  // The fields whose number the user typed (or that came back as typed, no address): the range of
  // unicast classes is a rule on typing; an address a page shows from its store is not judged
  // by it (the stores write "0.0.0.0" for a server left out).
  std::array<bool, 4> typed_{};
};
