#pragma once
// The telnet session object: a blocking console client on the caller's thread that logs in by
// recognising prompts, sends commands, collects replies and fires Progress while it waits.

#include "Libraries/Kestrum/CTelnetConnection.h"
#include "Libraries/Kestrum/CTelnetReceiver.h"
#include "Libraries/Kestrum/CTelnetSettings.h"
#include "Libraries/Kestrum/IOvTelnetE.h"

#include "Platform/com/ComObject.h"
#include "Platform/com/ConnectionPoint.h"
#include "Platform/com/Dispatch.h"
#include "Platform/win/TimeScale.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrum {

class COvTelnetE final : public platform::com::ComObject<
                             COvTelnetE, platform::com::DispatchImpl<COvTelnetE, IOvTelnetE>,
                             platform::com::SingleConnectionPointContainer<DIID__IOvTelnetEEvents>>,
                         private ReceiveOwner {
 public:
  // Calendar clock in whole seconds; replaceable so the Progress throttle can be tested.
  using Clock = std::int64_t (*)();
  static std::int64_t SystemClock();

  // Longest texts the members accept, in bytes of their UTF-8 form (the console's code page);
  // the buffer of FilterTelnetBuffer in UTF-16 units.
  static constexpr std::size_t kMaxReplyText = 19;
  static constexpr std::size_t kMaxPromptText = 49;
  static constexpr std::size_t kMaxHostText = 15;
  static constexpr std::size_t kMaxLoginText = 19;
  static constexpr std::size_t kMaxPasswordText = 99;
  static constexpr std::size_t kMaxCommandText = 249;
  static constexpr std::size_t kMaxDisconnectText = 99;
  static constexpr std::size_t kMaxWaitText = 99;
  static constexpr std::size_t kMaxFileNameText = 399;
  static constexpr std::size_t kMaxBufferText = 65835;

  explicit COvTelnetE(Clock clock = &SystemClock);
  ~COvTelnetE() override;

  static std::span<const platform::com::DispatchEntry> DispatchTable();

  HRESULT AddReplyLogin(BSTR login) noexcept override;
  HRESULT AddReplyPassword(BSTR password) noexcept override;
  HRESULT AddReplyPrompt(BSTR prompt) noexcept override;
  HRESULT ClearReplyAll() noexcept override;
  HRESULT ConnectX(std::uint32_t* result) noexcept override;
  HRESULT DisconnectX(BSTR command, std::uint32_t* result) noexcept override;
  HRESULT FilterTelnetBuffer(BSTR* buffer) noexcept override;
  HRESULT get_HostIP(BSTR* value) noexcept override;
  HRESULT put_HostIP(BSTR value) noexcept override;
  HRESULT get_HostPort(std::uint16_t* value) noexcept override;
  HRESULT put_HostPort(std::uint16_t value) noexcept override;
  HRESULT get_login(BSTR* value) noexcept override;
  HRESULT put_login(BSTR value) noexcept override;
  HRESULT get_password(BSTR* value) noexcept override;
  HRESULT put_password(BSTR value) noexcept override;
  HRESULT SendCommand1(BSTR command, std::uint32_t time_out,
                       std::uint32_t* result) noexcept override;
  HRESULT SendCommand2(BSTR command, std::uint32_t time_out, BSTR* reply,
                       std::uint32_t* result) noexcept override;
  HRESULT SendCommand3(BSTR command, std::uint32_t time_out, BSTR wait_string, BSTR* reply,
                       std::uint32_t* result) noexcept override;
  HRESULT get_TimeOutGlobal(std::uint32_t* value) noexcept override;
  HRESULT put_TimeOutGlobal(std::uint32_t value) noexcept override;
  HRESULT WaitString1(BSTR wait_string, std::uint32_t time_out,
                      std::uint32_t* result) noexcept override;
  HRESULT WaitString2(BSTR wait_string, std::uint32_t time_out, BSTR* reply,
                      std::uint32_t* result) noexcept override;
  HRESULT ClearReplyLogin() noexcept override;
  HRESULT ClearReplyPassword() noexcept override;
  HRESULT ClearReplyPrompt() noexcept override;
  HRESULT SendCommand4(BSTR command, std::uint32_t time_out, std::uint32_t isleep, BSTR* reply,
                       std::uint32_t* result) noexcept override;
  HRESULT SendCommand5(BSTR command, std::uint32_t time_out, BSTR file_name,
                       std::uint32_t* result) noexcept override;

  // Fires Progress when the clock has moved on by at least two seconds since the last firing.
  void TickProgress() override;
  std::int64_t CalendarSeconds() override { return clock_(); }
  std::uint32_t OwnPauseMs(std::uint32_t ms) override { return timeScale_.Pause(ms); }

  // The scale of the session's own pauses: the pause after each character of SendCommand4, the
  // pause between the menu choices of a login, the pause of the silence rule and the silence
  // that ends a login (as a listening window, once the prompt has shown). The time-outs
  // and the waits for the device's answer keep their length. The server sets it from its
  // settings file when it creates the object (Kestrum.ini beside Kestrum.so); unset, 1.
  void SetTimeScale(platform::win::TimeScale scale) { timeScale_ = scale; }

  // True when any text of `replies` occurs in `text`.
  static bool ContainsAnyReply(const std::string& text, const std::vector<std::string>& replies);
  // The device's prompt line from a reply text, by the first listed prompt that occurs in it.
  void CapturePromptLine(const std::string& text);
  // Removes the cursor escapes (ESC, ESC 7 and a "7" before an ESC) from a text.
  static std::string FilterBuffer(std::string text);
  static std::u16string FilterBuffer(std::u16string text);

  const std::string& PromptLine() const { return promptLine_; }
  int Socket() const { return stream_.Descriptor(); }

 private:
  std::uint32_t Login();
  // Sends `command` and CR, then waits for `expected`. Returns the wait's code.
  std::uint32_t Exchange(const std::string& command, std::uint32_t timeOut,
                         const std::string& expected, std::uint32_t pauseMs, std::string* reply);
  // Drops what the device has sent since the last reading ended, and the prompts the last
  // command still owes, before a command goes out.
  void DiscardUnclaimedInput();
  void CloseSocket();

  CTelnetSettings settings_;
  platform::inet::TcpStream stream_;
  std::size_t owedPrompts_ = 0;  // prompts the last command's reading ended before
  std::string promptLine_;
  std::int64_t lastProgress_;
  Clock clock_;
  platform::win::TimeScale timeScale_;
};

}  // namespace kestrum
