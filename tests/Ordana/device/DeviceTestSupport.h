#pragma once
// A wizard state on a temporary program folder, with fixture files written in readable form and
// encoded as the build encodes the sample data, or copied from the sample program folder.

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "tools/xmlcodec/XmlCodecTree.h"
#include "tests/BuildPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

class DeviceFixture : public EngineFixture {
 public:
  DeviceFixture() { MakeSetup(); }

  std::string Dir() const { return state->ProgramDir; }

  // Writes `readable` as the codec form of `name` in the program folder.
  void WriteEncoded(const std::string& name, const std::string& readable) {
    const std::string source = Dir() + name + ".readable";
    WritePlain(name + ".readable", readable);
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, source, Dir() + name);
    std::filesystem::remove(source);
  }
  void WritePlain(const std::string& name, const std::string& text) {
    std::ofstream(Dir() + name, std::ios::binary) << text;
  }
  std::string ReadPlain(const std::string& name) const {
    std::ifstream in(Dir() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void CopySample(const std::string& name) {
    std::filesystem::copy_file(std::string(build_paths::kProgramDir) + "/" + name, Dir() + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
};

// The Qt application the sessions' sockets and timers need, made once per test program.
inline void EnsureQtApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "device_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// Handles the thread's events until `until` holds or `boundMs` passed, asleep while none come: a
// time-bounded processEvents returns at once when nothing is pending, so a loop over it keeps a
// core busy. A timer wakes the wait often enough to see the bound.
template <class Until>
bool PumpEventsUntil(Until until, int boundMs) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(10);
  while (!until() && clock.elapsed() < boundMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return until();
}

// Handles the thread's events for `ms` milliseconds.
inline void PumpEventsFor(int ms) {
  PumpEventsUntil([] { return false; }, ms);
}

// A model element with every attribute, for fixtures.
inline std::string ModelAttributes(const std::string& official = "Sample",
                                   const std::string& annexB = "False") {
  return " OfficialName=\"" + official + "\" OfficialName2=\"" + official +
         "\" NUM_LAN=\"4\" NUM_WIFI=\"1\" NUM_USB=\"0\" NUM_VOIP=\"0\" NUM_PW=\"0\""
         " FLAG_STATIC_ROUTE_D=\"False\" FLAG_SYS_REBOOT=\"0\" LINK_TYPE_ADSL=\"True\" "
         "LINK_TYPE_WAN=\"false\""
         " LINK_TYPE_CABLE=\"False\" LINK_TYPE_DIALUP=\"False\" WLAN_SCAN=\"False\" DMZ=\"False\" "
         "ANNEX_A=\"True\""
         " ANNEX_B=\"" +
         annexB +
         "\" PORT_FORWARDING=\"False\" STATIC_DHCP=\"False\" FIRWALL=\"False\" L2TP=\"False\""
         " ORVEK_URL=\"http://example.invalid/\"";
}
