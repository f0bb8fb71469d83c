#pragma once
// The rule page: the port-forwarding rules read from the device (or added here), a port range
// with its application and the computer it goes to, with Add and Delete below them. Add lends the
// run-long rule editor to the page over the whole panel, with the page's own Back and Accept in
// place of the main window's buttons; an accepted rule goes straight into the rule list, so
// leaving the page writes nothing.

#include <QPointer>
#include <QString>

#include <memory>

#include "Ordana/shell/TStepPage.h"

class FormBorrow;
class QLabel;
class QPushButton;
class QTableWidget;
class TfmRule;
struct PortForwardingStores;
struct THost;
struct TService;

class TPFS_RULES_LIST : public TStepPage {
 public:
  using TStepPage::TStepPage;
  ~TPFS_RULES_LIST() override;

  static constexpr int kMaxRules = 8;

  // The grid's two texts of a rule: the ports with the application's name as the result page
  // shows them, and the computer by name with its address, or by address.
  static QString PortsCell(const TService& service);
  static QString HostCell(const THost& host);

  void FillGrid();
  void AddClick();
  void DeleteClick();
  // The editor's Back: closes it and makes no rule.
  void BackClick();
  // The editor's Accept: stays open on a range typed by hand that the editor's note refuses, and
  // refuses a used or invalid name and an overlapping range with a message and stays open; else
  // closes and adds the rule.
  void AcceptClick();
  bool EditorOpen() const { return editorOpen_; }
  TfmRule& Form() const;

  QLabel* laNOTE = nullptr;
  QTableWidget* sgRULES = nullptr;
  QLabel* paEMPTY = nullptr;  // over the grid's first row while there is no rule
  QPushButton* btADD = nullptr;
  QPushButton* btDELETE = nullptr;
  QPointer<QPushButton> btBACK, btACCEPT;  // on the main window while the editor is open

 protected:
  void Build(QWidget* inner) override;

 private:
  PortForwardingStores& Stores() const;
  void EnableButtons();
  void ShowPageControls(bool shown);
  void CloseEditor();
  void Warn(const QString& text, int width, int height);

  QString savedTitle_;
  std::shared_ptr<TService> editedService_;
  std::shared_ptr<THost> editedHost_;
  bool newService_ = false;
  bool editorOpen_ = false;
  FormBorrow* loan_ = nullptr;
};
