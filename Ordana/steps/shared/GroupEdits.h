#pragma once
// A value typed in groups, one short edit a group with a sign between two edits (a MAC's ":", a
// device key's "-"): the row of edits, and the rule that a full group passes the focus on.

#include <QString>
#include <span>
#include <vector>

class QLineEdit;
class QWidget;

namespace groupedits {

// The row's look: the edits' and the signs' object names (numbered from 1), the sign, where the
// row goes, the edits' and the signs' widths, and the characters a group holds.
struct Row {
  const char* editName;  // "edM" names the edits edM1, edM2, ...
  const char* signName;  // the signs between them likewise
  QString sign;
  int groups;
  int left;
  int top;
  int editWidth;
  int signWidth;
  int height;
  int groupLength;
};

// The row's edits on form, in order, each taking groupLength characters at the most, with the
// sign between two of them; a key let go in an edit gives the focus to NextOnKeyUp's edit.
std::vector<QLineEdit*> AddRow(QWidget& form, const Row& row);

// The edit a key let go in edit passes the focus to: the next one while edit holds a whole
// group; none for Tab and Shift+Tab (the focus has moved already), for the last edit and for an
// edit not of the row.
QLineEdit* NextOnKeyUp(std::span<QLineEdit* const> edits, const QLineEdit* edit, int key,
                       int groupLength);

}  // namespace groupedits
