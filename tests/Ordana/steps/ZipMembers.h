/*
 * Lists a zip archive's members as name-and-content pairs by stepping through minizip's entries
 * from first to last and reading each one whole; an archive that cannot be opened gives an empty
 * list.
 */
#pragma once
// An archive read back with minizip's own reader: member names in archive order, with contents.
#include <unzip.h>

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> ZipMembers(const std::string& archive) {
  std::vector<std::pair<std::string, std::string>> members;
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return members;
  for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
    char name[256];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    unzOpenCurrentFile(zip);
    // Sized from the entry's recorded uncompressed size so one read fills it; an empty member
    // skips the read.
    std::string content(info.uncompressed_size, '\0');
    if (!content.empty())
      unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    members.emplace_back(name, content);
  }
  unzClose(zip);
  return members;
}
