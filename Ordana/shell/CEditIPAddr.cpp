#include "Ordana/shell/CEditIPAddr.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "Ordana/engine/UIPAddrUtils.h"
#include "Platform/net/Ipv4Address.h"
#include "Ordana/shell/WizardLook.h"

CEditIPAddr::CEditIPAddr(QWidget* parent) : QWidget(parent) {
  resize(100, 21);
  setFocusPolicy(Qt::StrongFocus);
  Frame = new QFrame(this);
  Frame->setFrameShape(QFrame::Box);
  Frame->setLineWidth(1);
  SetBackground(Frame, Qt::white);
  Frame->setCursor(Qt::IBeamCursor);
  Frame->installEventFilter(this);
  for (int i = 0; i < 4; ++i) {
    auto* field = new QLineEdit(Frame);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(3);
    // Whatever the key filter lets through (a full stop that moves nowhere, pasted or dropped
    // text, an input method), a field only ever holds digits.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), field));
    field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    field->setProperty("tag", i);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    SetBackground(field, Qt::white);
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, i] { FieldChanged(i); });
    Fields[static_cast<std::size_t>(i)] = field;
  }
  for (int i = 0; i < 3; ++i) {
    auto* dot = new QLabel(".", Frame);
    dot->setProperty("tag", i);
    dot->installEventFilter(this);
    Dots[static_cast<std::size_t>(i)] = dot;
  }
  LayOutFields();
}

int CEditIPAddr::FieldWidth(const QFont& font) {
  // The widest number and the line edit's own margins (2 pixels each side) and caret.
  return std::max(kFieldWidth, QFontMetrics(font).horizontalAdvance("255") + 5);
}

void CEditIPAddr::LayOutFields() {
  if (!Fields[3] || !Dots[2]) return;  // a font that comes while the control is being made
  const int width = FieldWidth(font());
  for (int i = 0; i < 4; ++i)
    Field(i)->setGeometry((width + kDotWidth) * i + 1, 1, width, kFieldHeight);
  for (int i = 0; i < 3; ++i)
    Dot(i)->setGeometry((width + kDotWidth) * i + 1 + width, 1, kDotWidth, kFieldHeight);
  // The box holds the four numbers; a wider control leaves room beside it.
  const int span = 4 * width + 3 * kDotWidth + 2;
  Frame->setGeometry(0, 0, span, height());
  setMinimumWidth(span);
}

void CEditIPAddr::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOutFields();
}

int CEditIPAddr::FieldIndex(QObject* o) const {
  for (int i = 0; i < 4; ++i)
    if (Fields[static_cast<std::size_t>(i)] == o) return i;
  return -1;
}

void CEditIPAddr::FocusField(int i, int cursor, bool selectAll) {
  QLineEdit* f = Field(i);
  f->setFocus(Qt::OtherFocusReason);
  if (selectAll)
    f->selectAll();
  else
    f->setCursorPosition(cursor < 0 ? f->text().size() : cursor);
}

void CEditIPAddr::GetText(QString& text) const {
  bool allEmpty = true;
  for (const QLineEdit* f : Fields) allEmpty = allEmpty && f->text().isEmpty();
  if (allEmpty) return;
  QStringList parts;
  for (const QLineEdit* f : Fields) {
    QString part = f->text();
    if (!KeepText) {
      bool ok = false;
      const int v = part.toInt(&ok);
      if (ok) part = QString::number(v);
    }
    parts << part;
  }
  text = parts.join('.');
}

namespace {

// The four numbers of a text as GetText reads it: each empty or up to three digits without a
// leading zero, not all empty. None for any other text.
std::optional<QStringList> TypedNumbers(const QString& text) {
  static const QRegularExpression kNumbers(
      QStringLiteral("^(0|[1-9][0-9]{0,2})?\\.(0|[1-9][0-9]{0,2})?\\.(0|[1-9][0-9]{0,2})?\\."
                     "(0|[1-9][0-9]{0,2})?$"));
  const QRegularExpressionMatch match = kNumbers.match(text);
  if (!match.hasMatch() || text == QStringLiteral("...")) return std::nullopt;
  return QStringList{match.captured(1), match.captured(2), match.captured(3), match.captured(4)};
}

}  // namespace

CEditIPAddr::Refusal CEditIPAddr::TypedRefusal(bool whole) const {
  bool anyTyped = false;
  for (const QLineEdit* f : Fields) anyTyped = anyTyped || !f->text().isEmpty();
  for (int i = 0; i < 4; ++i) {
    const QString typed = Field(i)->text();
    if (typed.isEmpty()) {
      if (whole && anyTyped) return {Refusal::Kind::kEmpty, i, typed, Low(i), High(i)};
      continue;
    }
    const int value = typed.toInt();
    const bool typedHere = typed_[static_cast<std::size_t>(i)];
    if (value > 255 || (typedHere && (value < Low(i) || value > High(i))))
      return {Refusal::Kind::kRange, i, typed, Low(i), High(i)};
  }
  return {};
}

