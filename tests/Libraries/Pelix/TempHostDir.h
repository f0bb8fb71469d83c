#pragma once
// Points the server's host folder at a fresh temporary folder for one test.
#include "tests/Platform/win/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pelix::test {

class TempHostDir {
 public:
  TempHostDir() { setenv("ROUTELYNX_PELIX_HOST_DIR", Path().c_str(), 1); }
  ~TempHostDir() { unsetenv("ROUTELYNX_PELIX_HOST_DIR"); }
  std::string File(const std::string& name) const { return Path() + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Path() const { return folder_.Path().string(); }

 private:
  TempFolder folder_;
};

// Points the registry at a fresh temporary folder for one test.
class TempRegistry {
 public:
  TempRegistry() { setenv("ROUTELYNX_REGISTRY", folder_.Path().c_str(), 1); }
  ~TempRegistry() { unsetenv("ROUTELYNX_REGISTRY"); }

 private:
  TempFolder folder_;
};

}  // namespace pelix::test
