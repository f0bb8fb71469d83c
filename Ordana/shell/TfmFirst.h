#pragma once
// The splash window: a borderless, stay-on-top picture that closes 3 s after the
// first activation of the main window has finished.

#include <QTimer>
#include <QWidget>

class TfmFirst : public QWidget {
  Q_OBJECT
 public:
  // Shows images/field1.jpg of the program folder; throws when it is missing or no picture. The
  // splash covers the main window (mainWindow: its place and size); without one it is centred.
  explicit TfmFirst(const QString& programDir, const QRect& mainWindow = QRect());
  void StartCloseTimer() { ti.start(); }
  bool CloseTimerActive() const { return ti.isActive(); }

 private:
  QWidget* imField;
  QTimer ti;
};
