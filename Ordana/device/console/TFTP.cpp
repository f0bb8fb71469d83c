/*
 * Drives a firmware upload to the current device over FTP on three Qt timers. StartUpload reads
 * the file list for the model and firmware from PROSHIVKA.INI and checks each local file.
 * UploadNext then sends one file per nextFileTimer_ tick, while progressTimer_ moves the progress
 * bar each second. Once the bar nears its maximum and every file is out, checkTimer_ runs
 * CheckComplete, which tries to log in again until the device answers or the limit passes. Finish
 * stops all three timers and calls OnDone once per run. GetFile is a separate download with one
 * retry.
 */
#include "Ordana/device/console/TFTP.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/win/IniFile.h"
#include "Ordana/engine/TextCase.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

// The destructor clears this pointer when it points at the object being destroyed.
TFTP* FTP = nullptr;

namespace {

namespace fs = std::filesystem;

void Log(const std::string& line) { WriteLog(QString::fromStdString(line)); }

// Rounds up: CeilDiv(25000, 10000) is 3; a divisor of 0 or less returns a unchanged.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

}  // namespace

TFTP::TFTP(TSetup& state, IStepWaits& waits, IMessageBox* messages, TFTPTimings timings)
    : state_(state), waits_(waits), messages_(messages), timings_(timings) {
  // StartUpload replaces this interval with FtpDelaySec seconds before any file goes out.
  nextFileTimer_.setInterval(150 * timings_.secondMs);
  progressTimer_.setInterval(timings_.secondMs);
  checkTimer_.setInterval(timings_.checkMs);
  // Never early: the last check of the limit comes when the limit has passed.
  checkTimer_.setTimerType(Qt::PreciseTimer);
  // All timer work runs inside Guarded, so an exception ends the run through Finish instead of
  // leaving the event loop.
  connect(&nextFileTimer_, &QTimer::timeout, this, [this] { Guarded([this] { UploadNext(); }); });
  connect(&progressTimer_, &QTimer::timeout, this, [this] { Guarded([this] { ProgressTick(); }); });
  connect(&checkTimer_, &QTimer::timeout, this, [this] { Guarded([this] { CheckComplete(); }); });
}

TFTP::~TFTP() {
  // Stop does not call OnDone; only Finish does.
  Stop();
  if (FTP == this) FTP = nullptr;
}

// The model's section maps keys to firmware versions; the first key whose value equals firmware
// names the section whose values are the file lines. No later key is tried, whether that section
// is usable or not.
bool TFTP::LoadFileList(const std::string& model, const std::string& firmware) {
  files_.clear();
  const platform::win::IniFile ini(state_.ProgramDir + "PROSHIVKA.INI");
  for (const auto& [key, value] : ini.ReadSectionValues(model)) {
    if (value != firmware) continue;
    for (const auto& entry : ini.ReadSectionValues(key)) files_.push_back(entry.second);
    // A control byte would reach a file name, an FTP command line and the log: such a list is
    // as unusable as an empty one, and none of it is kept.
    const bool controlBytes = std::any_of(files_.begin(), files_.end(), [](const auto& entry) {
      return devicetext::HasControlCharacter(entry);
    });
    if (controlBytes) {
      files_.clear();
      Log("A file list entry of section " + key + " holds a control character");
    }
    if (!files_.empty()) return true;
    // Only a matching key with an empty or rejected list shows the message; no matching key
    // returns false silently.
    const QString text =
        "[007] " + (Lang ? Lang->GetText("ErrorFileListFU") : QStringLiteral("ErrorFileListFU"));
    if (messages_) messages_->Show(QStringLiteral("Сообщение"), text);
    WriteLog(text);
    Log("Device: " + model);
    Log("Firmware version: " + firmware);
    Log("New firmware: " + firmware);
    return false;
  }
  return false;
}

// Counts the same first matching section as LoadFileList, without its control-character check; 0
// when no key matches.
int TFTP::CountFiles(const std::string& model, const std::string& firmware) {
  const platform::win::IniFile ini(state_.ProgramDir + "PROSHIVKA.INI");
  for (const auto& [key, value] : ini.ReadSectionValues(model))
    if (value == firmware) return static_cast<int>(ini.ReadSectionValues(key).size());
  return 0;
}

std::optional<fs::path> TFTP::ResolveLocal(const std::string& programDir, const std::string& name,
                                           std::string& reason) {
  std::string text = devicetext::Trim(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.empty()) {
    reason = "no local file name";
    return std::nullopt;
  }
  const fs::path relative(text);
  // The drive-letter test rejects "C:/fw.bin" where is_absolute would not.
  if (relative.is_absolute() || (text.size() >= 2 && text[1] == ':')) {
    reason = "the local file " + name + " is not inside the program folder";
    return std::nullopt;
  }
  for (const auto& part : relative)
    if (part == "..") {
      reason = "the local file " + name + " leaves the program folder";
      return std::nullopt;
    }
  // A link inside the folder may still point out of it.
  std::error_code error;
  // weakly_canonical resolves links, so "fw/a.bin" under "/opt/p", with fw a link to "/tmp",
  // becomes "/tmp/a.bin"; relative to the base it starts with "..", and the file is rejected.
  const fs::path base = fs::weakly_canonical(fs::path(programDir), error);
  const fs::path full = fs::weakly_canonical(fs::path(programDir) / relative, error);
  if (error || full.lexically_relative(base).empty() ||
      *full.lexically_relative(base).begin() == "..") {
    reason = "the local file " + name + " leaves the program folder";
    return std::nullopt;
  }
  return full;
}

