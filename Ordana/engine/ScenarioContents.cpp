#include "Ordana/engine/ScenarioContents.h"

#include <future>
#include <map>
#include <mutex>
#include <system_error>

#include "Ordana/engine/TXML.h"
#include "Platform/process/Memory.h"

namespace scenario {

namespace {

// The last version read of each file, by absolute path; a version being read is there already,
// so that a second reader waits for it.
struct Entry {
  Stamp stamp;
  std::uint64_t read = 0;  // tells a failed read from a later one of the same version
  std::shared_future<std::shared_ptr<const Contents>> contents;
};

std::mutex cacheLock;
std::map<std::string, Entry> cache;
std::uint64_t reads = 0;

Stamp StampOf(const std::string& fileName) {
  std::error_code error;
  Stamp stamp;
  stamp.size = std::filesystem::file_size(fileName, error);
  if (!error) stamp.modified = std::filesystem::last_write_time(fileName, error);
  if (error) throw XmlFileError(fileName + ": the file is missing");
  return stamp;
}

std::shared_ptr<const Contents> Parse(const std::string& fileName, const Stamp& stamp) {
  auto contents = std::make_shared<Contents>();
  contents->stamp = stamp;
  {
    const platform::xml::XmlDocument document = platform::xml::XmlDocument::LoadFile(fileName);
    contents->steps = TakeSteps(document);
    try {
      contents->languages = TakeLanguages(document, fileName);
    } catch (const XmlFileError&) {
      contents->languagesError = std::current_exception();
    }
  }
  // The document is several times the file: its pages go back now, not at the next trim.
  platform::process::ReturnFreeMemory();
  return contents;
}

}  // namespace

std::shared_ptr<const Contents> ReadContents(const std::string& fileName) {
  // Stamped before the read: a file changed meanwhile is read again by the next call.
  const Stamp stamp = StampOf(fileName);
  std::error_code error;
  std::string key = std::filesystem::absolute(fileName, error).lexically_normal().string();
  if (error) key = fileName;

  std::promise<std::shared_ptr<const Contents>> reading;
  std::shared_future<std::shared_ptr<const Contents>> contents;
  std::uint64_t read = 0;
  {
    const std::lock_guard lock(cacheLock);
    Entry& entry = cache[key];
    if (!entry.contents.valid() || entry.stamp != stamp) {
      entry.stamp = stamp;
      entry.read = read = ++reads;
      entry.contents = reading.get_future().share();
    }
    contents = entry.contents;
  }
  if (read == 0) return contents.get();

  try {
    reading.set_value(Parse(fileName, stamp));
  } catch (...) {
    reading.set_exception(std::current_exception());
    // Not kept: the next call reads the file again.
    const std::lock_guard lock(cacheLock);
    if (const auto at = cache.find(key); at != cache.end() && at->second.read == read)
      cache.erase(at);
  }
  return contents.get();
}

}  // namespace scenario
