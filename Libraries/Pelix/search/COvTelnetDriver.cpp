/*
 * Drives an automation object late-bound through IDispatch. The setters and methods each pack
 * their arguments into VARIANTs, and Invoke passes them with the fixed DISPIDs. Strings go in as
 * BSTRs built from UTF-8. The factory initialises a single-threaded apartment on the calling
 * thread and creates the object; the session then owns both. It releases the object and then
 * uninitialises the runtime when destroyed, so it must be destroyed on the thread that created it.
 */
#include "Libraries/Pelix/search/COvTelnetDriver.h"

#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/com/Variant.h"

#include <vector>

namespace pelix::search {
namespace {

// DISPIDs of the telnet session object.
constexpr platform::com::DISPID kAddReplyLogin = 1;
constexpr platform::com::DISPID kAddReplyPassword = 2;
constexpr platform::com::DISPID kAddReplyPrompt = 3;
constexpr platform::com::DISPID kConnectX = 5;
constexpr platform::com::DISPID kHostIP = 8;
constexpr platform::com::DISPID kLogin = 0xa;
constexpr platform::com::DISPID kPassword = 0xb;
constexpr platform::com::DISPID kSendCommand1 = 0xc;

// Any failure to reach the object reads as "no connection".
constexpr std::uint32_t kNoConnection = 9;

// Each TelnetSession call becomes one IDispatch::Invoke on the held object.
class COvTelnetDriver final : public TelnetSession {
 public:
  explicit COvTelnetDriver(platform::com::ComPtr<platform::com::IDispatch> dispatch)
      : dispatch_(std::move(dispatch)) {}
  ~COvTelnetDriver() override {
    // The object is released while the runtime is still initialised; uninitialising first would
    // leave the release with no runtime.
    dispatch_.reset();
    platform::com::CoUninitialize();
  }

  void AddReplyLogin(const std::string& text) override { CallWithText(kAddReplyLogin, text); }
  void AddReplyPassword(const std::string& text) override { CallWithText(kAddReplyPassword, text); }
  void AddReplyPrompt(const std::string& text) override { CallWithText(kAddReplyPrompt, text); }
  bool PutHostIP(const std::string& address) override { return Put(kHostIP, address); }
  bool PutLogin(const std::string& login) override { return Put(kLogin, login); }
  bool PutPassword(const std::string& password) override { return Put(kPassword, password); }

  // The object writes its result through the by-reference argument; a failed Invoke returns
  // kNoConnection instead of whatever was written.
  std::uint32_t ConnectX() override {
    std::uint32_t result = kNoConnection;
    std::vector<platform::com::VARIANT> args{
        platform::com::VariantByRef(platform::com::VT_UI4, &result)};
    if (Invoke(kConnectX, platform::com::DISPATCH_METHOD, args, nullptr) != platform::com::S_OK)
      return kNoConnection;
    return result;
  }

  std::uint32_t SendCommand1(const std::string& command, std::uint32_t timeoutMs) override {
    platform::com::Bstr text = platform::com::Bstr::FromUtf8(command);
    // IDispatch takes arguments last-first, so the timeout, the second parameter, comes before the
    // command text; text stays alive until Invoke returns.
    std::vector<platform::com::VARIANT> args{platform::com::VariantUI4(timeoutMs),
                                             platform::com::VariantBstr(text.get())};  // last first
    platform::com::Variant result;
    if (Invoke(kSendCommand1, platform::com::DISPATCH_METHOD, args, result.get()) !=
        platform::com::S_OK)
      return kNoConnection;
    // A return value of any type other than VT_UI4 also reads as no connection.
    return result->vt == platform::com::VT_UI4 ? result->ulVal : kNoConnection;
  }

 private:
  platform::com::HRESULT Invoke(platform::com::DISPID id, std::uint16_t flags,
                                std::vector<platform::com::VARIANT>& args,
                                platform::com::VARIANT* result) {
    // A property put must name its single argument DISPID_PROPERTYPUT with one named argument;
    // method calls pass no named arguments.
    platform::com::DISPID put = platform::com::DISPID_PROPERTYPUT;
    const bool isPut = flags == platform::com::DISPATCH_PROPERTYPUT;
    platform::com::DISPPARAMS params{args.data(), isPut ? &put : nullptr,
                                     static_cast<std::uint32_t>(args.size()), isPut ? 1u : 0u};
    // No exception info or argument-error index is requested, so only the HRESULT tells of a
    // failure.
    return dispatch_->Invoke(id, platform::com::IID_NULL, platform::com::LOCALE_USER_DEFAULT, flags,
                             &params, result, nullptr, nullptr);
  }
  // The HRESULT is dropped: these calls report no failure to the caller.
  void CallWithText(platform::com::DISPID id, const std::string& text) {
    Send(id, platform::com::DISPATCH_METHOD, text);
  }
  bool Put(platform::com::DISPID id, const std::string& text) {
    return Send(id, platform::com::DISPATCH_PROPERTYPUT, text) == platform::com::S_OK;
  }
  // Texts are UTF-8 on both sides: the object narrows them back to the same bytes.
  platform::com::HRESULT Send(platform::com::DISPID id, std::uint16_t flags,
                              const std::string& text) {
    // value owns the BSTR until Invoke has returned.
    platform::com::Bstr value = platform::com::Bstr::FromUtf8(text);
    std::vector<platform::com::VARIANT> args{platform::com::VariantBstr(value.get())};
    return Invoke(id, flags, args, nullptr);
  }

  platform::com::ComPtr<platform::com::IDispatch> dispatch_;
};

}  // namespace

std::unique_ptr<TelnetSession> CreateOvTelnetDriver() {
  // A negative HRESULT is failure; S_FALSE, meaning the thread was already initialised, counts as
  // success and is still balanced by the destructor's CoUninitialize.
  if (platform::com::CoInitializeEx(nullptr, platform::com::COINIT_APARTMENTTHREADED) < 0)
    return nullptr;
  platform::com::CLSID clsid{};
  platform::com::ComPtr<platform::com::IDispatch> dispatch;
  // A failed ProgID lookup, a failed creation or a null pointer all lead to the same cleanup, so
  // no initialisation is left unbalanced.
  if (platform::com::CLSIDFromProgID(u"Kestrum.OvTelnetE.1", &clsid) != platform::com::S_OK ||
      platform::com::CoCreateInstance(clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                                      platform::com::IID_IDispatch,
                                      dispatch.PutVoid()) != platform::com::S_OK ||
      !dispatch) {
    dispatch.reset();
    platform::com::CoUninitialize();
    return nullptr;
  }
  return std::make_unique<COvTelnetDriver>(std::move(dispatch));
}

}  // namespace pelix::search
