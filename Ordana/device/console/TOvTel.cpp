/*
 * Wraps the Kestrum telnet object as the wizard's console session. The constructor sets up COM,
 * creates the object, registers the login, password and prompt reply patterns and the default
 * host, port and login, and routes the object's Progress event to the progress handler. Connect
 * retries the login and keeps the exit command that Disconnect sends later. Every send passes
 * through Send and Call, which turn a failed object call into result 9 and convert the reply text
 * to UTF-8. BusyScope keeps Busy() true for as long as any call into the object is running.
 */
#include "Ordana/device/console/TOvTel.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"

#include "Libraries/Kestrum/IOvTelnetE.h"
#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/com/ConnectionPoint.h"

#include <stdexcept>

namespace {

constexpr int kFailed = 9;
// Longest reply that Narrow converts (1 << 20); a reply whose conversion gives no value becomes an
// empty string.
constexpr std::size_t kReplyLimit = 1 << 20;

struct CallFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Any result other than S_OK throws, including other success codes such as S_FALSE.
void Check(platform::com::HRESULT hr, const char* member) {
  if (hr != platform::com::S_OK)
    throw CallFailed(std::string("Kestrum.OvTelnetE: ") + member + " failed");
}

platform::com::Bstr Wide(const std::string& text) { return platform::com::Bstr::FromUtf8(text); }

std::string Narrow(const platform::com::Bstr& text) {
  return platform::com::NarrowUtf8(text.get(), kReplyLimit).value_or(std::string());
}

// A negative time throws CallFailed inside the invoke lambda, so Call catches it and returns 9
// without calling the object.
uint32_t Ms(int value) {
  if (value < 0) throw CallFailed("negative time");
  return static_cast<uint32_t>(value);
}

}  // namespace

TOvTel* OvTel = nullptr;

// The destructor first disconnects the event connection, then releases the sink and the object,
// and only then balances the constructor's CoInitialize.
struct TOvTel::Object {
  platform::com::ComPtr<kestrum::IOvTelnetE> telnet;
  platform::com::ComPtr<platform::com::DispatchSink> sink;
  platform::com::EventConnection progress;
  bool initialized = false;
  ~Object() {
    progress.Disconnect();
    sink.reset();
    telnet.reset();
    if (initialized) platform::com::CoUninitialize();
  }
};

// A counter rather than a flag: a progress handler that starts another call nests a second scope,
// and Busy() stays true until the outermost call returns.
class TOvTel::BusyScope {
 public:
  explicit BusyScope(TOvTel& session) : session_(session) { ++session_.busy_; }
  ~BusyScope() { --session_.busy_; }

 private:
  TOvTel& session_;
};

TOvTel::TOvTel(const std::string& password) : object_(std::make_unique<Object>()) {
  // Remembers whether CoInitialize succeeded, so the destructor calls CoUninitialize only in that
  // case.
  object_->initialized = platform::com::SUCCEEDED(platform::com::CoInitialize(nullptr));
  platform::com::CLSID clsid{};
  // object_ already exists at this point, so if this throws, its destructor still runs and undoes
  // the COM setup.
  if (platform::com::CLSIDFromProgID(kestrum::kProgIdOvTelnetE, &clsid) != platform::com::S_OK ||
      platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                                      kestrum::IOvTelnetE::iid,
                                      object_->telnet.PutVoid()) != platform::com::S_OK ||
      !object_->telnet)
    throw std::runtime_error("Kestrum.OvTelnetE cannot be created");
  kestrum::IOvTelnetE& t = *object_->telnet.get();
  // Clears any earlier patterns first. The patterns leave out the first letter, so "Login:" and
  // "login:" both end in "ogin:".
  Check(t.ClearReplyAll(), "ClearReplyAll");
  for (const char* login : {"ogin:", "name:"})
    Check(t.AddReplyLogin(Wide(login).get()), "AddReplyLogin");
  for (const char* prompt : {"assword:", "assword :"})
    Check(t.AddReplyPassword(Wide(prompt).get()), "AddReplyPassword");
  for (const char* prompt : {">", "#"})
    Check(t.AddReplyPrompt(Wide(prompt).get()), "AddReplyPrompt");
  Check(t.put_HostIP(Wide("192.168.1.1").get()), "HostIP");
  Check(t.put_HostPort(23), "HostPort");
  Check(t.put_login(Wide("admin").get()), "login");
  Check(t.put_password(Wide(password).get()), "password");
  Check(t.put_TimeOutGlobal(70000), "TimeOutGlobal");
  object_->sink = platform::com::ComPtr<platform::com::DispatchSink>::Adopt(
      platform::com::DispatchSink::Create(kestrum::DIID__IOvTelnetEEvents));
  // The object raises Progress while one of its blocking calls is running, so the handler runs
  // nested inside that call.
  object_->sink->On(kestrum::DISPID_Progress, [this] { DoProgress(); });
  Check(object_->progress.Connect(object_->telnet.Query<platform::com::IUnknown>().get(),
                                  kestrum::DIID__IOvTelnetEEvents,
                                  object_->sink.Query<platform::com::IUnknown>().get()),
        "Progress");
}

