#include "Libraries/Kestrum/COvTelnetE.h"

#include "Libraries/Kestrum/CTelnetSender.h"

#include "Platform/net/ConsoleText.h"

#include "Platform/win/TextConv.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

namespace kestrum {

namespace {

using platform::com::E_INVALIDARG;
using platform::com::S_OK;

// Texts handed back are widened from the console's code page (UTF-8).
BSTR Widen(const std::string& text) {
  return platform::com::AllocBstr(platform::win::Utf8ToUtf16(text));
}

void SetResult(std::uint32_t* result, std::uint32_t value) {
  if (result) *result = value;
}

void SetReply(BSTR* reply, const std::string& text) {
  if (reply) *reply = Widen(text);
}

void PauseMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Line ends as a console reads them: CR, LF, and CR LF as one.
std::size_t CountLineEnds(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') ++count;
  }
  return count;
}

std::size_t CountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

const platform::com::DispatchEntry kDispatchTable[] = {
    platform::com::DispatchMethod<&IOvTelnetE::AddReplyLogin>(DISPID_AddReplyLogin,
                                                              u"AddReplyLogin"),
    platform::com::DispatchMethod<&IOvTelnetE::AddReplyPassword>(DISPID_AddReplyPassword,
                                                                 u"AddReplyPassword"),
    platform::com::DispatchMethod<&IOvTelnetE::AddReplyPrompt>(DISPID_AddReplyPrompt,
                                                               u"AddReplyPrompt"),
    platform::com::DispatchMethod<&IOvTelnetE::ClearReplyAll>(DISPID_ClearReplyAll,
                                                              u"ClearReplyAll"),
    platform::com::DispatchMethod<&IOvTelnetE::ConnectX>(DISPID_ConnectX, u"ConnectX"),
    platform::com::DispatchMethod<&IOvTelnetE::DisconnectX>(DISPID_DisconnectX, u"DisconnectX"),
    platform::com::DispatchMethod<&IOvTelnetE::FilterTelnetBuffer>(DISPID_FilterTelnetBuffer,
                                                                   u"FilterTelnetBuffer"),
    platform::com::DispatchGet<&IOvTelnetE::get_HostIP>(DISPID_HostIP, u"HostIP"),
    platform::com::DispatchPut<&IOvTelnetE::put_HostIP>(DISPID_HostIP, u"HostIP"),
    platform::com::DispatchGet<&IOvTelnetE::get_HostPort>(DISPID_HostPort, u"HostPort"),
    platform::com::DispatchPut<&IOvTelnetE::put_HostPort>(DISPID_HostPort, u"HostPort"),
    platform::com::DispatchGet<&IOvTelnetE::get_login>(DISPID_login, u"login"),
    platform::com::DispatchPut<&IOvTelnetE::put_login>(DISPID_login, u"login"),
    platform::com::DispatchGet<&IOvTelnetE::get_password>(DISPID_password, u"password"),
    platform::com::DispatchPut<&IOvTelnetE::put_password>(DISPID_password, u"password"),
    platform::com::DispatchMethod<&IOvTelnetE::SendCommand1>(DISPID_SendCommand1, u"SendCommand1"),
    platform::com::DispatchMethod<&IOvTelnetE::SendCommand2>(DISPID_SendCommand2, u"SendCommand2"),
    platform::com::DispatchMethod<&IOvTelnetE::SendCommand3>(DISPID_SendCommand3, u"SendCommand3"),
    platform::com::DispatchGet<&IOvTelnetE::get_TimeOutGlobal>(DISPID_TimeOutGlobal,
                                                               u"TimeOutGlobal"),
    platform::com::DispatchPut<&IOvTelnetE::put_TimeOutGlobal>(DISPID_TimeOutGlobal,
                                                               u"TimeOutGlobal"),
    platform::com::DispatchMethod<&IOvTelnetE::WaitString1>(DISPID_WaitString1, u"WaitString1"),
    platform::com::DispatchMethod<&IOvTelnetE::WaitString2>(DISPID_WaitString2, u"WaitString2"),
    platform::com::DispatchMethod<&IOvTelnetE::ClearReplyLogin>(DISPID_ClearReplyLogin,
                                                                u"ClearReplyLogin"),
    platform::com::DispatchMethod<&IOvTelnetE::ClearReplyPassword>(DISPID_ClearReplyPassword,
                                                                   u"ClearReplyPassword"),
    platform::com::DispatchMethod<&IOvTelnetE::ClearReplyPrompt>(DISPID_ClearReplyPrompt,
                                                                 u"ClearReplyPrompt"),
    platform::com::DispatchMethod<&IOvTelnetE::SendCommand4>(DISPID_SendCommand4, u"SendCommand4"),
    platform::com::DispatchMethod<&IOvTelnetE::SendCommand5>(DISPID_SendCommand5, u"SendCommand5"),
};

}  // namespace

