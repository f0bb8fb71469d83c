#pragma once
// The service-mode transitions window: the current step's transitions, followed by hand; the
// first one followed pretends that a device of the chosen model was found. A tester's note per
// step and transition is kept in trans.ini of the program folder.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ordana/engine/TTransList.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDev;
class TStep;
struct StepServices;

class TfmTrans : public QWidget {
 public:
  TfmTrans(const QString& programDir, StepServices& services);
  ~TfmTrans() override;

  // Lists the step's transitions with their notes; the window takes the step's name. The window
  // keeps its own copy of both: the step that filled it may be gone before "go" is pressed.
  void ShowStep(const TStep& step);
  // The model list of the first activation.
  void FillModels(const std::vector<std::string>& models);

  void bbTransClick();
  void bbEditClick();
  QString ReadNote(const QString& section, const QString& key) const;
  void WriteNote(const QString& section, const QString& key, const QString& note);

  // Edits a note in place; false when cancelled (the one-line editor of the program).
  std::function<bool(QString& note)> editNote;
  // Joins the fake device to the found devices (the search binding's list, once it exists).
  std::function<void(TDev& device)> addFoundDevice = [](TDev&) {};

  bool FakeDevicePending = true;
  QComboBox* cbDevice;
  QTreeWidget* lvTrans;
  QPushButton *bbEdit, *bbTrans;

 private:
  void MakeFakeDevice();

  QString programDir_;
  StepServices& svc_;
  bool stepShown_ = false;
  TTrans trans_;
  std::vector<std::unique_ptr<TDev>> fakeDevices_;
};