TOvTel::~TOvTel() = default;

void TOvTel::DoProgress() {
  if (onProgress_) onProgress_(*this);
}

void TOvTel::SetHost(const std::string& address) {
  Check(object_->telnet->put_HostIP(Wide(address).get()), "HostIP");
}

void TOvTel::SetPort(uint16_t port) { Check(object_->telnet->put_HostPort(port), "HostPort"); }

void TOvTel::SetPassword(const std::string& password) {
  Check(object_->telnet->put_password(Wide(password).get()), "password");
}

// With attempts <= 0 no login is tried and the result is 9. If ConnectX itself fails, result keeps
// the code from the previous attempt. Only result 0 sets connected_.
int TOvTel::Connect(int attempts, const std::string& exitCommand) {
  BusyScope busy(*this);
  connected_ = false;
  exitCommand_ = exitCommand;
  int result = kFailed;
  for (int i = 0; i < attempts; ++i) {
    uint32_t code = kFailed;
    if (object_->telnet->ConnectX(&code) == platform::com::S_OK) {
      result = static_cast<int>(code);
      // Set after every call that answered, even one with a nonzero code, because Disconnect's
      // one-second guard measures from this moment.
      lastConnect_ = std::chrono::steady_clock::now();
      everConnected_ = true;
    }
    if (result == 0) {
      connected_ = true;
      break;
    }
    uint32_t ignored = 0;
    // Drops the half-open session before the next attempt, sending no exit command.
    object_->telnet->DisconnectX(Wide("").get(), &ignored);
    // A refused login is never retried: the device may lock the account.
    if (result == 8) break;
  }
  return result;
}

int TOvTel::Disconnect() {
  int result = 0;
  // A device that is left within a second of the login may drop the exit command.
  if (everConnected_ && std::chrono::steady_clock::now() - lastConnect_ < std::chrono::seconds(1))
    SendCommand("blank command", 30000);
  if (!connected_) return result;
  connected_ = false;
  BusyScope busy(*this);
  uint32_t code = 0;
  // When the call fails, the result stays 0 after a 500 ms pause.
  if (object_->telnet->DisconnectX(Wide(exitCommand_).get(), &code) == platform::com::S_OK)
    result = static_cast<int>(code);
  else
    CancellableSleep(500);
  return result;
}

// Unlike Disconnect, this sends no blank command first, and a failed call returns 9.
int TOvTel::DisconnectWith(const std::string& command) {
  if (!connected_) return 0;
  connected_ = false;
  BusyScope busy(*this);
  uint32_t code = kFailed;
  if (object_->telnet->DisconnectX(Wide(command).get(), &code) != platform::com::S_OK)
    return kFailed;
  return static_cast<int>(code);
}

