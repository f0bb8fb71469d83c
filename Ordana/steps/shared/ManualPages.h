#pragma once
// Control helpers of the manual channel editor's pages.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class CEditIPAddr;
class QComboBox;
class QObject;
class QWidget;

namespace manualpages {

// An address edit; a netmask edit takes 0 to 255 in every field.
CEditIPAddr* NewAddressEdit(QWidget* parent, const QString& name, bool netmask = false);
// Shows an address; a text that is no address (a hand-edited file) leaves the edit empty.
void ShowAddress(CEditIPAddr& edit, const std::string& address);
// The address typed, "" for an empty edit.
std::string AddressText(const CEditIPAddr& edit);

QComboBox* NewList(QWidget* parent, const QString& name, const QStringList& entries);
// Selects the entry equal to text; none when there is no such entry.
void SelectEntry(QComboBox& list, const QString& text);
// The selected entry's text; earlier when nothing is selected, so leaving a list untouched
// keeps a value it does not offer.
std::string ChosenOr(const QComboBox& list, const std::string& earlier);

// Runs work on each click of button and each key pressed on it.
void OnClickOrKey(QObject* button, QObject* context, std::function<void()> work);

// Drops the typed characters of edit that accept refuses and reports each typed character to
// typed (true when accepted). Keys that type nothing (moves, backspace, the clipboard keys)
// always pass unreported.
void InstallKeyFilter(QObject* edit, std::function<bool(char16_t)> accept,
                      std::function<void(bool)> typed);
bool IsDigit(char16_t c);

}  // namespace manualpages