// Each line has the form "local->remote"; the first bad line stops the check. localPaths_ runs
// parallel to files_, and UploadNext reads it by the same index.
bool TFTP::CheckLocalFiles() {
  localPaths_.clear();
  for (const std::string& line : files_) {
    const auto arrow = line.find("->");
    std::string reason;
    std::optional<fs::path> path;
    if (arrow == std::string::npos || devicetext::Trim(line.substr(arrow + 2)).empty())
      reason = "the line \"" + line + "\" names no file on the device";
    else
      path = ResolveLocal(state_.ProgramDir, line.substr(0, arrow), reason);
    std::error_code error;
    if (path && !fs::is_regular_file(*path, error))
      reason = "the file " + path->string() + " is missing";
    else if (path && fs::file_size(*path, error) == 0)
      reason = "the file " + path->string() + " is empty";
    if (!reason.empty()) {
      Log("FTP: " + reason);
      return false;
    }
    localPaths_.push_back(*path);
  }
  return true;
}

std::string TFTP::Password() const {
  // Once a ROM-0 upload sets FactoryPasswordReset, later logins, including the checks after the
  // update, use the factory password.
  if (state_.FactoryPasswordReset) return state_.FactoryPassword;
  return state_.CurrentDevice ? state_.CurrentDevice->Password : std::string();
}

bool TFTP::Connect() {
  // CurrentDevice must be set; StartUpload checks it, and every other caller of Connect runs only
  // within that run.
  const TDev& device = *state_.CurrentDevice;
  client_.SetUser(device.Login);
  client_.SetPassword(Password());
  client_.SetHost(device.IP);
  return client_.Login();
}

void TFTP::StartUpload(std::uint16_t port) {
  // active_ is set before any Finish below, because Finish does nothing while inactive.
  Stop();
  active_ = true;
  anySent_ = false;
  const TDev* device = state_.CurrentDevice;
  if (!device) {
    Finish(false, "no current device");
    return;
  }
  const bool listed = LoadFileList(device->Model, state_.UpdateFirmware);
  // With FtpDelaySec 10 and FtpCheckLimitSec 25: a delay of 10 s, maxChecks_ 3, checkLimitMs_
  // 25000, and maxFailedConnects_ 3.
  const int delay = std::max(1, state_.FtpDelaySec);
  nextFileTimer_.setInterval(delay * timings_.secondMs);
  client_.SetPort(MapPort(port));
  nextIndex_ = 0;
  // 4 files at 10 s give a maximum of 40 and, below, a step_ of 10.
  maximum_ = static_cast<int>(files_.size()) * delay;
  position_ = 0;
  checks_ = failedConnects_ = 0;
  const int limitSec = std::max(1, state_.FtpCheckLimitSec);
  maxChecks_ = std::max(1, CeilDiv(limitSec * 1000, 10000));
  checkLimitMs_ = static_cast<qint64>(limitSec) * 1000;
  maxFailedConnects_ = std::max(1, CeilDiv(limitSec, delay));
  DoProgress();
  if (!listed || !CheckLocalFiles()) {
    WriteLog("[006] Firmware update cancel. Check files in SETUP.INI.");
    Finish(false, {});
    return;
  }
  step_ = static_cast<int>(
      std::lround(static_cast<double>(maximum_) / static_cast<double>(files_.size())));
  // The first file goes out at once; the timer starts only if files remain and the run is still
  // active.
  Guarded([this] { UploadNext(); });
  if (active_ && nextIndex_ < files_.size()) nextFileTimer_.start();
}