std::int64_t COvTelnetE::SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

COvTelnetE::COvTelnetE(Clock clock) : clock_(clock) { lastProgress_ = clock_(); }

// Unlike a plain release of the session's record, a released object does not leave its device
// connection open (the stream closes it): the console would stay busy until the process ends.
COvTelnetE::~COvTelnetE() = default;

std::span<const platform::com::DispatchEntry> COvTelnetE::DispatchTable() { return kDispatchTable; }

void COvTelnetE::TickProgress() {
  if (clock_() - lastProgress_ >= 2) {
    ConnectionPoint().Fire(DISPID_Progress);
    lastProgress_ = clock_();
  }
}

// ---- settings and lists ----

namespace {

// Text arguments are narrowed to UTF-8, the console's code page. One over its limit in bytes, or
// holding a lone surrogate, is refused whole, never cut: E_INVALIDARG and nothing changes.
template <class Apply>
HRESULT WithText(BSTR text, std::size_t limit, Apply&& apply) noexcept {
  try {
    std::optional<std::string> narrow = platform::com::NarrowUtf8(text, limit);
    if (!narrow) return E_INVALIDARG;
    apply(std::move(*narrow));
    return S_OK;
  } catch (...) {
    return platform::com::E_OUTOFMEMORY;
  }
}

}  // namespace

HRESULT COvTelnetE::AddReplyLogin(BSTR login) noexcept {
  return WithText(login, kMaxReplyText,
                  [&](std::string t) { settings_.loginReplies.push_back(std::move(t)); });
}

HRESULT COvTelnetE::AddReplyPassword(BSTR password) noexcept {
  return WithText(password, kMaxReplyText,
                  [&](std::string t) { settings_.passwordReplies.push_back(std::move(t)); });
}

HRESULT COvTelnetE::AddReplyPrompt(BSTR prompt) noexcept {
  return WithText(prompt, kMaxPromptText,
                  [&](std::string t) { settings_.prompts.push_back(std::move(t)); });
}

HRESULT COvTelnetE::ClearReplyAll() noexcept {
  settings_.loginReplies.clear();
  settings_.passwordReplies.clear();
  settings_.prompts.clear();
  return S_OK;
}

HRESULT COvTelnetE::ClearReplyLogin() noexcept {
  settings_.loginReplies.clear();
  return S_OK;
}

HRESULT COvTelnetE::ClearReplyPassword() noexcept {
  settings_.passwordReplies.clear();
  return S_OK;
}

HRESULT COvTelnetE::ClearReplyPrompt() noexcept {
  settings_.prompts.clear();
  return S_OK;
}

HRESULT COvTelnetE::get_HostIP(BSTR* value) noexcept {
  if (value) *value = Widen(settings_.hostAddress);
  return S_OK;
}

HRESULT COvTelnetE::put_HostIP(BSTR value) noexcept {
  return WithText(value, kMaxHostText,
                  [&](std::string t) { settings_.hostAddress = std::move(t); });
}

