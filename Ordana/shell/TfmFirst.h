#pragma once
// The splash window: a borderless, stay-on-top picture that closes 3 s after the
// first activation of the main window has finished.

#include <QTimer>
#include <QWidget>

class QLabel;

class TfmFirst : public QWidget {
  Q_OBJECT
 public:
  // Loads images/field1.jpg of the program folder; throws when it cannot be read.
  explicit TfmFirst(const QString& programDir);
  void StartCloseTimer() { ti.start(); }
  bool CloseTimerActive() const { return ti.isActive(); }

 private:
  QLabel* imField;
  QTimer ti;
};
