#pragma once
// Points the server's host folder at a fresh temporary folder for one test.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pelix::test {

class TempHostDir {
 public:
  TempHostDir() {
    char pattern[] = "/tmp/pelix-host-XXXXXX";
    path_ = mkdtemp(pattern);
    setenv("ROUTELYNX_PELIX_HOST_DIR", path_.c_str(), 1);
  }
  ~TempHostDir() {
    unsetenv("ROUTELYNX_PELIX_HOST_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pelix::test
