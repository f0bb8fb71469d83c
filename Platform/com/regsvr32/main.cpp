// regsvr32 [/s] [/u] FILE.so: registers (or unregisters) an in-process server by calling its own
// DllRegisterServer (or DllUnregisterServer). Exit codes: 0 done, 1 bad arguments, 3 the file did
// not load, 4 the entry point is missing, 5 the call failed, 6 the file is not one the component
// runtime would load (a relative path, or a file others may change). /s prints nothing.

#include "Platform/com/ComRuntime.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kBadArguments = 1;

void Usage() {
  std::fprintf(stderr,
               "Usage: regsvr32 [/u] [/s] FILE.so\n"
               "  /u  unregister the server\n"
               "  /s  silent; print no messages\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool silent = false;
  bool unregister = false;
  std::string file;
  bool badArguments = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && arg.size() == 2) {
      char option = static_cast<char>(arg[1] | 0x20);
      if (option == 's')
        silent = true;
      else if (option == 'u')
        unregister = true;
      else
        badArguments = true;
    } else if (file.empty()) {
      file = arg;
    } else {
      badArguments = true;
    }
  }
  if (badArguments || file.empty()) {
    if (!silent) Usage();
    return kBadArguments;
  }
  std::string message;
  platform::com::ServerFileResult result =
      platform::com::RegisterServerFile(file, unregister, nullptr, &message);
  if (!silent)
    std::fprintf(result == platform::com::ServerFileResult::Ok ? stdout : stderr, "%s\n",
                 message.c_str());
  return static_cast<int>(result);
}
