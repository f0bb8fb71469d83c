/*
 * Runs each FTP operation as one libcurl transfer on a single reused handle: Login, Put and Get
 * check their names and files, then Run sets the shared options, wires the optional stop into
 * libcurl's progress function and performs the transfer through CallPumping. A failure records the
 * reason and whether a stop or a refused connection caused it, and drops the handle so its
 * connection is not reused; busy_ lets one call run at a time.
 */
#include "Platform/inet/FtpClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/CurlEasy.h"

namespace platform::inet {

namespace {

// libcurl passes size 1, so the item count is a byte count; a short write makes libcurl end the
// transfer with an error.
size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The stop of one call as libcurl's progress function sees it: raised from the main thread's
// rounds of events, or asked right there when the call runs in place.
struct StopAsk {
  // Written by the main thread's pumping and read by libcurl on the worker, hence atomic.
  std::atomic<bool> stopped{false};
  const std::function<bool()>* stop = nullptr;
  bool inPlace = false;
};

int AskStop(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& ask = *static_cast<StopAsk*>(data);
  // Running in place there are no rounds of events, so the stop function is asked from libcurl's
  // own progress calls; a nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
  if (ask.inPlace && (*ask.stop)()) ask.stopped = true;
  return ask.stopped ? 1 : 0;
}

}  // namespace

// Defined here, where CurlEasy is a complete type, as the unique_ptr's deleter needs.
FtpClient::FtpClient() = default;

FtpClient::~FtpClient() = default;

std::string FtpClient::Url(const std::string& remote) const {
  return "ftp://" + host_ + ":" + std::to_string(port_) + "/" + EscapePath(remote);
}

void FtpClient::CheckNames(const std::string& remote) const {
  if (host_.empty() || HasControlCharacter(host_) ||
      host_.find_first_of("/@:?#[] ") != std::string::npos)
    throw FtpError("FTP: bad host name \"" + host_ + "\"");
  if (HasControlCharacter(user_) || HasControlCharacter(password_))
    throw FtpError("FTP: the user name or password holds a control character");
  if (HasControlCharacter(remote)) throw FtpError("FTP: the remote name holds a control character");
}

// One bounded transfer on the worker thread; failures end the connection and throw FtpError.
// The handle, and with the first one libcurl, is made when a transfer needs it.
template <class F>
void FtpClient::Run(const char* what, F&& transfer) {
  // A call made from an event handled while another call pumps fails here, instead of locking the
  // same mutex twice.
  std::unique_lock lock(busy_, std::try_to_lock);
  if (!lock.owns_lock()) throw FtpError(std::string("FTP ") + what + ": another call is running");
  noServer_ = false;
  stopped_ = false;
  const auto fail = [&](const std::string& why) {
    connected_ = false;
    lastError_ =
        std::string("FTP ") + what + " " + host_ + ":" + std::to_string(port_) + ": " + why;
    throw FtpError(lastError_);
  };
  // Loading libcurl and making the handle run through CallPumping as the transfer does; the error
  // comes back as text and is thrown below.
  const std::string noHandle = CallPumping([this]() -> std::string {
    try {
      if (!curl_) curl_ = std::make_unique<CurlEasy>();
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  });
  if (!noHandle.empty()) fail(noHandle);
  CurlEasy& c = *curl_;
  c.Prepare("ftp", connectTimeoutMs_, callTimeoutMs_);
  c.Set(CURLOPT_USERNAME, user_.c_str());
  c.Set(CURLOPT_PASSWORD, password_.c_str());
  c.Set(CURLOPT_FTP_USE_EPSV, 0L);
  c.Set(CURLOPT_FTP_USE_EPRT, 0L);
  // That option takes whole seconds, rounded up here: 10000 ms gives 10, 1500 gives 2.
  c.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, (connectTimeoutMs_ + 999) / 1000);
  // "-" turns on active mode with libcurl's default local address.
  if (!passive_) c.Set(CURLOPT_FTPPORT, "-");
  StopAsk ask;
  if (stop_) {
    ask.stop = &stop_;
    ask.inPlace = !OnQtMainThread();
    // libcurl calls the progress function only while progress is switched on.
    c.Set(CURLOPT_NOPROGRESS, 0L);
    c.Set(CURLOPT_XFERINFOFUNCTION, AskStop);
    c.Set(CURLOPT_XFERINFODATA, static_cast<void*>(&ask));
  }
  const CURLcode code = CallPumping([&] { return transfer(c); },
                                    [&] {
                                      if (stop_ && stop_()) ask.stopped = true;
                                    });
  if (code != CURLE_OK) {
    // Only an abort that the stop raised counts as stopped; any other failure keeps libcurl's
    // description.
    stopped_ = ask.stopped && code == CURLE_ABORTED_BY_CALLBACK;
    const std::string why = stopped_ ? std::string("stopped") : c.Describe(code);
    noServer_ = code == CURLE_COULDNT_CONNECT;
    // A connection in an unknown state is dropped, not reused.
    CallPumping([this] { curl_.reset(); });
    fail(why);
  }
  connected_ = true;
  lastError_.clear();
}

bool FtpClient::Login() {
  noServer_ = false;
  try {
    CheckNames("");
    // NOBODY on the root URL connects and logs in without transferring a file.
    Run("login", [this](CurlEasy& c) {
      c.Set(CURLOPT_URL, Url("").c_str());
      c.Set(CURLOPT_NOBODY, 1L);
      return c.Perform();
    });
    return true;
  } catch (const FtpError& e) {
    connected_ = false;
    lastError_ = e.what();
    return false;
  }
}

void FtpClient::Put(const std::filesystem::path& local, const std::string& remote) {
  CheckNames(remote);
  if (remote.empty() || remote.back() == '/') throw FtpError("FTP put: no remote file name");
  const FilePtr file(std::fopen(local.c_str(), "rb"));
  if (!file) throw FtpError("FTP put: cannot open " + local.string() + ": " + std::strerror(errno));
  struct stat info {};
  // fstat on the opened file checks the very file that is sent and gives its size for INFILESIZE.
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
    throw FtpError("FTP put: " + local.string() + " is not a regular file");
  Run("put", [&](CurlEasy& c) {
    c.Set(CURLOPT_URL, Url(remote).c_str());
    c.Set(CURLOPT_UPLOAD, 1L);
    c.Set(CURLOPT_READDATA, static_cast<void*>(file.get()));
    c.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    return c.Perform();
  });
}

void FtpClient::Get(const std::string& remote, const std::filesystem::path& local) {
  CheckNames(remote);
  if (remote.empty() || remote.back() == '/') throw FtpError("FTP get: no remote file name");
  // O_EXCL makes an existing file fail here, before any path that could unlink it.
  const int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    throw FtpError("FTP get: cannot create " + local.string() + ": " + std::strerror(errno));
  FilePtr file(fdopen(fd, "wb"));
  if (!file) {
    ::close(fd);
    ::unlink(local.c_str());
    throw FtpError("FTP get: cannot write " + local.string());
  }
  try {
    Run("get", [&](CurlEasy& c) {
      c.Set(CURLOPT_URL, Url(remote).c_str());
      c.Set(CURLOPT_WRITEFUNCTION, WriteToFile);
      c.Set(CURLOPT_WRITEDATA, static_cast<void*>(file.get()));
      return c.Perform();
    });
    // Buffered data is written at fclose, so its failure fails the download too; release leaves
    // the catch nothing to close a second time.
    if (std::fclose(file.release()) != 0)
      throw FtpError("FTP get: cannot write " + local.string() + ": " + std::strerror(errno));
  } catch (...) {
    // Closed before the unlink, so no partial file stays behind.
    file.reset();
    ::unlink(local.c_str());
    throw;
  }
}

void FtpClient::Disconnect() {
  std::unique_lock lock(busy_, std::try_to_lock);
  if (!lock.owns_lock()) return;  // the running call ends its own connection on failure
  connected_ = false;
  if (!curl_) return;
  // Cleaning the handle sends QUIT on an open control connection; bounded as any call.
  CallPumping([this] { curl_.reset(); });
}

}  // namespace platform::inet
