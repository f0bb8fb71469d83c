// Reference counting, QueryInterface, late binding by DISPID and connection points, on a small
// object with a dual interface and one event interface.

#include "Platform/com/ComObject.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ConnectionPoint.h"
#include "Platform/com/Dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::com;

namespace {

inline constexpr IID IID_ISample = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
inline constexpr IID DIID_SampleEvents = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56}};

struct ISample : IDispatch {
  using Base = IDispatch;
  static constexpr const IID& iid = IID_ISample;
  virtual HRESULT Join(BSTR left, std::uint32_t count, BSTR* joined,
                       std::uint32_t* length) noexcept = 0;
  virtual HRESULT Count(std::uint32_t* value) noexcept = 0;
  virtual HRESULT get_Port(std::uint16_t* value) noexcept = 0;
  virtual HRESULT put_Port(std::uint16_t value) noexcept = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) noexcept = 0;
  virtual HRESULT Swap(BSTR* text) noexcept = 0;

 protected:
  ~ISample() = default;
};

class Sample final : public ComObject<Sample, DispatchImpl<Sample, ISample>,
                                      SingleConnectionPointContainer<DIID_SampleEvents>> {
 public:
  static std::span<const DispatchEntry> dispatchTable() {
    static const DispatchEntry table[] = {
        dispatchMethod<&ISample::Join>(1, u"Join"),
        dispatchMethod<&ISample::Count>(2, u"Count"),
        dispatchGet<&ISample::get_Port>(3, u"Port"),
        dispatchPut<&ISample::put_Port>(3, u"Port"),
        dispatchGet<&ISample::get_Enabled>(4, u"Enabled"),
        dispatchMethod<&ISample::Swap>(5, u"Swap"),
    };
    return table;
  }

  // Repeats `left` `count` times; the length is the return value.
  HRESULT Join(BSTR left, std::uint32_t count, BSTR* joined,
               std::uint32_t* length) noexcept override {
    std::u16string text;
    for (std::uint32_t i = 0; i < count; ++i) text += bstrView(left);
    if (joined) *joined = allocBstr(text);
    if (length) *length = static_cast<std::uint32_t>(text.size());
    return S_OK;
  }
  HRESULT Count(std::uint32_t* value) noexcept override {
    *value = ++calls;
    return S_OK;
  }
  HRESULT get_Port(std::uint16_t* value) noexcept override {
    *value = port;
    return S_OK;
  }
  HRESULT put_Port(std::uint16_t value) noexcept override {
    port = value;
    return S_OK;
  }
  HRESULT get_Enabled(VARIANT_BOOL* value) noexcept override {
    *value = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT Swap(BSTR* text) noexcept override {
    SysFreeString(*text);
    *text = SysAllocString(u"swapped");
    return S_OK;
  }

  std::uint32_t calls = 0;
  std::uint16_t port = 23;
};

HRESULT invoke(IDispatch* object, DISPID id, std::uint16_t flags,
               std::vector<VARIANT> argsLastFirst, VARIANT* result = nullptr, bool namedPut = false,
               std::uint32_t* argumentError = nullptr) {
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{argsLastFirst.data(), namedPut ? &put : nullptr,
                    static_cast<std::uint32_t>(argsLastFirst.size()), namedPut ? 1u : 0u};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr,
                        argumentError);
}

}  // namespace

TEST(ComObject, AnswersItsInterfacesWithOneIdentityAndCountsReferences) {
  const long before = moduleLockCount();
  auto object = ComPtr<Sample>::adopt(Sample::create());
  EXPECT_EQ(moduleLockCount(), before + 1);

  auto viaDispatch = object.query<IDispatch>();
  auto viaSample = object.query<ISample>();
  auto viaContainer = object.query<IConnectionPointContainer>();
  ASSERT_TRUE(viaDispatch && viaSample && viaContainer);
  auto identityA = viaDispatch.query<IUnknown>();
  auto identityB = viaContainer.query<IUnknown>();
  EXPECT_EQ(identityA.get(), identityB.get());
  EXPECT_FALSE(object.query<IClassFactory>());

  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IConnectionPoint, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  viaDispatch.reset();
  viaSample.reset();
  viaContainer.reset();
  identityA.reset();
  identityB.reset();
  object.reset();
  EXPECT_EQ(moduleLockCount(), before);
}

