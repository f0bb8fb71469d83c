#pragma once
// A modal message box with one OK button and no owner window, and the wizard's question box.
// The shell shows them on screen; tests record them.

#include <QString>

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Show(const QString& caption, const QString& text) = 0;
  // Asks with the buttons captioned okCaption and cancelCaption (an empty caption hides its
  // button) in a box of that size; true when the user pressed okCaption. Where no question box
  // is wired, the message is shown and the answer is the cancel.
  virtual bool Ask(const QString& caption, const QString& text, const QString& okCaption,
                   const QString& cancelCaption, int width, int height) {
    (void)okCaption;
    (void)cancelCaption;
    (void)width;
    (void)height;
    Show(caption, text);
    return false;
  }
};
