#pragma once
// The wizard's look on Qt: fonts given as cell heights in pixels, colours as RGB,
// and pictures loaded from the program folder.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

inline const QColor kPageColour(243, 243, 243);
inline const QColor kTextColour(102, 102, 102);
inline const QColor kNoteColour(223, 235, 242);

// A font whose cell height (ascent + descent + leading) is cellHeight pixels.
QFont WizardFont(int cellHeight, bool bold = false,
                 const QString& family = QStringLiteral("Arial"));
// Background colour of a widget (opaque).
void SetBackground(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);
// The standard wizard font on a control: Arial, cell height 16, colour 102,102,102.
void StyleWizardFont(QWidget* widget);
// Loads a picture into a label; throws std::runtime_error when the file cannot be read.
void LoadPicture(QLabel* label, const QString& path, bool resizeToPicture = true);
// Shows a message in a box with an OK button and waits for it; the caption "Orvek Routelynx" when
// empty. The text is plain: a message may quote what a device or a network reported.
void ShowPlainMessage(QWidget* parent, const QString& caption, const QString& text);
