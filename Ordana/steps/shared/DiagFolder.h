#pragma once
// Where a diagnostic archive may go: an existing folder in which the wizard can make files.

#include <QString>

#include "Ordana/engine/AddedTexts.h"

enum class DiagFolderProblem { None, Empty, Missing, NotFolder, NotWritable };

DiagFolderProblem CheckDiagFolder(const QString& folder);
// The text that explains the problem to the user; null for None.
const AddedText* DiagFolderProblemText(DiagFolderProblem problem);