HRESULT COvTelnetE::get_HostPort(std::uint16_t* value) noexcept {
  if (value) *value = settings_.hostPort;
  return S_OK;
}

HRESULT COvTelnetE::put_HostPort(std::uint16_t value) noexcept {
  settings_.hostPort = value;
  return S_OK;
}

HRESULT COvTelnetE::get_login(BSTR* value) noexcept {
  if (value) *value = Widen(settings_.login);
  return S_OK;
}

HRESULT COvTelnetE::put_login(BSTR value) noexcept {
  return WithText(value, kMaxLoginText, [&](std::string t) { settings_.login = std::move(t); });
}

HRESULT COvTelnetE::get_password(BSTR* value) noexcept {
  if (value) *value = Widen(settings_.password);
  return S_OK;
}

HRESULT COvTelnetE::put_password(BSTR value) noexcept {
  return WithText(value, kMaxPasswordText,
                  [&](std::string t) { settings_.password = std::move(t); });
}

HRESULT COvTelnetE::get_TimeOutGlobal(std::uint32_t* value) noexcept {
  if (value) *value = settings_.timeOutGlobal;
  return S_OK;
}

HRESULT COvTelnetE::put_TimeOutGlobal(std::uint32_t value) noexcept {
  settings_.timeOutGlobal = value;
  return S_OK;
}

// ---- login ----

bool COvTelnetE::ContainsAnyReply(const std::string& text,
                                  const std::vector<std::string>& replies) {
  return std::any_of(replies.begin(), replies.end(), [&](const std::string& reply) {
    return text.find(reply) != std::string::npos;
  });
}

void COvTelnetE::CapturePromptLine(const std::string& text) {
  for (const std::string& prompt : settings_.prompts) {
    std::size_t position = text.find(prompt);
    if (position == std::string::npos) continue;
    // The cut keeps the prompt text's first character, with every byte of its UTF-8 form.
    std::size_t end = position + 1;
    if (static_cast<unsigned char>(text[position]) >= 0xC0)
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    std::string cut = text.substr(0, std::min(end, text.size()));
    std::size_t lineFeed = cut.rfind('\n');
    promptLine_ = lineFeed == std::string::npos ? cut : cut.substr(lineFeed + 1);
    return;
  }
}

