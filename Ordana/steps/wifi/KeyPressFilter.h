#pragma once
// The key filter of the Wi-Fi pages' name inputs: printable characters without the blank, and the
// editing keys, pass and hide the page's note; any other character is dropped and the note says
// why, in red. Presses without a character (arrows, Home) always pass. The key inputs drop
// nothing: they say what the shared key rule refuses.

#include <functional>

#include "Ordana/steps/shared/WifiKeys.h"

class QLineEdit;
class TStepPage;

namespace wifipages {

// noteKey names, at each press, the language text shown for a dropped character; nullptr lets
// every press through (an input not filtered yet). The filter lives as long as the input.
void InstallKeyPressFilter(TStepPage& page, QLineEdit& edit, std::function<const char*()> noteKey);

// A key being typed that holds a character it can never hold (wifikeys::HoldsRefusedCharacter):
// the page's note says in red what the key may be, and true. False, touching no note, otherwise.
bool SayRefusedCharacter(TStepPage& page, const QLineEdit& key, wifikeys::KeyKind kind,
                         const wifikeys::KeyLines& lines);
// NEXT with the key as typed: true where the rule takes it; else the note says what the key may
// be, the key takes the focus, and false.
bool KeyTaken(TStepPage& page, QLineEdit& key, wifikeys::KeyKind kind,
              const wifikeys::KeyLines& lines);

}  // namespace wifipages
