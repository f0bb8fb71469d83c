#pragma once
// A wizard page: a step with the builders that create and style controls on the
// main window in the wizard's look. Page classes derive from it and write Build(inner),
// which the frame calls once the step is loaded and the page panels are made:
//
//     void TStepMyPage::Build(QWidget* inner) {
//       edName = new QLineEdit;
//       laName = PlaceInput(inner, edName, "laNAME", 40, 27, 200);
//       cbOption = AddCheckBox(inner, "cbOPTION", 80, 27);
//     }
//
// Actions derive from TStepAlgoritm.

#include <QColor>
#include <QString>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "Ordana/shell/IPageHost.h"
#include "Ordana/engine/TStep.h"

class CEditIPAddr;
class FormBorrow;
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
  TStepPage(StepServices& services, int32_t stepId);
  ~TStepPage() override;

  // Loads the step as every step does, makes the page panels on the host (unless the page shows
  // in a place of its own) and hands the inner panel to Build.
  void Execute() final;

  // Sets the caption of a label, button, check box, radio button or group box.
  static void SetCaption(QObject& control, const QString& caption);
  // Whether Apply's sender is a NEXT button (by its name, in any case).
  static bool IsNext(const QObject* sender);

  // The window the page is built on; throws std::logic_error when the services have none.
  IPageHost& Host() const;
  // Runs the page's transition named name once the current event has returned: a page's own
  // control (an "Add" button running the hidden transition "_Add") is not freed under its handler.
  void RunTransitionLater(std::string_view name);

  void CreatePagePanels(QWidget*& outer, QWidget*& inner);
  // Enables or disables the page's NEXT button (every navigation button of the transition
  // "Next"); nothing where the services have no main view.
  void EnableNextButton(bool enabled);
  // The inner panel the page was built on; nullptr before Execute and for pages without panels.
  QWidget* Inner() const { return inner_; }

  // Lends a form that lives for the whole run to the inner panel at place (the whole panel less
  // a 1 px border when place is empty) and shows it there. The form goes back to its owner, with
  // its place and visibility, when the page ends or its panel goes; GiveBack on the returned
  // loan gives it back earlier.
  FormBorrow& BorrowForm(QWidget& form, QRect place = {});

  // The builders make a control on parent in the wizard's look and return it; captions come from
  // the language texts of the step services.
  // Places and styles an edit, combo box or IPv4 edit the page made; with a caption key, returns
  // the caption label made 20 px above it (nullptr without one).
  QLabel* PlaceInput(QWidget* parent, QWidget* control, const QString& captionKey, int top,
                     int left, int width);
  // The same with the caption left of the control, at labelLeft.
  QLabel* PlaceInputSideCaption(QWidget* parent, QWidget* control, const QString& captionKey,
                                int labelLeft, int top, int left, int width);
  // The same with a check box 20 px above the control in place of the caption.
  QCheckBox* PlaceInputWithCheckBox(QWidget* parent, QWidget* control, const QString& checkKey,
                                    int top, int left, int width);
  QLineEdit* AddFlatEdit(QWidget* parent, int top, int left, int width);
  QLabel* AddCaption(QWidget* parent, const QString& key, int top, int left);
  // The same for a caption of the wizard's own (named after its key, looked up quietly).
  QLabel* AddCaption(QWidget* parent, const AddedText& caption, int top, int left);
  QCheckBox* AddCheckBox(QWidget* parent, const QString& key, int top, int left);
  // The same for a caption of the wizard's own (named after its key, looked up quietly).
  QCheckBox* AddCheckBox(QWidget* parent, const AddedText& caption, int top, int left);
  QRadioButton* AddRadioButton(QWidget* parent, const QString& key, int top, int left);
  // The same for a caption of the wizard's own (named after its key, looked up quietly).
  QRadioButton* AddRadioButton(QWidget* parent, const AddedText& caption, int top, int left);
  QTableWidget* AddGrid(QWidget* parent, const QString& name, int top, int left, int width,
                        int height);
  QListWidget* AddListBox(QWidget* parent, const QString& name, int top, int left, int width,
                          int height);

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
  // An address edit's typing errors show in the note panel (a number outside its range as
  // AddressEditNote says it, a text that is no address as the language text "IPEditError");
  // every key pressed in it hides the note.
  void ReportInNote(CEditIPAddr& edit);
  // Why the edit's numbers make no address (CEditIPAddr::TypedRefusal: whole, or only the numbers
  // typed so far), in the wizard's language; empty when they make one or the edit is empty.
  QString AddressEditNote(const CEditIPAddr& edit, bool whole = true) const;
  // Going forward: whether every address edit the page shows enabled holds an address or nothing.
  // Otherwise the note says why the first that does not cannot be taken, and its number at fault
  // takes the focus; what was typed stays.
  bool AddressEditsTaken();
  void ShowWideNote(const QString& text);
  void HideWideNote();
  void SetNoteLabelText(const QString& text);
  void ShowNoteLabel();
  void HideNoteLabel();
  void SetNoteLabel2Text(const QString& text);

 protected:
  // The page's own controls, made on inner (nullptr when UsesPagePanels answers false).
  virtual void Build(QWidget* inner) { (void)inner; }
  // Pages shown in a place of the host's own (the text and HTML pages) answer false.
  virtual bool UsesPagePanels() const { return true; }

 private:
  QWidget* inner_ = nullptr;
  std::vector<std::unique_ptr<FormBorrow>> borrowed_;
};