void CEditIPAddr::SetText(const QString& text) {
  typed_.fill(false);
  if (text.isEmpty()) {
    for (QLineEdit* f : Fields) f->clear();
    return;
  }
  // Numbers read back as they were typed (a page left by BACK with one empty or out of range)
  // show as typed again.
  if (const std::optional<QStringList> numbers = TypedNumbers(text)) {
    for (int i = 0; i < 4; ++i) Field(i)->setText(numbers->at(i));
    // Numbers that make no address were typed so; an address is judged as a stored one.
    typed_.fill(!platform::net::Ipv4Address::Parse(text.toStdString()));
    Field(0)->selectAll();
    return;
  }
  const std::string address = text.toStdString();
  try {
    ValidateIp(address);
  } catch (const IpAddressAssertion&) {
    emit OnError(this, "IpAddressAssertion");
  } catch (const IpAddressError&) {
    emit OnError(this, "IpAddressError");
  }
  std::array<int, 4> octets{};
  for (int i = 0; i < 4; ++i)
    octets[static_cast<std::size_t>(i)] = GetOctet(address, i + 1);  // throws for a bad text
  for (int i = 0; i < 4; ++i)
    Field(i)->setText(QString::number(octets[static_cast<std::size_t>(i)]));
  Field(0)->selectAll();
}

bool CEditIPAddr::FieldKeyDown(int i, QKeyEvent* key) {
  emit OnKey(this);
  int k = key->key();
  if (k == Qt::Key_Shift || k == Qt::Key_Control) return false;
  QLineEdit* f = Field(i);
  const bool keypad = key->modifiers() & Qt::KeypadModifier;
  if (keypad && (k == Qt::Key_Comma || k == Qt::Key_Period)) k = Qt::Key_Period;
  const int pos = f->cursorPosition();
  if (k == Qt::Key_Right && pos == f->text().size() && i < 3) {
    FocusField(i + 1, 0);
    return true;
  }
  if (k == Qt::Key_Left && pos == 0 && i > 0) {
    FocusField(i - 1, -1);
    return true;
  }
  if (k == Qt::Key_Backspace && pos == 0 && !f->hasSelectedText() && i > 0) {
    QLineEdit* prev = Field(i - 1);
    prev->setText(prev->text().left(prev->text().size() - 1));
    typed_[static_cast<std::size_t>(i - 1)] = true;
    FocusField(i - 1, -1);
    return true;
  }
  const bool separator = k == Qt::Key_Period || k == Qt::Key_Space;
  // A full stop right after three digits moved on is the one the user meant to type there.
  const bool enteredByItself = advancedTo_ == i;
  advancedTo_ = -1;
  if (separator && enteredByItself) return true;
  if (separator && !f->text().isEmpty() && i < 3) {
    FocusField(i + 1, 0, true);
    return true;
  }
  const Qt::KeyboardModifiers held =
      key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  const bool digit = k >= Qt::Key_0 && k <= Qt::Key_9;
  // Other keys only move the caret: the field is read-only until the key is released.
  if (held || (QApplication::mouseButtons() & Qt::LeftButton) ||
      (!digit && k != Qt::Key_Backspace && k != Qt::Key_Period))
    f->setReadOnly(true);
  return false;
}

void CEditIPAddr::FieldChanged(int i) {
  QLineEdit* f = Field(i);
  typed_[static_cast<std::size_t>(i)] = true;
  const QString t = f->text();
  if (t.isEmpty()) return;
  // A number outside the field's range stays as typed: the note says what the field takes, and
  // the page refuses the address until it is mended.
  const int value = t.toInt();
  if (value < Low(i) || value > High(i))
    emit OnInvalid(this, QStringLiteral("%1 - неверное значение. Укажите число в диапазоне от %2 "
                                        "до %3.")
                             .arg(t)
                             .arg(Low(i))
                             .arg(High(i)));
  // Moving on selects the next number, so that typing replaces it as in a plain text box.
  if (i < 3 && f->text().size() == 3 && f->cursorPosition() == 3 && !f->hasSelectedText()) {
    FocusField(i + 1, 0, true);
    advancedTo_ = i + 1;
  }
}

bool CEditIPAddr::eventFilter(QObject* watched, QEvent* event) {
  const int i = FieldIndex(watched);
  if (i >= 0 && event->type() == QEvent::KeyPress)
    return FieldKeyDown(i, static_cast<QKeyEvent*>(event));
  if (i >= 0 && event->type() == QEvent::FocusOut) {
    // When the focus leaves the control, coming back to it starts with the whole first number
    // selected.
    QWidget* now = QApplication::focusWidget();
    // Later, since a field that loses the focus clears its own selection afterwards.
    if (!now || !isAncestorOf(now))
      QTimer::singleShot(0, Field(0), [first = Field(0)] { first->selectAll(); });
    return false;
  }
  if (i >= 0 && event->type() == QEvent::KeyRelease) {
    for (QLineEdit* f : Fields) f->setReadOnly(false);
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == Frame) {
      FocusField(3, -1);
      return true;
    }
    for (QLabel* dot : Dots)
      if (watched == dot) {
        FocusField(dot->property("tag").toInt(), -1);
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

void CEditIPAddr::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FocusField(0, 0, true);
}
