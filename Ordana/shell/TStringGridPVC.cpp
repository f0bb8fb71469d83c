/*
 * Implements the port-to-service model and how it is drawn. Rows and columns are added first, then
 * BuildCells sets every cell's state once. data() turns states into Picture indices under
 * PictureRole, and PortGridDelegate maps those to five bitmaps loaded in enum order. Grid row 0
 * and grid column 0 are header cells, so model positions are shifted by one, and ColumnAt reverses
 * the columns. CreatePortGridView wires view clicks to CellClick, which edits states and repaints
 * the whole grid through dataChanged.
 */
#include "Ordana/shell/TStringGridPVC.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kHeaderColour(148, 149, 153);
// The caption column is 130 px and each port column 45 px; CreatePortGridView sizes the view from
// these same numbers.
constexpr int kFirstColumnWidth = 130, kColumnWidth = 45;

// Ten pixels per text line plus 15, e.g. a two-line caption gives a 35 px row.
int LinesHeight(const QStringList& lines) { return 10 * static_cast<int>(lines.size()) + 15; }
}  // namespace

void TStringGridPVC::AddColumn(bool fixedService, const QStringList& lines, int kind, int number) {
  cols_.push_back({fixedService, lines, kind, number});
}

void TStringGridPVC::AddRowLines(bool isDefault, bool extra, bool exclusive,
                                 const QStringList& lines) {
  rows_.push_back({isDefault, extra, exclusive, lines});
}

void TStringGridPVC::AddRow(bool isDefault, bool extra, bool exclusive, const QString& caption) {
  AddRowLines(isDefault, extra, exclusive, QStringList{caption});
}

void TStringGridPVC::BuildCells() {
  beginResetModel();
  const int nc = static_cast<int>(cols_.size()), nr = static_cast<int>(rows_.size());
  // Every cell starts NotChosen; the columns are the outer index, as in cells_[column][row].
  cells_.assign(cols_.size(), std::vector<int>(rows_.size(), NotChosen));
  for (int r = 0; r < nr; ++r) {
    // First pass: each default row takes every column, and in that column every other exclusive
    // row is cleared.
    if (!rows_[r].Default) continue;
    for (int c = 0; c < nc; ++c) {
      if (cells_[c][r] == Disabled) continue;
      cells_[c][r] = Chosen;
      for (int r2 = 0; r2 < nr; ++r2)
        if (r2 != r && rows_[r2].Exclusive) cells_[c][r2] = NotChosen;
    }
  }
  // Second pass: each non-default row takes one port, searching from the last added column down.
  // E.g. three LAN columns and rows 0 (default), 1 and 2: row 1 takes column 2; row 2 finds column
  // 2 taken and takes column 1; column 0 stays with row 0.
  for (int r = 0; r < nr; ++r) {
    for (int c = nc - 1; c >= 0; --c) {
      // A fixed-service column is set for every row here: NotAvailable for extra rows and
      // ChosenFixed for all others, including default rows.
      if (cols_[c].FixedService) {
        cells_[c][r] = rows_[r].Extra ? NotAvailable : ChosenFixed;
        continue;
      }
      if (rows_[r].Default || cells_[c][r] == Disabled) continue;
      // a port that an earlier service row took stays with it: the next row takes the next port
      // down
      bool taken = false;
      for (int r2 = 0; r2 < r; ++r2)
        if (!rows_[r2].Default && cells_[c][r2] == Chosen) taken = true;
      if (taken) continue;
      // ChooseOnly clears the whole column, so the default row's Chosen in that column is dropped
      // as the service row takes it.
      ChooseOnly(c, r);
      break;
    }
  }
  // Manual mode replaces the automatic layout: b is the rightmost column index that is not
  // fixed-service, and columns 0..b are cleared.
  if (Manual) {
    int b = nc - 1;
    while (b >= 0 && cols_[b].FixedService) --b;
    if (b >= 0) {
      for (int c = 0; c <= b; ++c)
        for (int r = 0; r < nr; ++r) cells_[c][r] = NotChosen;
      // Rows 1 to 3 take columns b, b-1 and b-2 in turn; then columns from b-(nr-1) down to 0 go
      // to row 0. E.g. b = 3 and three rows: row 1 gets column 3, row 2 gets column 2, and row 0
      // gets columns 1 and 0.
      for (int k = 1; k < nr && k <= 3 && b - (k - 1) >= 0; ++k) cells_[b - (k - 1)][k] = Chosen;
      for (int c = b - (nr - 1); c >= 0; --c)
        if (nr > 0) cells_[c][0] = Chosen;
    }
  }
  endResetModel();
}

void TStringGridPVC::ChooseOnly(int column, int row) {
  // One port carries one service: every row of the column is cleared before the chosen row is set.
  for (int& state : cells_[column]) state = NotChosen;
  cells_[column][row] = Chosen;
}

void TStringGridPVC::CellClick(int gridColumn, int gridRow) {
  // Grid positions are turned into model positions: ColumnAt reverses the columns, and the header
  // row is subtracted from the row.
  const int c = ColumnAt(gridColumn), r = gridRow - 1;
  if (c < 0 || c >= static_cast<int>(cols_.size()) || r < 0 || r >= static_cast<int>(rows_.size()))
    return;
  // Only NotChosen cells react; Chosen, NotAvailable, Disabled and ChosenFixed cells ignore
  // clicks.
  if (cells_[c][r] > NotChosen) return;
  if (Manual) {
    // In manual mode the other columns are kept, and the OnLastPort hook is told false.
    FireLastPort(false);
  } else {
    // In automatic mode the first row cannot be clicked, and any other click first returns every
    // column to the first row, so only the clicked port moves.
    if (r == 0) return;
    for (auto& column : cells_)
      for (std::size_t r2 = 0; r2 < column.size(); ++r2) column[r2] = r2 == 0 ? Chosen : NotChosen;
  }
  // A fixed-service column offers nothing to non-default rows, so such a click changes no cell in
  // that column.
  if (!(cols_[c].FixedService && !rows_[r].Default)) ChooseOnly(c, r);
  Changed();
}