std::uint32_t COvTelnetE::Login() {
  // A line end or another control character in the credentials would type lines of its own
  // into the console: such credentials are refused as a failed login, before anything is sent.
  if (platform::net::HasControlCharacter(settings_.login) ||
      platform::net::HasControlCharacter(settings_.password))
    return kTelnetLoginRefused;

  CTelnetConnection connection;
  connection.SetAddress(settings_.hostAddress, settings_.hostPort);

  std::vector<std::string> credentials = settings_.loginReplies;
  std::vector<std::string> passwords = settings_.passwordReplies;
  std::sort(credentials.begin(), credentials.end());
  std::sort(passwords.begin(), passwords.end());
  std::vector<std::string> merged;
  std::merge(credentials.begin(), credentials.end(), passwords.begin(), passwords.end(),
             std::back_inserter(merged));
  credentials = std::move(merged);

  TickProgress();
  // A session that is connected again drops its earlier connection; one that fails to connect
  // keeps it.
  int code = connection.Open(stream_);
  TickProgress();
  if (code != CTelnetConnection::kOk) return kTelnetNoConnection;
  owedPrompts_ = 0;

  CTelnetSender sender(stream_);
  CTelnetReceiver receiver(stream_, this);
  std::string reply;

  TickProgress();
  if (receiver.WaitAny(credentials, 7000, reply) != 0) return kTelnetNoConnection;

  TickProgress();
  if (ContainsAnyReply(reply, settings_.loginReplies)) {
    sender.SendText(settings_.login);
    sender.SendText("\r");
    TickProgress();
    if (receiver.WaitAny(settings_.passwordReplies, 1000, reply) == 0) {
      TickProgress();
      sender.SendText(settings_.password + "\r");
    }
  } else if (ContainsAnyReply(reply, settings_.passwordReplies)) {
    TickProgress();
    sender.SendText(settings_.password + "\r");
  } else {
    return kTelnetNoLoginPrompt;
  }

  // The login is over when the device falls silent without asking for the credentials again.
  // That silence is the session's own decision, so its two waits take the time scale, as
  // listening windows. Only a reply that already shows the prompt, or a menu's selection line,
  // is settled by the shortened silence: a device whose greeting comes slowly or in pieces has
  // shown neither yet when it ends, and is listened to again with the full silence, so that
  // nothing of it is missed and no menu choice goes to a console that is still greeting.
  TickProgress();
  receiver.SetSilenceWaits(static_cast<int>(timeScale_.Window(CTelnetReceiver::kFirstWaitMs)),
                           static_cast<int>(timeScale_.Window(CTelnetReceiver::kSecondWaitMs)));
  std::uint32_t ended = receiver.WaitAny(credentials, 700, reply);
  receiver.SetSilenceWaits(CTelnetReceiver::kFirstWaitMs, CTelnetReceiver::kSecondWaitMs);
  if (ended != 0 && timeScale_.Shortened() && !ContainsAnyReply(reply, settings_.prompts) &&
      !ContainsAnyReply(reply, settings_.menuSelectionReplies)) {
    std::string more;
    ended = receiver.WaitAny(credentials, 700, more);
    reply += more;
    // A login prompt cut between the two waits is still a refusal.
    if (ContainsAnyReply(reply, credentials)) ended = 0;
  }
  if (ended == 0) return kTelnetLoginRefused;

  TickProgress();
  if (ContainsAnyReply(reply, settings_.prompts)) {
    CapturePromptLine(reply);
    return kTelnetOk;
  }

  // No prompt yet: the console may be a menu; choose the items that lead to the command line.
  TickProgress();
  sender.SendText("24\r\n");
  PauseMs(static_cast<int>(timeScale_.Pause(300)));
  sender.SendText("8\r\n");
  if (receiver.WaitAny(settings_.prompts, 700, reply) == 0) {
    CapturePromptLine(reply);
    return kTelnetOk;
  }
  return kTelnetNoConnection;
}

HRESULT COvTelnetE::ConnectX(std::uint32_t* result) noexcept {
  try {
    SetResult(result, Login());
  } catch (...) {
    SetResult(result, kTelnetNoConnection);
  }
  return S_OK;
}

void COvTelnetE::CloseSocket() {
  if (stream_.IsOpen()) CTelnetConnection::Close(stream_);
}

HRESULT COvTelnetE::DisconnectX(BSTR command, std::uint32_t* result) noexcept {
  std::uint32_t code = kTelnetOk;
  try {
    std::optional<std::string> narrow = platform::com::NarrowUtf8(command, kMaxDisconnectText);
    if (!narrow)
      code = kTelnetReceiveFailed;  // refused whole; the connection is still closed
    else if (!narrow->empty())
      Exchange(*narrow, 100, promptLine_, 0, nullptr);
  } catch (...) {
  }
  CloseSocket();
  SetResult(result, code);
  return S_OK;
}

// ---- commands ----

