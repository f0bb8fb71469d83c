#pragma once
// One row of the device list page: a caption on a grey band with a narrow bar at its left. The
// pointer over the row darkens the bar and shows the device's full name in the page's note; a
// click chooses the row's device.

#include <QObject>
#include <QString>

class ClickLabel;
class Shape;
class TNEW_ListDevices;
class QWidget;

class TDevMenuItem : public QObject {
 public:
  // Row `index` (from 0) on `parent`, which owns the row and its controls.
  TDevMenuItem(TNEW_ListDevices& page, QWidget* parent, int index, const QString& caption,
               const QString& fullName);

  int Index() const { return index_; }
  ClickLabel* Label() const { return label_; }
  Shape* LeftBar() const { return leftBar_; }
  Shape* Background() const { return background_; }

  void MouseMove();
  void MouseLeave();
  void Click();

 private:
  TNEW_ListDevices& page_;
  int index_;
  QString fullName_;
  ClickLabel* label_;
  Shape* leftBar_;
  Shape* background_;
};
