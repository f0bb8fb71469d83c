#pragma once
// The menu pages: the step's menu-item transitions as clickable lines (a bullet, a grey band, an
// optional status warning), its radio-button transitions as up to two radio buttons.

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "Ordana/shell/TStepPage.h"

class ClickLabel;
class QLabel;
class QRadioButton;
class Shape;
class TSetup;

// The placeholders of a menu caption or note, without the page.
struct MenuTextContext {
  const TSetup* setup = nullptr;
  std::function<QString(const QString& key)> languageText = [](const QString&) {
    return QString();
  };
  std::function<void(const std::string&)> writeLog = [](const std::string&) {};
};

// "xx:xx:xx:xx:xx:xx" from the first 12 characters left after removing "-", ":" and blanks;
// false when fewer than 12 are left.
bool FormatMacText(const QString& mac, QString& text);
// The caption's text before the first placeholder, followed by replacement.
QString TextBefore(const QString& caption, const QString& placeholder, const QString& replacement);
// The current device's line: its model's official name, or its address and why it has none.
QString DeviceStatusText(const MenuTextContext& context);
// Expands a caption or note. A status key without its end, or a MAC too short to show, leaves
// the caption as written and is logged.
QString ExpandConditionals(const QString& caption, const MenuTextContext& context);

// One line of the current menu page.
struct MenuItem {
  QPointer<ClickLabel> Label;
  QPointer<Shape> Bullet, Band;
  QString Note;
  TTransList Trans;
  QPointer<QLabel> StatusImage, StatusLabel;
};

// The lines of the menu page built last, kept in the wizard state.
struct TMenuLines {
  std::vector<MenuItem> items;
};

class TStepMenu : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The lines of the menu page built last in the run of state; the next menu page frees their
  // controls.
  static std::vector<MenuItem>& MenuItems(TSetup& state);
  // Row height of the lines: 23 for fewer than 6 menu items and radio buttons, else 20.
  int RowHeight() const;

  QPointer<QRadioButton> RadioButton1, RadioButton2;

 protected:
  MenuTextContext TextContext() const;

 private:
  void BuildMenu(QWidget* inner);
  void AddStatus(MenuItem& item, const QString& key, int y);
  void ItemClick(const ClickLabel* label);
  void ItemMouseEnter(const ClickLabel* label);
  void ItemMouseLeave(const ClickLabel* label);
  void ResetItemColors();
  bool FactoryPassword() const;

 protected:
  void Build(QWidget* inner) override;
  // Places the note of the lines at top with height, or lower when the lines reach there.
  void PlaceLineNote(int top, int height);
  // The lower edge of the last line.
  int RowsBottom() const { return rowsBottom_; }

 private:
  // The state's lines; the page's own when the services have no state.
  std::vector<MenuItem>& Lines();
  TMenuLines ownLines_;
  int rowsBottom_ = 0;
  bool wideNoteCovered_ = false;
};
