/*
 * Builds and wires the manual editor's widgets: event filters parented to the object they watch,
 * so Qt deletes them with it, address edits, and combo boxes that start with no entry chosen.
 */
#include "Ordana/steps/shared/ManualPages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <exception>

#include "Ordana/shell/CEditIPAddr.h"

namespace manualpages {

namespace {

// Calls work after every key press on the watched object.
class KeyWatch : public QObject {
 public:
  KeyWatch(QObject* parent, std::function<void()> work) : QObject(parent), work_(std::move(work)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Runs on release and never consumes the event.
    if (event->type() == QEvent::KeyRelease) work_();
    return false;
  }

 private:
  std::function<void()> work_;
};

class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, std::function<bool(char16_t)> accept, std::function<void(bool)> typed)
      : QObject(parent), accept_(std::move(accept)), typed_(std::move(typed)) {}
  // Only printable key presses are judged: empty text, copy, paste, cut and undo shortcuts,
  // control characters below 32 and DEL pass untouched; otherwise accept_ decides on the first
  // character, typed_ is told the outcome, and returning true swallows a refused key.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo))
      return false;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c == 127) return false;
    const bool ok = accept_(c);
    typed_(ok);
    return !ok;
  }

 private:
  std::function<bool(char16_t)> accept_;
  std::function<void(bool)> typed_;
};

}  // namespace

void InstallKeyFilter(QObject* edit, std::function<bool(char16_t)> accept,
                      std::function<void(bool)> typed) {
  edit->installEventFilter(new KeyFilter(edit, std::move(accept), std::move(typed)));
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

CEditIPAddr* NewAddressEdit(QWidget* parent, const QString& name, bool netmask) {
  auto* edit = new CEditIPAddr(parent);
  edit->setObjectName(name);
  edit->FullRange = netmask;
  return edit;
}

void ShowAddress(CEditIPAddr& edit, const std::string& address) {
  // If SetText throws a std::exception for this text, the edit is cleared instead of the exception
  // leaving the page.
  try {
    edit.SetText(QString::fromStdString(address));
  } catch (const std::exception&) {
    edit.SetText(QString());
  }
}

std::string AddressText(const CEditIPAddr& edit) {
  QString text;
  edit.GetText(text);
  return text.toStdString();
}

QComboBox* NewList(QWidget* parent, const QString& name, const QStringList& entries) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(entries);
  // No entry is chosen at first, so ChosenOr returns the earlier value until the user picks one.
  list->setCurrentIndex(-1);
  return list;
}

void SelectEntry(QComboBox& list, const QString& text) {
  // findText gives -1 for an absent text, which clears the choice.
  list.setCurrentIndex(list.findText(text, Qt::MatchExactly));
}

std::string ChosenOr(const QComboBox& list, const std::string& earlier) {
  return list.currentIndex() < 0 ? earlier : list.currentText().toStdString();
}

void OnClickOrKey(QObject* button, QObject* context, std::function<void()> work) {
  // Clicks are wired only for buttons; the key watch is installed on any object, so work also runs
  // after each key release on it.
  if (auto* b = qobject_cast<QAbstractButton*>(button))
    QObject::connect(b, &QAbstractButton::clicked, context, work);
  button->installEventFilter(new KeyWatch(button, std::move(work)));
}

}  // namespace manualpages
