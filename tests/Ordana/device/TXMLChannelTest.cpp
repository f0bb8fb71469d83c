// Channels.xml: round trip, its written form, its mode, and a damaged file.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLProvider.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture that copies the sample device.xml and provider.xml, then builds the model database, the
// provider store on top of it and the channel store on top of that. Each constructor takes the one
// before it by reference, so this order is required.
class ChannelStore : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    CopySample("provider.xml");
    // TXMLDevice reads device.xml while it is constructed (a damaged file makes the constructor
    // throw, as the device tests show), so the samples have to be copied before it is built.
    db = std::make_unique<TXMLDevice>(*state);
    providers = std::make_unique<TXMLProvider>(*state, *db);
    store = std::make_unique<TXMLChannel>(*state, *providers);
  }
  // Derives every field from the id so the round trip can check them. For id "2" this gives VCI
  // "32", MTU 1402, GROUP_ISP "1,2" and name "Канал 2". The returned reference points into
  // ChannelList and stays valid only while that entry is kept.
  TPVC& AddChannel(const std::string& id, const std::string& mode) {
    auto c = std::make_unique<TPVC>();
    c->ID = id;
    c->PVC_NAME = "Канал " + id;
    c->MODE = mode;
    c->ENCAPSULATION = "PPPoE";
    c->VPI = "0";
    c->VCI = "3" + id;
    c->MTU = 1400 + std::stoi(id);
    c->PVC_TYPE = 2;
    c->PORT1 = true;
    c->LAN_IP = "10.0.0." + id;  // replaced by the state's one LAN address
    c->GROUP_ISP = "1," + id;
    // The load takes the modulation from the state, not from this field: the round trip expects
    // "ADSL2+" from state->Modulation in place of "ignored".
    c->MODULATION = "ignored";
    providers->ChannelList.push_back(std::move(c));
    return *providers->ChannelList.back();
  }
  std::unique_ptr<TXMLDevice> db;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TXMLChannel> store;
};

TEST_F(ChannelStore, SaveAndLoadGiveEveryFieldBack) {
  AddChannel("1", "BRIDGE");
  AddChannel("2", "ROUTING");
  state->LanIp = "192.168.5.1";
  state->Dns1 = "8.8.8.8";
  state->ChannelLogin = "user";
  state->ChannelPassword = "p@ss \"word\"";
  state->Modulation = "ADSL2+";
  state->Country = "Россия";
  state->Tariff = "Базовый";
  store->Save(false);

  // Only the permission bits are compared; masking with 0777 drops the file-type bits that st_mode
  // also holds.
  struct stat st {};
  ASSERT_EQ(::stat(store->FileName().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds the provider password

  providers->ChannelList.clear();
  state->ChannelPassword.clear();
  state->LanIp.clear();
  state->Country.clear();
  ASSERT_TRUE(store->Load());
  ASSERT_EQ(providers->ChannelList.size(), 2u);
  const TPVC& c = *providers->ChannelList[1];
  EXPECT_EQ(c.PVC_NAME, "Канал 2");
  EXPECT_EQ(c.VCI, "32");
  EXPECT_EQ(c.MTU, 1402);
  EXPECT_EQ(c.PVC_TYPE, 2);
  EXPECT_TRUE(c.PORT1);
  EXPECT_EQ(c.GROUP_ISP, "1,2");
  EXPECT_EQ(c.LAN_IP, "192.168.5.1");
  EXPECT_EQ(providers->ChannelList[0]->LAN_IP, "192.168.5.1");
  EXPECT_EQ(c.PC_DNS1, "8.8.8.8");
  EXPECT_EQ(c.MODULATION, "ADSL2+");
  EXPECT_EQ(state->ChannelPassword, "p@ss \"word\"");
  EXPECT_EQ(state->LanIp, "192.168.5.1");
  EXPECT_EQ(state->Country, "Россия");
  EXPECT_EQ(state->Tariff, "Базовый");
}

// The expected written form is a Channels root with one Channel element per channel, its id as the
// namespace, then a Provider element with no namespace. Attribute names and values are encoded and
// must go through Decode; a true PORT1 is stored as "-1".
TEST_F(ChannelStore, WrittenFormIsEncodedWithTheChannelIdAsNamespace) {
  AddChannel("7", "ROUTING");
  store->Save(false);
  const auto doc = platform::xml::XmlDocument::LoadFile(store->FileName());
  const auto root = doc.Root();
  EXPECT_EQ(devicetext::ElementName(root), "Channels");
  const auto children = root.Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(devicetext::ElementName(children[0]), "Channel");
  EXPECT_EQ(devicetext::NamespaceValue(children[0]), "7");
  const auto attributes = children[0].Attributes();
  ASSERT_GE(attributes.size(), 4u);
  EXPECT_EQ(devicetext::Decode(attributes[0].name), "PVC_NAME");
  EXPECT_EQ(devicetext::Decode(attributes[3].name), "PORT1");
  EXPECT_EQ(devicetext::Decode(attributes[3].value), "-1");
  EXPECT_EQ(devicetext::ElementName(children[1]), "Provider");
  EXPECT_EQ(children[1].NamespaceUri(), "");
  std::ifstream in(store->FileName());
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// Save(true) only deletes the file, and doing so with no file is not an error. Load reports false
// when there is no file. An empty list still writes a file that loads as true and gives an empty
// list.
TEST_F(ChannelStore, EmptyListAndDeleteOnly) {
  store->Save(true);  // nothing to delete: no error
  EXPECT_FALSE(store->Load());
  store->Save(false);
  EXPECT_TRUE(store->Load());
  EXPECT_TRUE(providers->ChannelList.empty());
  store->Save(true);
  EXPECT_FALSE(std::filesystem::exists(store->FileName()));
}

// Channel 2's encoded MTU "1402" is swapped for "big". The list still holds both channels when
// Load runs and ends with one, so Load rebuilds the list, keeps the channels parsed before the bad
// number, and deletes the damaged file.
TEST_F(ChannelStore, ABadNumberDeletesTheFileKeepingEarlierChannels) {
  AddChannel("1", "ROUTING");
  AddChannel("2", "ROUTING");
  store->Save(false);
  std::ifstream in(store->FileName());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string mtu = devicetext::Encode("1402");
  text.replace(text.find(mtu), mtu.size(), devicetext::Encode("big"));
  WritePlain("Channels.xml", text);
  EXPECT_FALSE(store->Load());
  EXPECT_EQ(providers->ChannelList.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(store->FileName()));
}

}  // namespace
