#pragma once
// What the password pages share: Enter and Escape on a password edit press the page's navigation
// buttons, and a "show" box lets the user see the passwords, which are masked until then.

#include <QString>
#include <vector>

class QCheckBox;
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