TEST(ComClassFactory, CreatesObjectsAndRefusesAggregation) {
  auto factory = ComPtr<ClassFactory>::adopt(ClassFactory::create(&createObject<Sample>));
  ComPtr<ISample> sample;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISample, sample.putVoid()), S_OK);
  ASSERT_TRUE(sample);
  ComPtr<IUnknown> outer = sample.query<IUnknown>();
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, aggregated.putVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(aggregated);

  const long before = moduleLockCount();
  factory->LockServer(1);
  EXPECT_EQ(moduleLockCount(), before + 1);
  factory->LockServer(0);
  EXPECT_EQ(moduleLockCount(), before);
}

TEST(ComDispatch, FindsMembersByNameIgnoringCase) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  char16_t name[] = u"pORT";
  char16_t* names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, 3);
  char16_t unknown[] = u"Nothing";
  names[0] = unknown;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
            DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(ComDispatch, PassesArgumentsLastFirstAndFillsOutParametersAndTheReturnValue) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  Bstr left(u"ab");
  BSTR joined = nullptr;
  Variant result;
  // Join(left, 3, &joined) with the length as return value.
  ASSERT_EQ(invoke(object.get(), 1, DISPATCH_METHOD,
                   {variantByRef(VT_BSTR, &joined), variantUI4(3), variantBstr(left.get())},
                   result.get()),
            S_OK);
  EXPECT_EQ(bstrView(joined), u"ababab");
  EXPECT_EQ(result->vt, VT_UI4);
  EXPECT_EQ(result->ulVal, 6u);
  SysFreeString(joined);

  // All four arguments given: the length goes through its by-reference argument instead.
  std::uint32_t length = 0;
  BSTR second = nullptr;
  Bstr text(u"x");
  ASSERT_EQ(invoke(object.get(), 1, DISPATCH_METHOD,
                   {variantByRef(VT_UI4, &length), variantByRef(VT_BSTR, &second), variantI4(2),
                    variantBstr(text.get())}),
            S_OK);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(bstrView(second), u"xx");
  SysFreeString(second);
}

TEST(ComDispatch, ReadsAndWritesPropertiesWithTheNamedPutArgument) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  EXPECT_EQ(invoke(object.get(), 3, DISPATCH_PROPERTYPUT, {variantUI2(2323)}, nullptr, true), S_OK);
  EXPECT_EQ(object->port, 2323);
  EXPECT_EQ(invoke(object.get(), 3, DISPATCH_PROPERTYPUT, {variantUI2(1)}, nullptr, false),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(object->port, 2323);

  Variant port;
  EXPECT_EQ(invoke(object.get(), 3, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, port.get()), S_OK);
  EXPECT_EQ(port->vt, VT_UI2);
  EXPECT_EQ(port->uiVal, 2323);

  Variant enabled;
  EXPECT_EQ(invoke(object.get(), 4, DISPATCH_PROPERTYGET, {}, enabled.get()), S_OK);
  EXPECT_EQ(enabled->vt, VT_BOOL);
  EXPECT_EQ(enabled->boolVal, VARIANT_TRUE);
}

TEST(ComDispatch, ReplacesAnInOutText) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  BSTR text = SysAllocString(u"old");
  EXPECT_EQ(invoke(object.get(), 5, DISPATCH_METHOD, {variantByRef(VT_BSTR, &text)}), S_OK);
  EXPECT_EQ(bstrView(text), u"swapped");
  SysFreeString(text);
}