std::uint32_t COvTelnetE::Exchange(const std::string& command, std::uint32_t timeOut,
                                   const std::string& expected, std::uint32_t pauseMs,
                                   std::string* reply) {
  CTelnetSender sender(stream_);
  CTelnetReceiver receiver(stream_, this);
  const std::string sent = command + "\r";
  DiscardUnclaimedInput();
  // The pause is taken as signed, as the sender takes it: only a value above 0 pauses, and only
  // such a pause takes the scale. Every byte still leaves on its own, in order.
  if (static_cast<std::int32_t>(pauseMs) > 0) pauseMs = timeScale_.Pause(pauseMs);
  sender.SendText(sent, pauseMs);
  std::string text;
  std::uint32_t code = receiver.WaitString(expected, timeOut, text);
  // A device answers every line with a prompt, so a command that held line ends of its own is
  // owed more than the one prompt that ended the reading.
  const std::size_t lines = CountLineEnds(sent);
  const std::size_t seen = std::max<std::size_t>(1, CountOccurrences(text, promptLine_));
  owedPrompts_ = code == kTelnetOk && !promptLine_.empty() && lines > seen ? lines - seen : 0;
  if (reply) *reply = std::move(text);
  return code;
}

// A reading ends at the first chunk that holds the text it waits for; what the device says after
// that chunk (the prompts for a command's own line ends, a late echo) belongs to no command. Left
// in the socket, it would end the next command's reading at once and every later reply would be
// one command behind. Prompts still owed may not have arrived yet: they are waited for, each
// wait as long as a reading's first. The waits for a text alone keep what is there: the text they
// wait for may be in it.
void COvTelnetE::DiscardUnclaimedInput() {
  char chunk[4096];
  while (owedPrompts_ > 0 &&
         stream_.WaitReadable(CTelnetReceiver::kFirstWaitMs) == platform::inet::Readiness::Ready) {
    const long received = stream_.Receive(chunk, sizeof chunk);
    if (received <= 0) break;
    const std::size_t prompts =
        CountOccurrences(std::string_view(chunk, static_cast<std::size_t>(received)), promptLine_);
    owedPrompts_ -= std::min(owedPrompts_, prompts);
  }
  owedPrompts_ = 0;
  stream_.DiscardPending();
}

namespace {

// Runs a command member: texts over their limits refuse the whole call with result 3, nothing sent.
template <class Run>
HRESULT RunCommand(std::uint32_t* result, BSTR* reply, Run&& run) noexcept {
  try {
    std::string text;
    std::optional<std::uint32_t> code = run(text);
    if (!code) {
      SetResult(result, kTelnetReceiveFailed);
      SetReply(reply, std::string());
      return S_OK;
    }
    SetResult(result, *code);
    SetReply(reply, text);
  } catch (...) {
    SetResult(result, kTelnetReceiveFailed);
  }
  return S_OK;
}

}  // namespace

HRESULT COvTelnetE::SendCommand1(BSTR command, std::uint32_t time_out,
                                 std::uint32_t* result) noexcept {
  return RunCommand(result, nullptr, [&](std::string&) -> std::optional<std::uint32_t> {
    auto text = platform::com::NarrowUtf8(command, kMaxCommandText);
    if (!text) return std::nullopt;
    return Exchange(*text, time_out, promptLine_, 0, nullptr);
  });
}

HRESULT COvTelnetE::SendCommand2(BSTR command, std::uint32_t time_out, BSTR* reply,
                                 std::uint32_t* result) noexcept {
  return RunCommand(result, reply, [&](std::string& out) -> std::optional<std::uint32_t> {
    auto text = platform::com::NarrowUtf8(command, kMaxCommandText);
    if (!text) return std::nullopt;
    return Exchange(*text, time_out, promptLine_, 0, &out);
  });
}

HRESULT COvTelnetE::SendCommand3(BSTR command, std::uint32_t time_out, BSTR wait_string,
                                 BSTR* reply, std::uint32_t* result) noexcept {
  return RunCommand(result, reply, [&](std::string& out) -> std::optional<std::uint32_t> {
    auto text = platform::com::NarrowUtf8(command, kMaxCommandText);
    auto expected = platform::com::NarrowUtf8(wait_string, kMaxWaitText);
    if (!text || !expected) return std::nullopt;
    return Exchange(*text, time_out, *expected, 0, &out);
  });
}

