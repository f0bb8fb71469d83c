#pragma once
// The IPv4 address edit: four small number fields separated by dots. Only
// digits can be typed, the focus moves on by itself, each field is kept in its
// range while the user types, and the whole address reads and writes as dotted text.

#include <QFrame>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;

class CEditIPAddr : public QWidget {
  Q_OBJECT
 public:
  explicit CEditIPAddr(QWidget* parent = nullptr);

  // Every field accepts 0 to 255; otherwise the first accepts only 1 to 223 (unicast classes A to
  // C).
  bool FullRange = false;
  // Keeps the fields' texts as typed (leading zeros) when reading the address.
  bool KeepText = false;

  // The address as four numbers joined by "."; text is unchanged when all fields are empty.
  void GetText(QString& text);
  // Shows an address; an empty text clears the control. An invalid address
  // signals OnError and then throws the validation error.
  void SetText(const QString& text);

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
};
