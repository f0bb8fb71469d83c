#pragma once
#include <string>

namespace pelix::core {

// The folder of the executable of the process that loaded the server (not of the server file),
// with a trailing slash. logads.txt, result.ini, rback.ini and the saved interface settings live
// there. The environment variable ROUTELYNX_PELIX_HOST_DIR overrides it (tests).
std::string GetHostDirectory();

// Deletes a file; any failure (missing, locked) gives false and nothing else.
bool DeleteFileQuietly(const std::string& path);

}  // namespace pelix::core