HRESULT COvTelnetE::SendCommand4(BSTR command, std::uint32_t time_out, std::uint32_t isleep,
                                 BSTR* reply, std::uint32_t* result) noexcept {
  return RunCommand(result, reply, [&](std::string& out) -> std::optional<std::uint32_t> {
    auto text = platform::com::NarrowUtf8(command, kMaxCommandText);
    if (!text) return std::nullopt;
    return Exchange(*text, time_out, promptLine_, isleep, &out);
  });
}

HRESULT COvTelnetE::SendCommand5(BSTR command, std::uint32_t time_out, BSTR file_name,
                                 std::uint32_t* result) noexcept {
  return RunCommand(result, nullptr, [&](std::string&) -> std::optional<std::uint32_t> {
    auto text = platform::com::NarrowUtf8(command, kMaxCommandText);
    auto file = platform::com::NarrowUtf8(file_name, kMaxFileNameText);
    if (!text || !file) return std::nullopt;
    DiscardUnclaimedInput();
    CTelnetSender(stream_).SendText(*text + "\r");
    CTelnetReceiver receiver(stream_, this);
    return receiver.WaitStringToFile(promptLine_, time_out, *file);
  });
}

HRESULT COvTelnetE::WaitString1(BSTR wait_string, std::uint32_t time_out,
                                std::uint32_t* result) noexcept {
  return RunCommand(result, nullptr, [&](std::string&) -> std::optional<std::uint32_t> {
    auto expected = platform::com::NarrowUtf8(wait_string, kMaxWaitText);
    if (!expected) return std::nullopt;
    return CTelnetReceiver(stream_, this).WaitString(*expected, time_out);
  });
}

HRESULT COvTelnetE::WaitString2(BSTR wait_string, std::uint32_t time_out, BSTR* reply,
                                std::uint32_t* result) noexcept {
  return RunCommand(result, reply, [&](std::string& out) -> std::optional<std::uint32_t> {
    auto expected = platform::com::NarrowUtf8(wait_string, kMaxWaitText);
    if (!expected) return std::nullopt;
    return CTelnetReceiver(stream_, this).WaitString(*expected, time_out, out);
  });
}

// ---- filtering ----

namespace {

// Removes cursor escapes: ESC 7 as a pair, any other ESC alone, and a "7" just before a removed
// ESC. An ESC among the last two characters stays. ESC and "7" are ASCII, so the rules read the
// same on UTF-8 bytes and on UTF-16 units.
template <class Text>
Text FilterEscapes(Text text) {
  for (;;) {
    std::size_t p = text.find(typename Text::value_type(0x1b));
    if (p == Text::npos || p + 2 >= text.size()) return text;
    if (text[p + 1] == '7')
      text.erase(p, 2);
    else
      text.erase(p, 1);
    if (p != 0 && text[p - 1] == '7') text.erase(p - 1, 1);
  }
}

}  // namespace

std::string COvTelnetE::FilterBuffer(std::string text) { return FilterEscapes(std::move(text)); }

std::u16string COvTelnetE::FilterBuffer(std::u16string text) {
  return FilterEscapes(std::move(text));
}

// The buffer is filtered as it stands, without narrowing: nothing in it goes to a device, and a
// reply handed back (at most 65835 bytes, so as many units) always fits, even when the device's
// bytes were not UTF-8 and widened to several bytes' worth each.
HRESULT COvTelnetE::FilterTelnetBuffer(BSTR* buffer) noexcept {
  if (!buffer) return S_OK;
  try {
    std::u16string_view units = platform::com::BstrView(*buffer);
    units = units.substr(0, units.find(u'\0'));
    if (units.size() > kMaxBufferText) return E_INVALIDARG;
    BSTR filtered = platform::com::AllocBstr(FilterBuffer(std::u16string(units)));
    if (!filtered) return platform::com::E_OUTOFMEMORY;
    platform::com::SysFreeString(*buffer);
    *buffer = filtered;
  } catch (...) {
    return platform::com::E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace kestrum
