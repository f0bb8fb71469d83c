#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/TXML.h"
#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace secret_record_file_test {

bool Listed(const std::string& text) {
  std::vector<std::string> secrets;
  LogSecrets::Collect(secrets);
  return std::find(secrets.begin(), secrets.end(), text) != secrets.end();
}

// A settings store of one record whose attribute is its secret.
class KeyStore : public TXML {
 public:
  void Write(const std::filesystem::path& file, const std::string& key) {
    WriteSecretRecord(file, "KEY", {{"VALUE", QString::fromStdString(key)}}, held, key);
  }
  void Remove(const std::filesystem::path& file) { RemoveSecretFile(file, held); }

  LogSecrets::Entry held;
};

// Where the write or the removal goes: the store's file, a file in a folder that is not there,
// a folder with a file in it (removed only with what it holds, so its removal fails).
enum class Place { File, InMissingFolder, NonEmptyFolder };

struct Case {
  const char* name;
  bool remove;  // the store's file written first, then the place removed; else the place written
  Place place;
  bool throws;     // the write or the removal fails
  bool listed;     // "held-key" is on the log's list afterwards
  bool fileThere;  // the store's file is there afterwards
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SecretRecordFile : public ::testing::TestWithParam<Case> {};

TEST_P(SecretRecordFile, TheSecretIsListedWhileTheFileMayHoldIt) {
  const Case& c = GetParam();
  TempFolder folder;
  const std::filesystem::path file = folder.Path() / "KEY.xml";
  std::filesystem::path place = file;
  if (c.place == Place::InMissingFolder) place = folder.Path() / "missing" / "KEY.xml";
  if (c.place == Place::NonEmptyFolder) {
    place = folder.Path() / "busy";
    std::filesystem::create_directory(place);
    std::ofstream(place / "inside") << "x";
  }
  KeyStore store;
  const auto act = [&] {
    if (!c.remove) return store.Write(place, "held-key");
    store.Write(file, "held-key");
    store.Remove(place);
  };
  if (c.throws)
    EXPECT_ANY_THROW(act());
  else
    EXPECT_NO_THROW(act());
  EXPECT_EQ(Listed("held-key"), c.listed);
  EXPECT_EQ(std::filesystem::is_regular_file(file), c.fileThere);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretRecordFile,
    ::testing::Values(Case{"Written", false, Place::File, false, true, true},
                      // The secret goes on the list before the write: a write that fails cuts
                      // a little more than it must, never less.
                      Case{"WriteFails", false, Place::InMissingFolder, true, true, false},
                      Case{"Removed", true, Place::File, false, false, false},
                      // What could not be removed may still hold the secret.
                      Case{"RemoveFails", true, Place::NonEmptyFolder, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace secret_record_file_test
