#pragma once
// File transfer with the current device's FTP server: the firmware and configuration files that
// PROSHIVKA.INI lists for a model and firmware, uploaded one per interval so that the device can
// restart between files, followed by a progress estimate and a completion check (the device
// accepts an FTP login again); and single downloads for the diagnostics.
//
// Every wait is bounded: a device that never accepts the login again ends the update with
// OnDone(false) after the check limit, and OnDone fires exactly once per upload. The check limit
// is the device's time to come back and runs on the system clock; the checks' rhythm
// (TFTPTimings) is the wizard's own and may be shortened: a shorter rhythm checks more often, never
// for less time. Nothing escapes a timer slot. Local files resolve only inside the program folder.
//
//     TFTP ftp(state, waits, messages);
//     ftp.OnDone = [](bool success) { ... };
//     ftp.StartUpload(21);  // returns at once; the timers do the rest

#include "Platform/inet/FtpClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IMessageBox;
class IStepWaits;
class TSetup;

// Base of the transfer classes; owns nothing of its own.
class TProtokol {
 public:
  virtual ~TProtokol() = default;
};

// The lengths of the transfer's waits: seconds in the wizard; tests scale them down.
struct TFTPTimings {
  int secondMs = 1000;     // one unit of FTP_DELAY_CEC and one progress tick
  int checkMs = 10000;     // between completion checks
  int loginWaitMs = 2000;  // after each completion login
};

class TFTP : public QObject, public TProtokol {
 public:
  TFTP(TSetup& state, IStepWaits& waits, IMessageBox* messages, TFTPTimings timings = {});
  ~TFTP() override;

  // Fills the file list from PROSHIVKA.INI (model section, the first key whose value equals the
  // firmware exactly, then that section's "local->remote" values); true when it is not empty.
  bool LoadFileList(const std::string& model, const std::string& firmware);
  int CountFiles(const std::string& model, const std::string& firmware);
  // Uploads the files listed for the current device's model and UpdateFirmware to its port.
  void StartUpload(std::uint16_t port);
  // Downloads a file of the current device into a new local file, with one retry; throws
  // platform::inet::FtpError when both tries fail.
  void GetFile(const std::string& remote, const std::filesystem::path& local);
  // Ends a running upload without OnDone.
  void Stop();

  bool Running() const { return active_; }
  // Whether a file of the last upload began to go to the device (one cut short counts: part of it
  // may have arrived); false when none did (no login, no file, no answer).
  bool AnySent() const { return anySent_; }
  const std::vector<std::string>& FileList() const { return files_; }
  int Maximum() const { return maximum_; }
  int Position() const { return position_; }

  // A local name of PROSHIVKA.INI as a file of the program folder; nullopt with the reason when
  // it is empty, absolute or leaves the folder.
  static std::optional<std::filesystem::path> ResolveLocal(const std::string& programDir,
                                                           const std::string& name,
                                                           std::string& reason);

  // The port a device port is reached on; the device's own, tests point it elsewhere.
  std::function<std::uint16_t(std::uint16_t)> MapPort = [](std::uint16_t port) { return port; };

  std::function<void(bool success)> OnDone;
  std::function<void(int minimum, int maximum, int position)> OnProgress;

 private:
  void UploadNext();
  void ProgressTick();
  void CheckComplete();
  bool TryLogin();
  // Logs in as the current device (the factory password after a configuration reset).
  bool Connect();
  void Finish(bool success, const std::string& reason);
  void DoProgress();
  // Runs a slot's work; an error ends the upload instead of leaving the slot.
  void Guarded(const std::function<void()>& work);
  // Every listed file as a readable, non-empty file of the program folder; false with the
  // reason logged otherwise.
  bool CheckLocalFiles();
  std::string Password() const;

  TSetup& state_;
  IStepWaits& waits_;
  IMessageBox* messages_;
  TFTPTimings timings_;
  platform::inet::FtpClient client_;
  QTimer nextFileTimer_, progressTimer_, checkTimer_;
  // Since the completion checks began (system clock), and how long the device has for them.
  QElapsedTimer checkClock_, connectClock_;
  qint64 checkLimitMs_ = 0;
  std::vector<std::string> files_;
  std::vector<std::filesystem::path> localPaths_;
  std::size_t nextIndex_ = 0;
  int maximum_ = 0, position_ = 0, step_ = 0;
  int checks_ = 0, maxChecks_ = 0, failedConnects_ = 0, maxFailedConnects_ = 0;
  bool uploadRunning_ = false, checkRunning_ = false, active_ = false, anySent_ = false;
};

// The program's one transfer, made by the main window.
extern TFTP* FTP;
