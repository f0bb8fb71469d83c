#include "COvTelnetDriver.h"

#include "Platform/com/Bstr.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ComRuntime.h"
#include "Platform/com/Variant.h"

#include <vector>

namespace pelix::search {
namespace {

// DISPIDs of the telnet session object.
constexpr com::DISPID kAddReplyLogin = 1;
constexpr com::DISPID kAddReplyPassword = 2;
constexpr com::DISPID kAddReplyPrompt = 3;
constexpr com::DISPID kConnectX = 5;
constexpr com::DISPID kHostIP = 8;
constexpr com::DISPID kLogin = 0xa;
constexpr com::DISPID kPassword = 0xb;
constexpr com::DISPID kSendCommand1 = 0xc;

// Any failure to reach the object reads as "no connection".
constexpr std::uint32_t kNoConnection = 9;

class COvTelnetDriver final : public TelnetSession {
 public:
  explicit COvTelnetDriver(com::ComPtr<com::IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}
  ~COvTelnetDriver() override {
    dispatch_.reset();
    com::CoUninitialize();
  }

  void AddReplyLogin(const std::string& text) override { CallWithText(kAddReplyLogin, text); }
  void AddReplyPassword(const std::string& text) override { CallWithText(kAddReplyPassword, text); }
  void AddReplyPrompt(const std::string& text) override { CallWithText(kAddReplyPrompt, text); }
  bool PutHostIP(const std::string& address) override { return Put(kHostIP, address); }
  bool PutLogin(const std::string& login) override { return Put(kLogin, login); }
  bool PutPassword(const std::string& password) override { return Put(kPassword, password); }

  std::uint32_t ConnectX() override {
    std::uint32_t result = kNoConnection;
    std::vector<com::VARIANT> args{com::variantByRef(com::VT_UI4, &result)};
    if (Invoke(kConnectX, com::DISPATCH_METHOD, args, nullptr) != com::S_OK) return kNoConnection;
    return result;
  }

  std::uint32_t SendCommand1(const std::string& command, std::uint32_t timeoutMs) override {
    com::Bstr text = com::Bstr::fromUtf8(command);
    std::vector<com::VARIANT> args{com::variantUI4(timeoutMs), com::variantBstr(text.get())};  // last first
    com::Variant result;
    if (Invoke(kSendCommand1, com::DISPATCH_METHOD, args, result.get()) != com::S_OK) return kNoConnection;
    return result->vt == com::VT_UI4 ? result->ulVal : kNoConnection;
  }

 private:
  com::HRESULT Invoke(com::DISPID id, std::uint16_t flags, std::vector<com::VARIANT>& args, com::VARIANT* result) {
    com::DISPID put = com::DISPID_PROPERTYPUT;
    const bool isPut = flags == com::DISPATCH_PROPERTYPUT;
    com::DISPPARAMS params{args.data(), isPut ? &put : nullptr, static_cast<std::uint32_t>(args.size()),
                           isPut ? 1u : 0u};
    return dispatch_->Invoke(id, com::IID_NULL, com::LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
  }
  void CallWithText(com::DISPID id, const std::string& text) { Send(id, com::DISPATCH_METHOD, text); }
  bool Put(com::DISPID id, const std::string& text) { return Send(id, com::DISPATCH_PROPERTYPUT, text) == com::S_OK; }
  // Texts are UTF-8 on both sides: the object narrows them back to the same bytes.
  com::HRESULT Send(com::DISPID id, std::uint16_t flags, const std::string& text) {
    com::Bstr value = com::Bstr::fromUtf8(text);
    std::vector<com::VARIANT> args{com::variantBstr(value.get())};
    return Invoke(id, flags, args, nullptr);
  }

  com::ComPtr<com::IDispatch> dispatch_;
};

}  // namespace

std::unique_ptr<TelnetSession> CreateOvTelnetDriver() {
  if (com::CoInitializeEx(nullptr, com::COINIT_APARTMENTTHREADED) < 0) return nullptr;
  com::CLSID clsid{};
  com::ComPtr<com::IDispatch> dispatch;
  if (com::CLSIDFromProgID(u"Kestrum.OvTelnetE.1", &clsid) != com::S_OK ||
      com::CoCreateInstance(clsid, nullptr, com::CLSCTX_INPROC_SERVER, com::IID_IDispatch, dispatch.putVoid()) !=
          com::S_OK ||
      !dispatch) {
    dispatch.reset();
    com::CoUninitialize();
    return nullptr;
  }
  return std::make_unique<COvTelnetDriver>(std::move(dispatch));
}

}  // namespace pelix::search
