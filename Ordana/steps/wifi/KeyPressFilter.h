#pragma once
// The key filter of the Wi-Fi pages' name and key inputs: printable characters without the
// blank, and the editing keys, pass and hide the page's note; any other character is dropped and
// the note says why, in red. Presses without a character (arrows, Home) always pass.

#include <functional>

class QLineEdit;
class TStepPage;

namespace wifipages {

// noteKey names, at each press, the language text shown for a dropped character; nullptr lets
// every press through (an input not filtered yet). The filter lives as long as the input.
void InstallKeyPressFilter(TStepPage& page, QLineEdit& edit, std::function<const char*()> noteKey);

}  // namespace wifipages
