#pragma once
// A wizard page: a step with the builders that create and style controls on the
// main window in the wizard's look. Page classes derive from it; actions derive
// from TStepAlgoritm.

#include <QColor>
#include <QString>
#include <functional>

#include "Ordana/shell/IPageHost.h"
#include "Ordana/engine/TStep.h"

class QCheckBox;
struct AddedText;
class QLabel;
class QListWidget;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;

class TStepPage : public TStep {
 public:
  using TStep::TStep;

  // Sets the caption of a label, button, check box, radio button or group box.
  static void SetCaption(QObject& control, const QString& caption);

  // The window the page is built on; throws std::logic_error when the services have none.
  IPageHost& Host() const;
  // Runs the page's transition named name once the current event has returned: a page's own
  // control (an "Add" button running the hidden transition "_Add") is not freed under its handler.
  void RunTransitionLater(std::string_view name);

  void CreatePagePanels(QWidget*& outer, QWidget*& inner);
  // Captions come from the language texts of the step services.
  // Places and styles an edit, combo box or IPv4 edit; with a caption key, a
  // caption label 20 px above it.
  void PlaceInput(QWidget* parent, QWidget* control, QLabel*& labelVar, const QString& captionKey,
                  int top, int left, int width);
  void PlaceInputSideCaption(QWidget* parent, QWidget* control, QLabel*& labelVar,
                             const QString& captionKey, int labelLeft, int top, int left,
                             int width);
  void PlaceInputWithCheckBox(QWidget* parent, QWidget* control, QCheckBox*& checkBoxVar,
                              const QString& checkKey, int top, int left, int width);
  void CreateFlatEdit(QWidget* parent, QLineEdit*& editVar, int top, int left, int width);
  void CreateCaption(QWidget* parent, QLabel*& labelVar, const QString& key, int top, int left);
  void CreateCheckBox(QWidget* parent, QCheckBox*& checkBoxVar, const QString& key, int top,
                      int left);
  // The same for a caption of the wizard's own (named after its key, looked up quietly).
  void CreateCheckBox(QWidget* parent, QCheckBox*& checkBoxVar, const AddedText& caption, int top,
                      int left);
  void CreateRadioButton(QWidget* parent, QRadioButton*& radioVar, const QString& key, int top,
                         int left);
  void CreateGrid(QWidget* parent, QTableWidget*& gridVar, const QString& name, int top, int left,
                  int width, int height);
  void CreateListBox(QWidget* parent, QListWidget*& listVar, const QString& name, int top, int left,
                     int width, int height);

  // The note panels of the main window: each page that uses one creates it, later pages reuse the
  // last one.
  void CreateNotePanel(QWidget* parent, int left, int top, int width, int height,
                       const QColor& fontColour);
  void CreateNoteLabel(QWidget* parent, int left, int top, int width, int height);
  void CreateNoteLabel2(QWidget* parent, int left, int top, int width, int height);
  void CreateWideNotePanel(QWidget* parent, int left, int top, int width, int height,
                           const QColor& fontColour);
  void ShowNote(const QString& text);
  void ShowNoteColored(const QString& text, const QColor& colour);
  void HideNote();
  void ShowWideNote(const QString& text);
  void HideWideNote();
  void SetNoteLabelText(const QString& text);
  void ShowNoteLabel();
  void HideNoteLabel();
  void SetNoteLabel2Text(const QString& text);
};
