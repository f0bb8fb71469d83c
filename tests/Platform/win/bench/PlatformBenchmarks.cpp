// How long the common calls take on files of realistic size: a registry hive holding the
// component registrations, SETUP.INI, a scenario-sized XML file.
#include "Platform/win/IniFile.h"
#include "Platform/win/Registry.h"
#include "Platform/xml/XmlDocument.h"

#include "tests/Platform/win/TempFolder.h"

#include <benchmark/benchmark.h>

using namespace platform::win;
using namespace platform::xml;

namespace {

// About the size of the classes hive after both servers registered.
void FillClassesRoot(Registry& registry) {
  // Forty class keys, each with an InprocServer32 subkey holding two values, so the benchmarked
  // key sits among realistic siblings instead of in an empty hive; the number 100000 + i keeps
  // every key name distinct, so i = 0 gives {100000-0000-0000-C000-000000000046}.
  for (int i = 0; i < 40; ++i) {
    const std::string key =
        "CLSID\\{" + std::to_string(100000 + i) + "-0000-0000-C000-000000000046}";
    auto k = registry.Open(Hive::ClassesRoot, key + "\\InprocServer32", true);
    k->WriteString("", "/opt/routelynx/Pelix.so");
    k->WriteString("ThreadingModel", "Apartment");
  }
}

void RegistryWrite(benchmark::State& state) {
  TempFolder folder;
  Registry registry(folder.Path());
  FillClassesRoot(registry);
  auto key = registry.Open(Hive::ClassesRoot, "Pelix.DSE\\CLSID", true);
  int i = 0;
  // The counter gives each iteration a different value, so every write actually changes the stored
  // string.
  for (auto _ : state) key->WriteString("", std::to_string(i++));
}
BENCHMARK(RegistryWrite);

void RegistryRead(benchmark::State& state) {
  TempFolder folder;
  Registry registry(folder.Path());
  FillClassesRoot(registry);
  auto key = registry.Open(Hive::ClassesRoot, "Pelix.DSE\\CLSID", true);
  key->WriteString("", "{X}");
  // DoNotOptimize keeps the returned value alive so the compiler cannot drop the read.
  for (auto _ : state) benchmark::DoNotOptimize(key->ReadString(""));
}
BENCHMARK(RegistryRead);

void IniRead(benchmark::State& state) {
  TempFolder folder;
  std::string text;
  // Ten sections of ten keys make 100 entries. The lookup below asks for the last key of the last
  // section, spelled in a different case from the written text.
  for (int s = 0; s < 10; ++s) {
    text += "[SECTION" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 10; ++k)
      text += "Key" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
  }
  WriteText(folder / "SETUP.INI", text);
  const IniFile ini(folder / "SETUP.INI");
  for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("section9", "key9", ""));
}
BENCHMARK(IniRead);

void XmlParse(benchmark::State& state) {
  XmlDocument doc;
  XmlElement root = doc.CreateRoot("A0053", "A0031");
  for (int i = 0; i < 1000; ++i) {
    XmlElement step = root.AddChild("A004C");
    step.SetAttribute("A0061", std::to_string(i));
    step.AddChild("A0052", "A0052").SetAttribute("A0062", "A0041004200430044");
  }
  // The text is produced once, outside the timed loop, so only parsing is measured. The byte count
  // below is iterations times text length, which lets the report show throughput.
  const std::string text = doc.SaveToString();
  for (auto _ : state) benchmark::DoNotOptimize(XmlDocument::LoadString(text).Root());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(XmlParse);

}  // namespace

BENCHMARK_MAIN();
