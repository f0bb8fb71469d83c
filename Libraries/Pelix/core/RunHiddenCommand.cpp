#include "Libraries/Pelix/core/RunHiddenCommand.h"

#include "Platform/process/ChildProcess.h"

namespace pelix::core {

namespace {
// The commands run here end within seconds; one that hangs is ended rather than the caller.
constexpr std::chrono::minutes kCommandBound{5};
}  // namespace

std::string RunHiddenCommand(const std::string& program,
                             const std::vector<std::string>& arguments) {
  platform::process::ProcessRequest request;
  request.argv.push_back(program);
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  auto result = platform::process::RunProcess(request, kCommandBound);
  return result ? result.value().output : std::string();
}

}  // namespace pelix::core
