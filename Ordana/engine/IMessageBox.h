#pragma once
// A modal message box with one OK button and no owner window. The shell shows
// it on screen; tests record it.

#include <QString>

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Show(const QString& caption, const QString& text) = 0;
};
