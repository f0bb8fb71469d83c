/*
 * Filters key presses in the Wi-Fi pages' line edits and reports key faults in red through the
 * page's note. The filter object is parented to its edit, so Qt deletes it together with the edit.
 * The two key checks never change the typed text; they only show the note for what the shared key
 * rule refuses.
 */
#include "Ordana/steps/wifi/KeyPressFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/wifi/WifiRules.h"

namespace wifipages {

namespace {

const QColor kRed(255, 0, 0);

class KeyPressGate : public QObject {
 public:
  KeyPressGate(TStepPage& page, QLineEdit& edit, std::function<const char*()> noteKey)
      : QObject(&edit), page_(page), noteKey_(std::move(noteKey)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // noteKey is asked again at every press, so an input can begin or stop being filtered while
    // the page is open.
    const char* note = noteKey_();
    // Returning false lets the event through. A press with no text, such as an arrow key, is never
    // judged.
    if (text.isEmpty() || !note) return false;
    // Only the first character of the press's text is checked.
    if (wifirules::IsAcceptedKeyPress(text.at(0).unicode())) {
      page_.HideNote();
      return false;
    }
    page_.ShowNoteColored(page_.Services().languageText(note), kRed);
    // Returning true consumes the event, so the refused character never reaches the edit.
    return true;
  }

 private:
  TStepPage& page_;
  std::function<const char*()> noteKey_;
};

}  // namespace

void InstallKeyPressFilter(TStepPage& page, QLineEdit& edit, std::function<const char*()> noteKey) {
  edit.installEventFilter(new KeyPressGate(page, edit, std::move(noteKey)));
}

bool SayRefusedCharacter(TStepPage& page, const QLineEdit& key, wifikeys::KeyKind kind,
                         const wifikeys::KeyLines& lines) {
  if (kind == wifikeys::KeyKind::None ||
      !wifikeys::HoldsRefusedCharacter(key.text().toStdString(), lines))
    return false;
  page.ShowNoteColored(wifikeys::KeyNote(page.Services(), kind, lines), kRed);
  return true;
}

bool KeyTaken(TStepPage& page, QLineEdit& key, wifikeys::KeyKind kind,
              const wifikeys::KeyLines& lines) {
  // A key that fits leaves any note already shown in place.
  if (wifikeys::KeyFits(kind, key.text().toStdString(), lines)) return true;
  page.ShowNoteColored(wifikeys::KeyNote(page.Services(), kind, lines), kRed);
  key.setFocus();
  return false;
}

}  // namespace wifipages
