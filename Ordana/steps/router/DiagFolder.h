#pragma once
// Where a diagnostic archive may go: an existing folder in which the wizard can make files.

#include <QString>

enum class DiagFolderProblem { None, Empty, Missing, NotFolder, NotWritable };

DiagFolderProblem CheckDiagFolder(const QString& folder);
// The language text key that explains the problem to the user; empty for None.
QString DiagFolderProblemKey(DiagFolderProblem problem);
