#pragma once
// The port-to-service grid: columns are the device's ports (the first added shown rightmost),
// rows are services; each cell says whether the port carries the service. The model holds the
// states and the rules and outlives the pages that show it; PortGridDelegate paints the cells
// with the program folder's check box pictures.

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <vector>

class QTableView;
class QWidget;

class TStringGridPVC : public QAbstractTableModel {
 public:
  enum CellState { NotChosen = 0, Chosen = 1, NotAvailable = 2, Disabled = 3, ChosenFixed = 4 };
  enum Picture { Checked, Unchecked, DisabledPic, Blank, DisabledChecked };
  static constexpr int PictureRole = Qt::UserRole + 1;

  struct TCol {
    bool FixedService = false;  // Wi-Fi and USB: only the first row can use them
    QStringList Lines;
    int Kind = 0;  // 0 LAN, 1 Wi-Fi, 2 USB, 3 powerline
    int Number = 0;
  };
  struct TRow {
    bool Default = false, Extra = false, Exclusive = false;
    QStringList Lines;
  };

  bool Manual = false;
  QString Title;
  std::function<void(bool show)> OnLastPort;

  void AddColumn(bool fixedService, const QStringList& lines, int kind, int number);
  void AddRowLines(bool isDefault, bool extra, bool exclusive, const QStringList& lines);
  void AddRow(bool isDefault, bool extra, bool exclusive, const QString& caption);
  // The starting states from the rows, columns and the manual flag; once, after adding them.
  void BuildCells();
  // A click on the cell at grid column and row (both counted with the header cells).
  void CellClick(int gridColumn, int gridRow);
  void FireLastPort(bool show);

  const std::vector<TCol>& Columns() const { return cols_; }
  const std::vector<TRow>& Rows() const { return rows_; }
  // By position in the column and row lists.
  int State(int column, int row) const { return cells_.at(column).at(row); }
  void SetState(int column, int row, int state) { cells_.at(column).at(row) = state; }
  // The port column a grid column shows; -1 for the caption column.
  int ColumnAt(int gridColumn) const {
    return gridColumn < 1 ? -1 : static_cast<int>(cols_.size()) - gridColumn;
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void ChooseOnly(int column, int row);
  void Changed();

  std::vector<TCol> cols_;
  std::vector<TRow> rows_;
  std::vector<std::vector<int>> cells_;  // [column][row]
};

class PortGridDelegate : public QStyledItemDelegate {
 public:
  // The pictures come from images/ of the program folder, whatever the current folder is.
  PortGridDelegate(const QString& programDir, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  const QPixmap& Picture(int picture) const { return pictures_.at(picture); }

 private:
  std::array<QPixmap, 5> pictures_;
};

// A view of the grid on parent at (left, top), sized to its cells, in the wizard's look.
QTableView* CreatePortGridView(QWidget* parent, TStringGridPVC& grid, const QString& programDir,
                               int left, int top);
