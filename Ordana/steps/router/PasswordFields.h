#pragma once
// What the password pages share: Enter and Escape on a password edit press the page's navigation
// buttons, and a "show" box lets the user see the passwords, which are masked until then.

#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TStepPage;

// Enter presses the first navigation button of the page whose transition reads NEXT or OK (in
// upper case), Escape the first that reads CANCEL.
void InstallNavigationKeys(TStepPage& page, QLineEdit* edit);

// A check box "cbSHOW_PASSWORD", unchecked: while it is checked the edits show their text, else
// they mask it; masked() tells the edits' mode for the other states of the page.
QCheckBox* CreateShowPasswordBox(TStepPage& page, QWidget* parent, int top, int left);
bool PasswordsShown(const QCheckBox* showBox);
void SetMasked(QLineEdit* edit, bool masked);

// A red note across the page, hidden at first, for a password edit that holds a control
// character (a pasted line end would type console lines of its own); the text is the language
// text "ModemPasswordBadChar" when the file has one, else the program's own.
QLabel* CreateControlCharacterNote(TStepPage& page, QWidget* parent, int top, int left);
// Whether any of the edits holds a control character.
bool HoldsControlCharacter(const std::vector<const QLineEdit*>& edits);
