#pragma once
#include <string>

namespace pelix::core {

// The search log logads.txt in the host folder. Every entry is appended as: the prefix (normally a
// line break), the local date and time "dd.mm.yy HH:MM:SS" and " : ", then the text and the value.
// Line feeds are written as CR LF. Writes of all objects and threads of the process are serialised,
// and a failure to write never reaches the caller.
class CLogFile {
 public:
  CLogFile();
  explicit CLogFile(std::string path);

  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  const std::string& Path() const { return path_; }

  // The entry writer: prefix, time flag, text, value.
  void Write(const std::string& prefix, bool withTime, const std::string& text,
             const std::string& value);
  // The usual entry: a new line with the time, the text and the value.
  void Write(const std::string& text, const std::string& value = {});

 private:
  std::string path_;
  bool enabled_ = true;
};

}  // namespace pelix::core
