#pragma once
// The powerline network dialog: the network mode, the network password (NMK), the keys of the
// registered adapters with Add and Delete, and the adapters the router's powerline part finds
// with Refresh. It lives for the whole run and is lent to the dialog page each time the page is
// built; the page hands it the wizard state and what reaches beyond the form (NEXT, the question
// box, the registry and the console).

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct AddedText;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSetup;

class TfmHQL_PW2_MAIN_FORM : public QWidget {
 public:
  TfmHQL_PW2_MAIN_FORM();

  // Set by the page that borrows the form.
  struct Hooks {
    TSetup* state = nullptr;
    std::function<void(bool enabled)> enableNext;
    std::function<QString(const AddedText&)> text;
    // A proposed network password.
    std::function<QString()> proposeNmk;
    // The question box: true for the answer ok.
    std::function<bool(const QString& message, const QString& ok, const QString& cancel, int width,
                       int height)>
        ask;
    // Removes the registered key at that index of the state's list (and from the registry).
    std::function<void(std::size_t index)> deleteKey;
    // Reads the adapters again into the state's list.
    std::function<void()> readAdapters;
    // The Add button: the page goes on to the key page.
    std::function<void()> addKey;
  };
  Hooks hooks;

  // Mode, keys and adapters from the wizard state.
  void FormShow();
  void cbPW_MODEChange();
  // Rule B on the network password; NEXT follows it.
  void edNMKChange();
  void sbDelClick();
  void sbRefreshClick();
  void ShowBusy();
  void ShowIdle();

  QLabel* laMode;
  QComboBox* cbPW_MODE;
  QLabel* laNMK;
  QLineEdit* edNMK;
  QGroupBox* gbDAK;
  QListWidget* lbDAK;
  QPushButton* sbAddDAK;
  QPushButton* sbDelDAK;
  QGroupBox* gbMAC;
  QPushButton* sbRefresh;
  QListWidget* lbMAC;
  QWidget* NotePanel;
  QLabel* laMes;

 private:
  QString Text(const AddedText& text) const;
  static void Fill(QListWidget* list, const std::vector<std::string>& items);
};
