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

// Interface identifier of ISample, which its iid member refers to; Invoke must be given IID_NULL
// instead, and passing this id as the interface argument is refused with DISP_E_UNKNOWNINTERFACE.
inline constexpr IID IID_ISample = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// Event interface id: Sample's single connection point is keyed on it, FindConnectionPoint answers
// only this id, and both DispatchSink objects are created for it.
inline constexpr IID DIID_SampleEvents = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56}};

// Dual interface: the same members are called through the vtable and, by DISPID, through
// IDispatch::Invoke using the entries of Sample::DispatchTable.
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
  // Protected and non-virtual, so code outside the hierarchy cannot delete through an ISample
  // pointer; the object's lifetime ends through Release.
  ~ISample() = default;
};

// Joins reference counting, late binding and one connection point for DIID_SampleEvents in one
// object; the first test checks that every interface it answers leads to the same IUnknown.
class Sample final : public ComObject<Sample, DispatchImpl<Sample, ISample>,
                                      SingleConnectionPointContainer<DIID_SampleEvents>> {
 public:
  // Port has two entries with the same DISPID 3, one getter and one setter, so Invoke chooses
  // between them by the PROPERTYGET or PROPERTYPUT flag; Enabled (4) has only a getter, so a put
  // on it gives DISP_E_MEMBERNOTFOUND.
  static std::span<const DispatchEntry> DispatchTable() {
    // A function-local static is built once, on the first call, so the span returned below stays
    // valid for the rest of the program.
    static const DispatchEntry table[] = {
        DispatchMethod<&ISample::Join>(1, u"Join"),
        DispatchMethod<&ISample::Count>(2, u"Count"),
        DispatchGet<&ISample::get_Port>(3, u"Port"),
        DispatchPut<&ISample::put_Port>(3, u"Port"),
        DispatchGet<&ISample::get_Enabled>(4, u"Enabled"),
        DispatchMethod<&ISample::Swap>(5, u"Swap"),
    };
    return table;
  }

  // Repeats `left` `count` times; the length is the return value.
  HRESULT Join(BSTR left, std::uint32_t count, BSTR* joined,
               std::uint32_t* length) noexcept override {
    // Example: left "ab" with count 3 builds "ababab", and the length is 6 code units; a count of
    // 0 builds an empty text.
    std::u16string text;
    for (std::uint32_t i = 0; i < count; ++i) text += BstrView(left);
    // Both outputs are optional. With three dispatch arguments, joined is filled and the length
    // comes back as the return value; with four, the length goes through its by-reference
    // argument.
    if (joined) *joined = AllocBstr(text);
    if (length) *length = static_cast<std::uint32_t>(text.size());
    return S_OK;
  }
  // Pre-increment, so the first call returns 1. RefusesBadCalls expects calls to stay 0 when the
  // arguments are rejected, which shows the method was never entered.
  HRESULT Count(std::uint32_t* value) noexcept override {
    *value = ++calls;
    return S_OK;
  }
  // Reported through dispatch as VT_UI2, the variant type that matches std::uint16_t.
  HRESULT get_Port(std::uint16_t* value) noexcept override {
    *value = port;
    return S_OK;
  }
  // Any 16-bit value is accepted; there is no range check beyond the parameter type.
  HRESULT put_Port(std::uint16_t value) noexcept override {
    port = value;
    return S_OK;
  }
  HRESULT get_Enabled(VARIANT_BOOL* value) noexcept override {
    *value = VARIANT_TRUE;
    return S_OK;
  }
  // In/out text: the caller's string is freed before it is replaced, so the caller must pass an
  // owned BSTR or null, and it then owns the new string.
  HRESULT Swap(BSTR* text) noexcept override {
    SysFreeString(*text);
    *text = SysAllocString(u"swapped");
    return S_OK;
  }

  // Public so tests can read the member's state directly, without going through dispatch.
  std::uint32_t calls = 0;
  // Starts at 23; the property test overwrites it with 2323.
  std::uint16_t port = 23;
};

