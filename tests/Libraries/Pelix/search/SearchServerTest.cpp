// The search members of Pelix.so that need no network: created by identifier through the
// component runtime, as the wizard creates them.
#include "tests/Libraries/Pelix/search/ComClient.h"

#include <gtest/gtest.h>

using namespace pelix;
using namespace pelix::server;
using pelix::search::testing::CreateByProgId;
using pelix::search::testing::RegisteredServers;

namespace {

class SearchServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(servers_.Registered());
    platform::com::CoInitialize(nullptr);
  }
  void TearDown() override { platform::com::CoUninitialize(); }
  RegisteredServers servers_;
};

TEST_F(SearchServer, MakerPrefixTestOfMacTexts) {
  auto dse = CreateByProgId<IDSE>(u"Pelix.DSE");
  ASSERT_TRUE(dse);
  const struct {
    const char16_t* mac;
    bool maker;
  } cases[] = {
      {u"00:00:00:00:00:00", false},
      {u"00:13:49:12:34:56", true},            // a prefix of the built-in table
      {u"02:52:4c:00:00:01", true},            // the test prefix of Pelix.ini, lower case
      {u"02:52:4C", false},                    // too short for six groups
      {u"02:52:4C:00:00:01:02:52:4C", false},  // longer than a MAC field: refused
      {u"\u0416\u0416:52:4C:00:00:01", false},
  };
  for (const auto& c : cases) {
    VARIANT_BOOL result = c.maker ? platform::com::VARIANT_FALSE : platform::com::VARIANT_TRUE;
    EXPECT_EQ(dse->ADS_CheckMacOrvek(platform::com::Bstr(c.mac).get(), &result),
              platform::com::S_OK);
    EXPECT_EQ(result, c.maker ? platform::com::VARIANT_TRUE : platform::com::VARIANT_FALSE);
  }
}

TEST_F(SearchServer, NewInterfaceObjectIsEmptyUntilItsFirstListing) {
  auto iface = CreateByProgId<IIface>(u"Pelix.Iface");
  ASSERT_TRUE(iface);
  VARIANT_BOOL eof = platform::com::VARIANT_FALSE;
  EXPECT_EQ(iface->get_IFACE_EOF(&eof), platform::com::S_OK);
  EXPECT_EQ(eof, platform::com::VARIANT_TRUE);
  platform::com::Bstr name, ip;
  EXPECT_EQ(iface->get_IFACE_Name(name.Out()), platform::com::S_OK);
  EXPECT_EQ(platform::com::BstrView(name.get()), u"");
  EXPECT_EQ(iface->get_IFACE_GATE(ip.Out()), platform::com::S_OK);
  EXPECT_EQ(platform::com::BstrView(ip.get()), u"0.0.0.0");
  // Every member answers S_OK, also with null out-pointers.
  EXPECT_EQ(iface->get_NET_NODE_Vendor(nullptr), platform::com::S_OK);
  EXPECT_EQ(iface->IFACE_R5300TMV_SetDhcpOn_GetNewIP(nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                                                     nullptr),
            platform::com::S_OK);
}

}  // namespace