void TFTP::UploadNext() {
  if (!active_) return;
  if (nextIndex_ >= files_.size()) {
    nextFileTimer_.stop();
    return;
  }
  // uploadRunning_ keeps a second tick from starting an upload while one is under way; Running's
  // destructor disconnects and clears the flag on every exit, exceptions included.
  if (uploadRunning_) return;
  uploadRunning_ = true;
  progressTimer_.stop();
  struct Running {
    TFTP& ftp;
    ~Running() {
      ftp.client_.Disconnect();
      ftp.uploadRunning_ = false;
    }
  } running{*this};
  if (!Connect()) {
    Log(client_.LastError());
    // nextIndex_ is not advanced, so the next tick retries the same file; connectClock_ times a
    // run of failures from its first failure.
    if (failedConnects_++ == 0) connectClock_.start();
    // A device whose FTP side is not listening yet is given the whole limit on the system clock
    // as well, however short the rhythm: on a loaded machine its server may take seconds to open.
    const bool timeLeft =
        client_.LastFailureFoundNoServer() && connectClock_.elapsed() < checkLimitMs_;
    if (failedConnects_ >= maxFailedConnects_ && !timeLeft)
      Finish(false, "the device did not accept the FTP login for the upload");
    return;
  }
  failedConnects_ = 0;
  const std::string& line = files_[nextIndex_];
  const auto arrow = line.find("->");
  const std::string local = line.substr(0, arrow),
                    remote = devicetext::Trim(line.substr(arrow + 2));
  anySent_ = true;
  client_.Put(localPaths_[nextIndex_], remote);
  // The upload of ROM-0 switches Password() to the factory password.
  if (AsciiUpper(remote) == "ROM-0") state_.FactoryPasswordReset = true;
  Log("FTP: " + local + " -> " + remote);
  // The bar jumps to the file's start: step_ 10 at index 2 gives 20.
  position_ =
      static_cast<int>(std::lround(static_cast<double>(step_) * static_cast<double>(nextIndex_)));
  DoProgress();
  progressTimer_.start();
  ++nextIndex_;
  if (nextIndex_ < files_.size())
    nextFileTimer_.start();
  else
    nextFileTimer_.stop();
}

void TFTP::ProgressTick() {
  if (!active_) return;
  ++position_;
  DoProgress();
  // Stops 1% short of the maximum: 300 stops at 297, while 40 stops at 40 because lround(0.4) is
  // 0.
  if (position_ >= maximum_ - static_cast<int>(std::lround(maximum_ / 100.0))) {
    progressTimer_.stop();
    // A late next-file tick must not let the check begin before the last file went out.
    if (nextIndex_ >= files_.size()) {
      checkClock_.start();
      checkTimer_.start();
    }
  }
}

void TFTP::CheckComplete() {
  // checkRunning_ keeps overlapping ticks out while TryLogin waits; Checking clears it on every
  // exit.
  if (!active_ || checkRunning_) return;
  checkRunning_ = true;
  struct Checking {
    bool& flag;
    ~Checking() { flag = false; }
  } checking{checkRunning_};
  ++checks_;
  if (TryLogin()) {
    position_ = maximum_;
    WriteLog("Firmware update complete.");
    Finish(true, {});
    return;
  }
  // The checks a limit of ten-second rhythms holds, and the whole limit on the system clock: a
  // device restarting on a loaded machine is given its time however short the rhythm.
  if (active_ && checks_ >= maxChecks_ && checkClock_.elapsed() >= checkLimitMs_)
    Finish(false, "the device did not accept the FTP login again within " +
                      std::to_string(state_.FtpCheckLimitSec) + " s after the update");
}

// After a login it waits loginWaitMs and requires the link to still be up, so a device that
// accepts and then drops the session does not count as back.
bool TFTP::TryLogin() {
  try {
    const bool loggedIn = Connect();
    if (loggedIn) waits_.Wait(timings_.loginWaitMs);
    const bool connected = loggedIn && client_.Connected();
    client_.Disconnect();
    return connected;
  } catch (const std::exception&) {
    client_.Disconnect();
    return false;
  }
}

void TFTP::Finish(bool success, const std::string& reason) {
  // The active_ test makes OnDone fire at most once per run.
  if (!active_) return;
  active_ = false;
  nextFileTimer_.stop();
  progressTimer_.stop();
  checkTimer_.stop();
  if (!reason.empty()) Log("FTP: " + reason);
  if (success) DoProgress();
  if (OnDone) OnDone(success);
}

void TFTP::Stop() {
  active_ = false;
  nextFileTimer_.stop();
  progressTimer_.stop();
  checkTimer_.stop();
}

void TFTP::DoProgress() {
  if (OnProgress) OnProgress(0, maximum_, position_);
}

void TFTP::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    // Once the run has ended, an exception is only logged, and one of unknown type is dropped.
    if (active_)
      Finish(false, e.what());
    else
      Log(std::string("FTP: ") + e.what());
  } catch (...) {
    if (active_) Finish(false, "unknown error");
  }
}

void TFTP::GetFile(const std::string& remote, const fs::path& local) {
  const TDev* device = state_.CurrentDevice;
  if (!device) throw platform::inet::FtpError("FTP get: no current device");
  // The family's own port only for the family: a later download from another model uses 21.
  client_.SetPort(MapPort(IsSalvantoFamily(device->Model) ? 1221 : 21));
  client_.SetUser(device->Login);
  client_.SetPassword(device->Password);
  client_.SetHost(device->IP);
  // It logs in only when not already connected; one failure disconnects and retries once, and a
  // second failure disconnects and rethrows.
  const auto tryGet = [&] {
    if (!client_.Connected() && !client_.Login())
      throw platform::inet::FtpError(client_.LastError());
    client_.Get(remote, local);
  };
  try {
    tryGet();
  } catch (const std::exception&) {
    WriteLog("Second try to get fyle by ftp!");
    client_.Disconnect();
    try {
      tryGet();
    } catch (...) {
      client_.Disconnect();
      throw;
    }
  }
  client_.Disconnect();
}
