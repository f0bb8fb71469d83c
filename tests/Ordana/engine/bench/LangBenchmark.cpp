// TXMLLang::GetText on a scenario of about 2 MB: three languages of 2,000 keys
// each, and enough steps to make up the size.

#include "Ordana/engine/TXMLLang.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Three languages of this many keys each; GetText draws its keys from the range [0, kKeys).
constexpr int kKeys = 2000;
constexpr std::size_t kFileSize = 2 * 1024 * 1024;

// The scenario stores tag names, attribute names and values encoded, so every one of them in the
// generated XML goes through EncodeText.
std::string Enc(const std::string& utf8) {
  return EncodeText(QString::fromStdString(utf8)).toStdString();
}

std::string Key(int i) { return "KeyOfText_" + std::to_string(i); }

// Steps are written before languages, so the language table comes last in the file and German
// comes last within it. Each language element carries all kKeys texts as attributes, and its
// readable title is kept in xmlns.
std::string Scenario() {
  std::string languages = "  <languages>\n";
  const char* codes[][2] = {{"RUSSIAN", "Русский"}, {"ENGLISH", "English"}, {"GERMAN", "Deutsch"}};
  for (const auto& [code, title] : codes) {
    languages += "    <" + Enc(code) + " xmlns=\"" + Enc(title) + "\"";
    for (int i = 0; i < kKeys; ++i)
      languages += " " + Enc(Key(i)) + "=\"" +
                   Enc(std::string(code) + " text number " + std::to_string(i) + " of the wizard") +
                   "\"";
    languages += "/>\n";
  }
  languages += "  </languages>\n";

  std::string steps = "  <steps>\n";
  // Steps are added until the steps and languages together reach kFileSize. The XML header and the
  // closing tags then push the file a little past that size. Each step's single transition points
  // to the next id.
  for (int id = 1; steps.size() + languages.size() < kFileSize; ++id) {
    steps += "    <step xmlns=\"" + Enc(std::to_string(id)) + "\"><head xmlns=\"" +
             Enc("Step" + std::to_string(id)) + "\" " + Enc("TYPE_STEP") + "=\"" + Enc("html") +
             "\"><lang xmlns=\"" + Enc("RUSSIAN") + "\" " + Enc("NAME_MS") + "=\"" +
             Enc("Заголовок шага") + "\" " + Enc("FILE_NAME") + "=\"" + Enc("html\\page.htm") +
             "\"/></head><transitions><trans xmlns=\"" + Enc("1") + "\" " + Enc("NAME_TRANS") +
             "=\"" + Enc("NEXT") + "\" " + Enc("ID_STEP_TRANS") + "=\"" +
             Enc(std::to_string(id + 1)) + "\"/></transitions></step>\n";
  }
  steps += "  </steps>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scenario>\n" + steps + languages +
         "</scenario>\n";
}

class ScenarioFile {
 public:
  ScenarioFile()
      : path_(std::filesystem::temp_directory_path() /
              ("bench-steps-" + std::to_string(::getpid()) + ".xml")) {
    // The file is written once, on construction, and removed by the destructor; the process id in
    // the name keeps concurrent runs apart.
    std::ofstream(path_, std::ios::binary) << Scenario();
  }
  ~ScenarioFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }
  std::uintmax_t Size() const { return std::filesystem::file_size(path_); }

 private:
  std::filesystem::path path_;
};

// Look-ups of random keys in the last language of the file, the scenario unchanged.
void GetText(benchmark::State& state) {
  ScenarioFile file;
  TXMLLang lang(file.Path());
  // CurrentLanguage is global state that GetText reads. It is set before any look-up so that every
  // look-up goes to the last language in the file.
  CurrentLanguage = "german";
  std::mt19937 random(7);
  // This first call does the parse outside the timed loop, so the loop measures only look-ups.
  lang.GetText(Key(0));  // the first look-up parses the file
  for (auto _ : state) {
    QString text = lang.GetText(Key(static_cast<int>(random() % kKeys)));
    benchmark::DoNotOptimize(text);
  }
  // Reports the real file size, which ends up a little above kFileSize.
  state.counters["file_bytes"] = static_cast<double>(file.Size());
}
BENCHMARK(GetText);

// The first look-up after a change of the file: parses the whole scenario.
void GetTextAfterChange(benchmark::State& state) {
  ScenarioFile file;
  CurrentLanguage = "german";
  for (auto _ : state) {
    // A new TXMLLang on each iteration means every timed pass includes the full parse. Key(1999)
    // is the last key of the last language. Timings are in milliseconds because a parse dominates
    // each pass.
    TXMLLang lang(file.Path());
    QString text = lang.GetText(Key(1999));
    benchmark::DoNotOptimize(text);
  }
  state.counters["file_bytes"] = static_cast<double>(file.Size());
}
BENCHMARK(GetTextAfterChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