// Every send: an empty command is no call, the reply is cleared first, and a failed call or a
// negative time gives 9.
template <class Invoke>
int TOvTel::Send(const std::string& command, std::string* reply, Invoke invoke) {
  if (command.empty()) return 0;
  return Call(command, reply, invoke);
}

// The call itself: the object ends every command it is given with a CR, so an empty one is a
// line end alone.
template <class Invoke>
int TOvTel::Call(const std::string& command, std::string* reply, Invoke invoke) {
  if (reply) reply->clear();
  BusyScope busy(*this);
  try {
    platform::com::Bstr text;
    uint32_t code = kFailed;
    // Check throws on failure; the catch then returns 9, and the reply stays as cleared above.
    Check(invoke(*object_->telnet.get(), Wide(command).get(), text.Out(), &code), "send");
    if (reply) *reply = Narrow(text);
    return static_cast<int>(code);
  } catch (const CallFailed&) {
    return kFailed;
  }
}

int TOvTel::SendCommand(const std::string& command, int timeOut) {
  return Send(command, nullptr,
              [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR*,
                  uint32_t* code) { return t.SendCommand1(line, Ms(timeOut), code); });
}

int TOvTel::SendCommandReply(const std::string& command, int timeOut, std::string& reply) {
  return Send(command, &reply,
              [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR* text,
                  uint32_t* code) { return t.SendCommand2(line, Ms(timeOut), text, code); });
}

int TOvTel::SendCommandWait(const std::string& command, int timeOut, std::string& reply,
                            const std::string& waitString) {
  return Send(command, &reply,
              [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR* text,
                  uint32_t* code) {
                return t.SendCommand3(line, Ms(timeOut), Wide(waitString).get(), text, code);
              });
}

int TOvTel::SendCommandSlow(const std::string& command, int timeOut, std::string& reply,
                            int pause) {
  return Send(
      command, &reply,
      [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR* text,
          uint32_t* code) { return t.SendCommand4(line, Ms(timeOut), Ms(pause), text, code); });
}

int TOvTel::SendCommandToFile(const std::string& command, int timeOut,
                              const std::string& fileName) {
  return Send(
      command, nullptr,
      [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR*, uint32_t* code) {
        return t.SendCommand5(line, Ms(timeOut), Wide(fileName).get(), code);
      });
}

int TOvTel::SendLineEnd(int timeOut, std::string& reply, const std::string& waitString) {
  // Goes straight to Call, skipping Send's empty-command check, so the object receives an empty
  // line and adds its CR.
  return Call({}, &reply,
              [&](kestrum::IOvTelnetE& t, platform::com::BSTR line, platform::com::BSTR* text,
                  uint32_t* code) {
                // With no waitString the reply is read up to a registered prompt; otherwise it is
                // read until that text shows.
                return waitString.empty()
                           ? t.SendCommand2(line, Ms(timeOut), text, code)
                           : t.SendCommand3(line, Ms(timeOut), Wide(waitString).get(), text, code);
              });
}

void TOvTel::SendDeviceCommand(TXMLDevice& database, const std::string& section,
                               const std::string& key, std::string& reply, int timeOut) {
  std::string command;
  // If the lookup leaves command empty, Send makes no call and returns 0, and the clear below
  // ensures an empty reply is what gets logged.
  database.GetCommand(section, key, command);
  reply.clear();
  SendCommandReply(command, timeOut, reply);
  WriteLog(QString::fromStdString(reply));
}

void TOvTel::FilterBuffer(std::string& buffer) {
  // release hands the string to the object, which may replace it. Adopt then takes back whichever
  // string is there so it gets freed, and on failure buffer is left unchanged.
  platform::com::BSTR raw = Wide(buffer).release();
  const bool ok = object_->telnet->FilterTelnetBuffer(&raw) == platform::com::S_OK;
  const platform::com::Bstr text = platform::com::Bstr::Adopt(raw);
  if (ok) buffer = Narrow(text);
}