TEST(ComDispatch, RefusesBadCalls) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  std::uint32_t argumentError = 99;
  Bstr text(u"t");
  // The count given by value where a by-reference out-parameter is expected.
  EXPECT_EQ(
      invoke(object.get(), 2, DISPATCH_METHOD, {variantUI4(1)}, nullptr, false, &argumentError),
      DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 0u);
  EXPECT_EQ(object->calls, 0u);
  // A text where the count belongs (second argument, index 1 counted from the last).
  EXPECT_EQ(
      invoke(object.get(), 1, DISPATCH_METHOD, {variantBstr(text.get()), variantBstr(text.get())},
             nullptr, false, &argumentError),
      DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(invoke(object.get(), 1, DISPATCH_METHOD,
                   {variantUI4(0), variantBstr(text.get()), variantBstr(text.get())}, nullptr,
                   false, &argumentError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 1u);
  EXPECT_EQ(invoke(object.get(), 1, DISPATCH_METHOD,
                   {variantUI4(0), variantI4(-1), variantBstr(text.get())}),
            DISP_E_OVERFLOW);
  EXPECT_EQ(invoke(object.get(), 77, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(invoke(object.get(), 4, DISPATCH_PROPERTYPUT, {variantBool(true)}, nullptr, true),
            DISP_E_MEMBERNOTFOUND);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(object->Invoke(2, IID_ISample, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST(ComConnectionPoint, FiresToEverySinkInOrderAndStopsAfterUnadvise) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  auto container = object.query<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID_SampleEvents, point.put()), S_OK);
  ComPtr<IConnectionPoint> none;
  EXPECT_EQ(container->FindConnectionPoint(IID_ISample, none.put()), CONNECT_E_NOCONNECTION);
  IID eventIid{};
  point->GetConnectionInterface(&eventIid);
  EXPECT_EQ(eventIid, DIID_SampleEvents);

  std::vector<std::string> calls;
  auto first = ComPtr<DispatchSink>::adopt(DispatchSink::create(DIID_SampleEvents));
  auto second = ComPtr<DispatchSink>::adopt(DispatchSink::create(DIID_SampleEvents));
  std::uint32_t firstCookie = 0, secondCookie = 0;
  first->on(1, [&] { calls.push_back("first"); });
  // The second sink unadvises itself while it is being called; the firing is not disturbed.
  second->on(1, [&] {
    calls.push_back("second");
    point->Unadvise(secondCookie);
  });
  ASSERT_EQ(point->Advise(first.query<IUnknown>().get(), &firstCookie), S_OK);
  ASSERT_EQ(point->Advise(second.query<IUnknown>().get(), &secondCookie), S_OK);
  EXPECT_NE(firstCookie, 0u);
  EXPECT_NE(firstCookie, secondCookie);

  object->connectionPoint().fire(1);
  object->connectionPoint().fire(2);  // no handler: ignored
  object->connectionPoint().fire(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));

  EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
  EXPECT_EQ(point->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
  object->connectionPoint().fire(1);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(ComConnectionPoint, EventConnectionAdvisesAndUnadvisesWithItsScope) {
  auto object = ComPtr<Sample>::adopt(Sample::create());
  auto sink = ComPtr<DispatchSink>::adopt(DispatchSink::create(DIID_SampleEvents));
  int progress = 0;
  sink->on(1, [&] { ++progress; });
  {
    EventConnection connection;
    ASSERT_EQ(connection.connect(object.query<IUnknown>().get(), DIID_SampleEvents,
                                 sink.query<IUnknown>().get()),
              S_OK);
    EXPECT_EQ(object->connectionPoint().connectionCount(), 1u);
    object->connectionPoint().fire(1);
  }
  EXPECT_EQ(object->connectionPoint().connectionCount(), 0u);
  object->connectionPoint().fire(1);
  EXPECT_EQ(progress, 1);
}
