// A 4 MB firmware image posted as a multipart form to the simulated device's upload form on
// 127.0.0.1, as the web update sends it: the image streamed from its file, Basic credentials.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <stdexcept>

#include "Platform/inet/HttpClient.h"
#include "tools/devsim/ConsoleServer.h"

namespace {

const char* kUploadForm =
    "[device]\nlogin-style = none\n"
    "[route POST /goform/formUpload]\nuser = %login%\npassword = %password%\n"
    "image-part = binary\nreply = Upgrading\n";

void UploadImage(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  QTemporaryDir dir;
  const std::string image = dir.filePath("image.bin").toStdString();
  {
    std::string bytes = "V9.9 bench\n";
    bytes.resize(size, '\x5a');
    std::ofstream(image, std::ios::binary) << bytes;
  }
  devsim::ConsoleServer device(devsim::DeviceProfile::Parse(kUploadForm, "bench"));
  device.Start();
  platform::inet::HttpRequest request;
  request.method = "POST";
  request.url = "http://127.0.0.1:" + std::to_string(device.WebPort()) + "/goform/formUpload";
  request.auth = platform::inet::BasicAuth{"admin", "6381"};
  request.form = {platform::inet::HttpFormPart{.name = "binary", .file = image}};
  for (auto _ : state) {
    const platform::inet::HttpResult result = platform::inet::SendHttp(request);
    if (!result.Ok()) throw std::runtime_error("upload failed: " + result.error);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(UploadImage)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