void TStringGridPVC::FireLastPort(bool show) {
  if (OnLastPort) OnLastPort(show);
}

void TStringGridPVC::Changed() {
  // The whole grid is repainted, headers included, because a click can change cells in every
  // column.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TStringGridPVC::rowCount(const QModelIndex& parent) const {
  // One extra row and one extra column for the header cells; a valid parent has no children, as in
  // any flat table model.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
}

int TStringGridPVC::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(cols_.size()) + 1;
}

QVariant TStringGridPVC::data(const QModelIndex& index, int role) const {
  const int gc = index.column(), gr = index.row();
  if (role == Qt::DisplayRole) {
    if (gc == 0 && gr == 0) return Title;
    // Column headers show the port's lines, one per text line, in reversed column order.
    if (gr == 0) return cols_[ColumnAt(gc)].Lines.join('\n');
    if (gc == 0) return rows_[gr - 1].Lines.join('\n');
    return QVariant();
  }
  if (role != PictureRole || gc == 0 || gr == 0) return QVariant();
  const int c = ColumnAt(gc), r = gr - 1;
  // Fixed-service ports are blank for non-default rows, whatever state the cell holds.
  if (cols_[c].FixedService && !rows_[r].Default) return Blank;
  // In automatic mode the first row cannot be clicked, so its cells use the disabled pictures; in
  // manual mode every row looks clickable.
  const bool plain = Manual || r > 0;
  switch (cells_[c][r]) {
    case NotChosen:
      return plain ? Unchecked : DisabledPic;
    case Chosen:
    case ChosenFixed:
      return plain ? Checked : DisabledChecked;
    case NotAvailable:
      return Blank;
    default:
      // Disabled cells, and any state not listed above, show the disabled picture.
      return DisabledPic;
  }
}

PortGridDelegate::PortGridDelegate(const QString& programDir, QObject* parent)
    : QStyledItemDelegate(parent) {
  // The file order matches the Picture enum (Checked, Unchecked, DisabledPic, Blank,
  // DisabledChecked); programDir is expected to end with a slash.
  const char* names[] = {"checkbox", "checkbox_", "checkbox_d", "white", "checkbox_dch"};
  for (int i = 0; i < 5; ++i) pictures_[i].load(programDir + "images/" + names[i] + ".bmp");
}

void PortGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QRect rect = option.rect;
  painter->save();
  if (index.row() == 0 || index.column() == 0) {
    const bool columnHeader = index.row() == 0;
    painter->fillRect(rect, columnHeader ? kHeaderColour : kPageColour);
    painter->setPen(columnHeader ? Qt::white : Qt::black);
    painter->drawText(rect.adjusted(4, 4, -2, -2), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
  } else {
    painter->fillRect(rect, kPageColour);
    const QVariant picture = index.data(TStringGridPVC::PictureRole);
    if (picture.isValid()) {
      // at() throws if a state ever maps outside the five pictures, instead of reading past the
      // array.
      const QPixmap& pixmap = pictures_.at(picture.toInt());
      // The picture is centred in the cell, whatever the cell's size.
      painter->drawPixmap(rect.left() + rect.width() / 2 - pixmap.width() / 2,
                          rect.top() + rect.height() / 2 - pixmap.height() / 2, pixmap);
    }
  }
  painter->restore();
}

QTableView* CreatePortGridView(QWidget* parent, TStringGridPVC& grid, const QString& programDir,
                               int left, int top) {
  auto* view = new QTableView(parent);
  view->setObjectName("sgPVC");
  view->setModel(&grid);
  view->setItemDelegate(new PortGridDelegate(programDir, view));
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setFocusPolicy(Qt::NoFocus);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setFrameShape(QFrame::NoFrame);
  view->setFont(WizardFont(16));
  SetBackground(view, kPageColour);
  view->setColumnWidth(0, kFirstColumnWidth);
  // columnCount counts the caption column too, so port columns are grid columns 1 to n.
  for (int c = 1; c < grid.columnCount(); ++c) view->setColumnWidth(c, kColumnWidth);
  int headerLines = 1;
  for (const auto& col : grid.Columns())
    headerLines = std::max(headerLines, static_cast<int>(col.Lines.size()));
  // The header row fits the port with the most caption lines, e.g. three lines give 45 px.
  view->setRowHeight(0, 10 * headerLines + 15);
  int height = view->rowHeight(0);
  for (int r = 1; r < grid.rowCount(); ++r) {
    view->setRowHeight(r, LinesHeight(grid.Rows()[r - 1].Lines));
    height += view->rowHeight(r);
  }
  // The view is exactly as big as its cells plus a 2 px margin, e.g. four ports give 130 + 4 × 45
  // + 2 = 312 px, so the scroll bars never need to show.
  view->setGeometry(left, top, kFirstColumnWidth + kColumnWidth * (grid.columnCount() - 1) + 2,
                    height + 2);
  // The lambda holds the grid by reference; with the grid as the connection's context, the
  // connection ends if the grid is destroyed first.
  QObject::connect(view, &QTableView::clicked, &grid, [&grid](const QModelIndex& index) {
    grid.CellClick(index.column(), index.row());
  });
  view->show();
  return view;
}
