#pragma once
#include <string>
#include <vector>

namespace pelix::core {

// Runs a program hidden and returns what it printed on standard output and error. It is started
// with an argument vector (never through a shell), with no standard input, and is waited for and
// reaped; a program that cannot be started yields an empty text at once. A program name without
// a slash is looked up in PATH.
std::string RunHiddenCommand(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace pelix::core
