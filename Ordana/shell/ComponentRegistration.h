#pragma once
// Registration of the wizard's component servers at every start.

#include <QString>
#include <functional>
#include <future>
#include <string>
#include <vector>

// Runs "regsvr32 /s" for Pelix.so and then Kestrum.so of the program folder,
// with a short wait between the two. The results are only logged (a failure with
// the tool's exit code): a server that did not register shows when its objects
// cannot be created. A tool that others could change is not run at all.
void RegisterComponentServers(const QString& programDir, const std::function<void(int ms)>& wait,
                              const std::function<void(const std::string&)>& writeLog);

// The same registration started on a worker thread when the program starts, so that the two
// programs and the wait between them overlap the making of the windows and stores; the wait is
// the wizard's one slice of 100 ms. Finish() (at the first activation, before the servers' objects
// are made) waits for its end and writes its log lines there, in order. The destructor waits too.
//
//     ComponentRegistrationRun registration(programDir);  // at start
//     ...
//     registration.Finish(writeLog);                      // at the first activation
class ComponentRegistrationRun {
 public:
  explicit ComponentRegistrationRun(const QString& programDir);
  ~ComponentRegistrationRun();
  ComponentRegistrationRun(const ComponentRegistrationRun&) = delete;
  ComponentRegistrationRun& operator=(const ComponentRegistrationRun&) = delete;

  // Returns once both registrations have ended; a second call does nothing.
  void Finish(const std::function<void(const std::string&)>& writeLog);

 private:
  std::future<std::vector<std::string>> run_;
};