// Arguments are given last-first, as DISPPARAMS expects, so rgvarg[0] is the final parameter. With
// namedPut, the single argument is named DISPID_PROPERTYPUT, which a property put needs. The
// vector is taken by value, so its buffer lives until Invoke returns.
HRESULT Invoke(IDispatch* object, DISPID id, std::uint16_t flags,
               std::vector<VARIANT> argsLastFirst, VARIANT* result = nullptr, bool namedPut = false,
               std::uint32_t* argumentError = nullptr) {
  // Kept as a local so its address stays valid through the call to object->Invoke.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{argsLastFirst.data(), namedPut ? &put : nullptr,
                    static_cast<std::uint32_t>(argsLastFirst.size()), namedPut ? 1u : 0u};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr,
                        argumentError);
}

}  // namespace

TEST(ComObject, AnswersItsInterfacesWithOneIdentityAndCountsReferences) {
  const long before = ModuleLockCount();
  // Adopt takes the reference that Create returns; while the object lives, the module lock count
  // is one higher.
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  EXPECT_EQ(ModuleLockCount(), before + 1);

  auto viaDispatch = object.Query<IDispatch>();
  auto viaSample = object.Query<ISample>();
  auto viaContainer = object.Query<IConnectionPointContainer>();
  ASSERT_TRUE(viaDispatch && viaSample && viaContainer);
  // By COM identity, IUnknown queried through any interface must be the same pointer; two
  // different routes are compared here.
  auto identityA = viaDispatch.Query<IUnknown>();
  auto identityB = viaContainer.Query<IUnknown>();
  EXPECT_EQ(identityA.get(), identityB.get());
  EXPECT_FALSE(object.Query<IClassFactory>());

  // A non-null sentinel, so the test can see that a failed QueryInterface clears the out pointer.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IConnectionPoint, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  // Every reference has to go before the module lock returns to its starting value; one leaked
  // reference would keep it at before + 1.
  viaDispatch.reset();
  viaSample.reset();
  viaContainer.reset();
  identityA.reset();
  identityB.reset();
  object.reset();
  EXPECT_EQ(ModuleLockCount(), before);
}

TEST(ComClassFactory, CreatesObjectsAndRefusesAggregation) {
  auto factory = ComPtr<ClassFactory>::Adopt(ClassFactory::Create(&CreateObject<Sample>));
  ComPtr<ISample> sample;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISample, sample.PutVoid()), S_OK);
  ASSERT_TRUE(sample);
  ComPtr<IUnknown> outer = sample.Query<IUnknown>();
  ComPtr<IUnknown> aggregated;
  // A non-null outer unknown asks for aggregation, which is refused, and the out pointer stays
  // empty.
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, aggregated.PutVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(aggregated);

  const long before = ModuleLockCount();
  // LockServer(1) adds one module lock and LockServer(0) takes it away, independently of live
  // objects.
  factory->LockServer(1);
  EXPECT_EQ(ModuleLockCount(), before + 1);
  factory->LockServer(0);
  EXPECT_EQ(ModuleLockCount(), before);
}

TEST(ComDispatch, FindsMembersByNameIgnoringCase) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  char16_t name[] = u"pORT";
  char16_t* names[] = {name};
  DISPID id = 0;
  // Lookup ignores case, so "pORT" resolves to the Port entry's DISPID 3.
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, 3);
  char16_t unknown[] = u"Nothing";
  names[0] = unknown;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
            DISP_E_UNKNOWNNAME);
  // An unknown name still writes DISPID_UNKNOWN into the slot, rather than leaving the 0 set
  // above.
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(ComDispatch, PassesArgumentsLastFirstAndFillsOutParametersAndTheReturnValue) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  Bstr left(u"ab");
  BSTR joined = nullptr;
  Variant result;
  // Join(left, 3, &joined) with the length as return value.
  ASSERT_EQ(Invoke(object.get(), 1, DISPATCH_METHOD,
                   {VariantByRef(VT_BSTR, &joined), VariantUI4(3), VariantBstr(left.get())},
                   result.get()),
            S_OK);
  EXPECT_EQ(BstrView(joined), u"ababab");
  EXPECT_EQ(result->vt, VT_UI4);
  EXPECT_EQ(result->ulVal, 6u);
  SysFreeString(joined);

  // All four arguments given: the length goes through its by-reference argument instead.
  std::uint32_t length = 0;
  BSTR second = nullptr;
  Bstr text(u"x");
  // Read last-first: Join(text, 2, &second, &length). The VT_I4 2 is accepted for the unsigned
  // count because it is not negative; compare the -1 case in RefusesBadCalls.
  ASSERT_EQ(Invoke(object.get(), 1, DISPATCH_METHOD,
                   {VariantByRef(VT_UI4, &length), VariantByRef(VT_BSTR, &second), VariantI4(2),
                    VariantBstr(text.get())}),
            S_OK);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(BstrView(second), u"xx");
  SysFreeString(second);
}

