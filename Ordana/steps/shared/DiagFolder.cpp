/*
 * Checks a folder chosen for a diagnostic archive in order: blank text, existence, being a
 * directory, then whether files can be created there. The first failure names the problem, and
 * DiagFolderProblemText maps each problem to a user text.
 */
#include "Ordana/steps/shared/DiagFolder.h"

#include <QFileInfo>

#include "Platform/win/PrivateFolder.h"

DiagFolderProblem CheckDiagFolder(const QString& folder) {
  // Text of only whitespace counts as empty, but QFileInfo below gets the untrimmed text.
  if (folder.trimmed().isEmpty()) return DiagFolderProblem::Empty;
  const QFileInfo info(folder);
  if (!info.exists()) return DiagFolderProblem::Missing;
  if (!info.isDir()) return DiagFolderProblem::NotFolder;
  if (!platform::win::CanCreateFilesIn(folder.toStdString())) return DiagFolderProblem::NotWritable;
  return DiagFolderProblem::None;
}

const AddedText* DiagFolderProblemText(DiagFolderProblem problem) {
  switch (problem) {
    case DiagFolderProblem::Empty:
    // Empty and Missing share one text.
    case DiagFolderProblem::Missing:
      return &addedtexts::kDiagPathMissing;
    case DiagFolderProblem::NotFolder:
      return &addedtexts::kDiagPathNotFolder;
    case DiagFolderProblem::NotWritable:
      return &addedtexts::kDiagPathNotWritable;
    default:
      return nullptr;
  }
}
