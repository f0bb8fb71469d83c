#pragma once
// The clean-exit mark of rbacktmp.ini ([Exit] IsOK): false while a device search
// may have changed the PC, true once the changes are rolled back.

#include <QString>

// True when the file, the section or the key is absent, or the value is not a number.
bool ReadExitMark(const QString& programDir);
void WriteExitMark(const QString& programDir, bool clean);