TEST(ComDispatch, ReadsAndWritesPropertiesWithTheNamedPutArgument) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  // With the named put argument, the setter runs and port becomes 2323.
  EXPECT_EQ(Invoke(object.get(), 3, DISPATCH_PROPERTYPUT, {VariantUI2(2323)}, nullptr, true), S_OK);
  EXPECT_EQ(object->port, 2323);
  // The same put without the named argument is refused by count, and port keeps its value.
  EXPECT_EQ(Invoke(object.get(), 3, DISPATCH_PROPERTYPUT, {VariantUI2(1)}, nullptr, false),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(object->port, 2323);

  Variant port;
  // GET and METHOD flags combined, as late-bound callers often send them; the getter entry
  // answers.
  EXPECT_EQ(Invoke(object.get(), 3, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, port.get()), S_OK);
  EXPECT_EQ(port->vt, VT_UI2);
  EXPECT_EQ(port->uiVal, 2323);

  Variant enabled;
  EXPECT_EQ(Invoke(object.get(), 4, DISPATCH_PROPERTYGET, {}, enabled.get()), S_OK);
  EXPECT_EQ(enabled->vt, VT_BOOL);
  EXPECT_EQ(enabled->boolVal, VARIANT_TRUE);
}

TEST(ComDispatch, ReplacesAnInOutText) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  BSTR text = SysAllocString(u"old");
  // The by-reference BSTR is passed to Swap, which frees "old" in place; the caller then frees the
  // new text.
  EXPECT_EQ(Invoke(object.get(), 5, DISPATCH_METHOD, {VariantByRef(VT_BSTR, &text)}), S_OK);
  EXPECT_EQ(BstrView(text), u"swapped");
  SysFreeString(text);
}

TEST(ComDispatch, RefusesBadCalls) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  // A sentinel, so a write by Invoke is visible; each error index is counted from the last
  // argument.
  std::uint32_t argumentError = 99;
  Bstr text(u"t");
  // The count given by value where a by-reference out-parameter is expected.
  EXPECT_EQ(
      Invoke(object.get(), 2, DISPATCH_METHOD, {VariantUI4(1)}, nullptr, false, &argumentError),
      DISP_E_TYPEMISMATCH);
  // Only one argument was given, so the faulty one is at index 0.
  EXPECT_EQ(argumentError, 0u);
  EXPECT_EQ(object->calls, 0u);
  // A text where the count belongs (second argument, index 1 counted from the last).
  EXPECT_EQ(
      Invoke(object.get(), 1, DISPATCH_METHOD, {VariantBstr(text.get()), VariantBstr(text.get())},
             nullptr, false, &argumentError),
      DISP_E_BADPARAMCOUNT);
  // Read last-first: left is text, count is text, joined is 0; the count at index 1 has the wrong
  // type.
  EXPECT_EQ(Invoke(object.get(), 1, DISPATCH_METHOD,
                   {VariantUI4(0), VariantBstr(text.get()), VariantBstr(text.get())}, nullptr,
                   false, &argumentError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError, 1u);
  // Here count is VT_I4 -1, which cannot become an unsigned 32-bit value, so it overflows instead
  // of wrapping.
  EXPECT_EQ(Invoke(object.get(), 1, DISPATCH_METHOD,
                   {VariantUI4(0), VariantI4(-1), VariantBstr(text.get())}),
            DISP_E_OVERFLOW);
  EXPECT_EQ(Invoke(object.get(), 77, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(object.get(), 4, DISPATCH_PROPERTYPUT, {VariantBool(true)}, nullptr, true),
            DISP_E_MEMBERNOTFOUND);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The interface argument must be IID_NULL; any other id is refused before the DISPID is looked
  // up.
  EXPECT_EQ(object->Invoke(2, IID_ISample, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST(ComConnectionPoint, FiresToEverySinkInOrderAndStopsAfterUnadvise) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  auto container = object.Query<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID_SampleEvents, point.Put()), S_OK);
  ComPtr<IConnectionPoint> none;
  // Only the event interface has a connection point; asking for another id gives
  // CONNECT_E_NOCONNECTION.
  EXPECT_EQ(container->FindConnectionPoint(IID_ISample, none.Put()), CONNECT_E_NOCONNECTION);
  IID eventIid{};
  point->GetConnectionInterface(&eventIid);
  EXPECT_EQ(eventIid, DIID_SampleEvents);

  std::vector<std::string> calls;
  auto first = ComPtr<DispatchSink>::Adopt(DispatchSink::Create(DIID_SampleEvents));
  auto second = ComPtr<DispatchSink>::Adopt(DispatchSink::Create(DIID_SampleEvents));
  std::uint32_t firstCookie = 0, secondCookie = 0;
  // On binds a handler to DISPID 1 of the event interface; a DISPID without a handler is ignored
  // when fired.
  first->On(1, [&] { calls.push_back("first"); });
  // The second sink unadvises itself while it is being called; the firing is not disturbed.
  second->On(1, [&] {
    calls.push_back("second");
    point->Unadvise(secondCookie);
  });
  // Cookies are nonzero and distinct, so 0 can never name a connection; Unadvise(0) below is
  // refused.
  ASSERT_EQ(point->Advise(first.Query<IUnknown>().get(), &firstCookie), S_OK);
  ASSERT_EQ(point->Advise(second.Query<IUnknown>().get(), &secondCookie), S_OK);
  EXPECT_NE(firstCookie, 0u);
  EXPECT_NE(firstCookie, secondCookie);

  // Sinks are called in Advise order. During this first firing, second unadvises itself, so the
  // third firing reaches only first.
  object->ConnectionPoint().Fire(1);
  object->ConnectionPoint().Fire(2);  // no handler: ignored
  object->ConnectionPoint().Fire(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));

  EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
  // A cookie works once; a second Unadvise with it, or with 0, gives CONNECT_E_NOCONNECTION.
  EXPECT_EQ(point->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
  object->ConnectionPoint().Fire(1);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(ComConnectionPoint, EventConnectionAdvisesAndUnadvisesWithItsScope) {
  auto object = ComPtr<Sample>::Adopt(Sample::Create());
  auto sink = ComPtr<DispatchSink>::Adopt(DispatchSink::Create(DIID_SampleEvents));
  int progress = 0;
  sink->On(1, [&] { ++progress; });
  {
    EventConnection connection;
    // Connect finds the connection point through the object's IUnknown and advises the sink; the
    // connection count rises to 1.
    ASSERT_EQ(connection.Connect(object.Query<IUnknown>().get(), DIID_SampleEvents,
                                 sink.Query<IUnknown>().get()),
              S_OK);
    EXPECT_EQ(object->ConnectionPoint().ConnectionCount(), 1u);
    object->ConnectionPoint().Fire(1);
  }
  // Leaving the scope destroys the EventConnection, which unadvises, so the next firing below does
  // not reach the sink and progress stays 1.
  EXPECT_EQ(object->ConnectionPoint().ConnectionCount(), 0u);
  object->ConnectionPoint().Fire(1);
  EXPECT_EQ(progress, 1);
}
