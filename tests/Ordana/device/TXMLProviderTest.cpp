// The provider database: lists filtered by the device and ordered by RATE, tariff loading, groups.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"

#include <gtest/gtest.h>

namespace {

// Message box stub that keeps every shown text and ignores the caption, so tests can count and
// compare the warnings TXMLProvider raises.
class RecordingBox : public IMessageBox {
 public:
  void Show(const QString&, const QString& text) override { shown.push_back(text.toStdString()); }
  std::vector<std::string> shown;
};

// Keeps the item texts in order, so lists compare as whole vectors, order included.
std::vector<QString> Texts(const std::vector<ComboItem>& items) {
  std::vector<QString> texts;
  for (const auto& item : items) texts.push_back(item.Text);
  return texts;
}

class SampleProviders : public ::testing::Test, public DeviceFixture {
 protected:
  // The sample files must be copied before TXMLDevice and TXMLProvider are built from the state.
  // CurrentDevice points at the fixture's own device, so a test can change Model before calling
  // any Fill method.
  void SetUp() override {
    for (const char* file : {"device.xml", "provider.xml"}) CopySample(file);
    state->CurrentDevice = &device;
    db = std::make_unique<TXMLDevice>(*state);
    providers = std::make_unique<TXMLProvider>(*state, *db, &box);
  }
  // Clears the state's pointer to the device member before that member is destroyed.
  void TearDown() override { state->CurrentDevice = nullptr; }
  // FindTariff fills the node by reference. If it finds nothing, the caller gets a
  // default-constructed element back.
  platform::xml::XmlElement Tariff(const char* provider, const char* tariff) {
    platform::xml::XmlElement node;
    providers->FindTariff("Россия", "Москва", provider, QString::fromUtf8(tariff), node);
    return node;
  }
  TDev device;
  RecordingBox box;
  std::unique_ptr<TXMLDevice> db;
  std::unique_ptr<TXMLProvider> providers;
};

// One table row: the model and uplink mode go in, and the expected countries, Moscow providers and
// both providers' tariffs come out in display order.
struct FilterCase {
  const char* model;
  bool wifiUplink;
  std::vector<QString> countries, moscowProviders, exampleTariffs, sampleTariffs;
};

class TariffFilter : public SampleProviders, public ::testing::WithParamInterface<FilterCase> {};

// Each Fill call reads the current Model and WifiUplinkMode from the state, so both are set before
// any list is built.
TEST_P(TariffFilter, OffersWhatTheDeviceCanUse) {
  const auto& c = GetParam();
  device.Model = c.model;
  state->WifiUplinkMode = c.wifiUplink;
  EXPECT_EQ(Texts(providers->FillCountries()), c.countries);
  EXPECT_EQ(Texts(providers->FillProviders("Россия", "Москва")), c.moscowProviders);
  EXPECT_EQ(Texts(providers->FillTariffs("Россия", "Москва", "Example ISP")), c.exampleTariffs);
  EXPECT_EQ(Texts(providers->FillTariffs("Россия", "Москва", "Sample Telecom")), c.sampleTariffs);
}

// One sample file yields different lists per row. With the Wi-Fi uplink on, the first model keeps
// only one country and only the Wi-Fi tariff.
INSTANTIATE_TEST_SUITE_P(
    Table, TariffFilter,
    ::testing::Values(FilterCase{"R-5300",
                                 false,
                                 {"Россия", "Казахстан"},
                                 {"Example ISP"},
                                 {"Базовый", "Базовый + ТВ", "Мост", "VPN"},
                                 {}},
                      // Ethernet routers: the L2TP tariff only with L2TP.
                      FilterCase{"R-720W",
                                 false,
                                 {"Россия"},
                                 {"Example ISP", "Sample Telecom"},
                                 {"Ethernet", "Ethernet, сеть 192.168.10", "Телефония+Интернет"},
                                 {"Домашний PPPoE"}},
                      FilterCase{"SALVANTO",
                                 false,
                                 {"Россия"},
                                 {"Example ISP", "Sample Telecom"},
                                 {"Ethernet", "Ethernet, сеть 192.168.10", "Телефония+Интернет"},
                                 {"Домашний L2TP", "Домашний PPPoE"}},
                      FilterCase{"R-5300", true, {"Россия"}, {"Example ISP"}, {"Wi-Fi"}, {}}));

TEST_F(SampleProviders, ListsAreOrderedByRateThenName) {
  // Same tree, rates 10, 2 and two of 1.
  WriteEncoded(
      "provider.xml",
      "<p><c xmlns=\"1\" RATE=\"10\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"Десятая\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"ADSL\"><l xmlns=\"L\"/></f></v></t></c>"
      "<c xmlns=\"2\" RATE=\"2\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"Вторая\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"ADSL\"><l xmlns=\"L\"/></f></v></t></c>"
      "<c xmlns=\"3\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"Б\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"ADSL\"><l xmlns=\"L\"/></f></v></t></c>"
      "<c xmlns=\"4\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"А\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"/><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"ADSL\"><l xmlns=\"L\"/></f></v></t></c></p>");
  // Built after the file above is rewritten, so it reads these four countries rather than the
  // sample. It is given no message box.
  TXMLProvider ordered(*state, *db);
  device.Model = "R-5300";
  const auto items = ordered.FillCountries();
  // Ordering is by RATE ascending, then by name. The two rate-1 countries come first in name order
  // ("А" before "Б"), then rate 2, then rate 10, whatever the file order.
  EXPECT_EQ(Texts(items), (std::vector<QString>{"А", "Б", "Вторая", "Десятая"}));
  // The payload is the country's xmlns number (4 for "А"), not its position in the list.
  EXPECT_EQ(items[0].Payload.toInt(), 4);
  QString name = "unchanged";
  // CountryName maps that number back to the name. For an unknown number such as 99 it leaves the
  // argument unchanged instead of clearing it.
  ordered.CountryName(2, name);
  EXPECT_EQ(name, "Вторая");
  ordered.CountryName(99, name);
  EXPECT_EQ(name, "Вторая");
}

TEST_F(SampleProviders, AdslTariffLoadsChannelsInternetFirstAndLanSettings) {
  device.IP = "192.168.1.5";
  // LoadChannels fills ChannelList from the tariff and then reorders it, so index 0 holds the
  // internet channel whatever the file order.
  providers->LoadChannels(Tariff("Example ISP", "Базовый + ТВ"));
  ASSERT_EQ(providers->ChannelList.size(), 2u);
  const TPVC& internet = *providers->ChannelList[0];
  EXPECT_EQ(internet.PVC_NAME, "ИНТЕРНЕТ");
  EXPECT_EQ(internet.MTU, 1492);
  EXPECT_EQ(internet.ScriptLines, (std::vector<std::string>{"ip dns server 10.0.0.53",
                                                            "sys domainname isp.example.invalid"}));
  EXPECT_EQ(internet.ParamLines.size(), 4u);
  EXPECT_EQ(providers->ChannelList[1]->PVC_TYPE, 1);
  EXPECT_EQ(state->LanIp, "192.168.1.1");  // from the ROUTING channel
  EXPECT_TRUE(state->ReloadChannels);

  providers->LoadChannels(Tariff("Example ISP", "Мост"));  // no ROUTING channel: the defaults
  EXPECT_EQ(state->LanIp, "192.168.1.5");
  EXPECT_EQ(state->DhcpPoolStart, "192.168.1.33");
  EXPECT_EQ(state->DhcpPoolSize, "32");
}

TEST_F(SampleProviders, InternetChannelMovesFirst) {
  const auto channel = [](const char* name, const char* mode, const char* encapsulation) {
    auto c = std::make_unique<TPVC>();
    c->PVC_NAME = name;
    c->MODE = mode;
    c->ENCAPSULATION = encapsulation;
    return c;
  };
  providers->ChannelList.push_back(channel("ТВ", "BRIDGE", "RFC 1483"));
  providers->ChannelList.push_back(channel("VOIP", "BRIDGE", "RFC 1483"));
  providers->ChannelList.push_back(channel("ИНТЕРНЕТ", "BRIDGE", "RFC 1483"));
  // Among bridge channels, the one named "ИНТЕРНЕТ" is moved to the front even though it was added
  // last.
  providers->PutInternetChannelFirst();
  EXPECT_EQ(providers->ChannelList[0]->PVC_NAME, "ИНТЕРНЕТ");
  // MODE is compared without regard to case, so both "routing" and "ROUTING" count. Such channels
  // take the front ahead of the channel named "ИНТЕРНЕТ".
  providers->ChannelList.push_back(channel("R1", "routing", "x"));
  providers->ChannelList.push_back(channel("R2", "ROUTING", "x"));
  providers->PutInternetChannelFirst();
  EXPECT_EQ(providers->ChannelList[0]->PVC_NAME, "R2");  // several matches: the last ends first
}

TEST_F(SampleProviders, WanTariffFillsTheStateAndBadCodesAreReported) {
  // ReadWanParams writes the tariff straight into the shared state: WAN type, channel
  // authorisation, VPN server and static routes.
  providers->ReadWanParams(Tariff("Example ISP", "Ethernet"));
  EXPECT_EQ(state->WanType, 2);
  EXPECT_EQ(state->ChannelAuthType, 4);
  EXPECT_EQ(state->WanVpn.Server, "vpn.example.invalid");
  ASSERT_EQ(state->Routes.size(), 1u);
  EXPECT_EQ(state->Routes[0]->Net, "10.0.0.0");
  // Bits holds the mask text as written in the file, not a prefix length.
  EXPECT_EQ(state->Routes[0]->Bits, "255.0.0.0");
  EXPECT_TRUE(box.shown.empty());

  WriteEncoded(
      "provider.xml",
      "<p><c xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"C\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" TOWN=\"T\"/></l>"
      "<v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" PROVIDER=\"P\"/></l><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"WAN\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" "
      "TARIFF_NAME=\"F\"/></l>"
      "<w WAN_TYPE_CONNECT=\"XYZ\" WAN_AUTORIZATION=\"x\" P8021X=\"0\" WAN_MPPE=\"0\" "
      "NO_FILTER_MAC=\"0\""
      " WAN_IS_STATIC_IP=\"0\" NO_WAN_IP=\"0\" DNS_AUTO=\"1\"/></f></v></t></c></p>");
  TXMLProvider odd(*state, *db, &box);
  platform::xml::XmlElement node;
  odd.FindTariff("C", "T", "P", "F", node);
  // WAN_TYPE_CONNECT "XYZ" and WAN_AUTORIZATION "x" are not recognised codes. Afterwards WanType
  // reads 2 and ChannelAuthType 1, and the box shows one message per bad attribute.
  odd.ReadWanParams(node);
  EXPECT_EQ(state->WanType, 2);
  EXPECT_EQ(state->ChannelAuthType, 1);
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0], "Не могу прочитать WAN_TYPE_CONNECT из Provider.xml!");
}

TEST_F(SampleProviders, GroupsMatchWholeNumbers) {
  const auto channel = [](const char* groups, uint8_t type) {
    auto c = std::make_unique<TPVC>();
    c->GROUP_ISP = groups;
    c->PVC_TYPE = type;
    return c;
  };
  // GROUP_ISP is a comma-separated list of group numbers for the channel.
  providers->ChannelList.push_back(channel("10", 3));
  providers->ChannelList.push_back(channel("1, 2", 1));
  providers->ChannelList.push_back(channel("2", 2));
  // The number must match a whole list entry, and the first channel with a match gives its
  // PVC_TYPE. A number found in no list gives 0.
  EXPECT_EQ(providers->GroupPvcType(1), 1);  // not the "10" of the first channel
  EXPECT_EQ(providers->GroupPvcType(10), 3);
  EXPECT_EQ(providers->GroupPvcType(0), 0);
  // Each distinct number counts once, so 2, listed by two channels, adds only one.
  EXPECT_EQ(providers->CountGroups(), 3);  // 10, 1 and 2
  // One group per distinct number in first-seen order (10, 1, 2). Each group collects every
  // channel that lists its number, so group 2 holds the second and third channels.
  providers->BuildGroups(false);
  ASSERT_EQ(providers->Groups.size(), 3u);
  EXPECT_EQ(providers->Groups[1]->Number, 1);
  EXPECT_EQ(providers->Groups[2]->GroupChannels.size(), 2u);
}

TEST(ProviderHelpers, SplitListAndMasks) {
  // Splits on commas and trims spaces, keeping empty entries, including a trailing one. An empty
  // string gives a single empty entry.
  EXPECT_EQ(TXMLProvider::SplitList(" 1, ,2,"), (std::vector<std::string>{"1", "", "2", ""}));
  EXPECT_EQ(TXMLProvider::SplitList(""), (std::vector<std::string>{""}));
  EXPECT_EQ(TXMLProvider::MaskToBits("255.255.255.0"), 24);
  EXPECT_EQ(TXMLProvider::MaskToBits("255.255.255.1"), 0);
  EXPECT_EQ(TXMLProvider::MaskToBits("255.0.0.0"), 8);
  EXPECT_EQ(TXMLProvider::MaskToBits("255.255.255.255"), 32);
  std::string mask = "kept";
  // A rejected count (7) leaves the output untouched. 20 bits is 8+8+4, so the third octet is
  // 11110000 = 240, giving 255.255.240.0.
  TXMLProvider::BitsToMask(7, mask);
  EXPECT_EQ(mask, "kept");
  TXMLProvider::BitsToMask(20, mask);
  EXPECT_EQ(mask, "255.255.240.0");
}

TEST_F(SampleProviders, ABadChannelNumberStopsTheLoadKeepingEarlierChannels) {
  WriteEncoded(
      "provider.xml",
      "<p><c xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"C\"/></l>"
      "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" TOWN=\"T\"/></l>"
      "<v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" PROVIDER=\"P\"/></l><i/>"
      "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"ADSL\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" "
      "TARIFF_NAME=\"F\"/></l><a/>"
      "<ch><l xmlns=\"L\"/><x PVC_TYPE=\"0\" PORT1=\"0\" MTU=\"1492\" FLAG_STATIC_ROUTE_P=\"0\""
      " PPPoE_pass_through=\"0\" WWW_ORVEK=\"0\" DONOTCHECK_INTCONN=\"0\" SCRIPT_COUNT=\"0\" "
      "PARAMS_COUNT=\"0\"/></ch>"
      "<ch><l xmlns=\"L\"/><x PVC_TYPE=\"0\" PORT1=\"0\" MTU=\"big\"/></ch>"
      "</f></v></t></c></p>");
  TXMLProvider bad(*state, *db);
  platform::xml::XmlElement node;
  bad.FindTariff("C", "T", "P", "F", node);
  // The second channel's MTU "big" cannot be converted. LoadChannels throws there, and the first
  // channel it already added remains.
  EXPECT_THROW(bad.LoadChannels(node), ConversionError);
  EXPECT_EQ(bad.ChannelList.size(), 1u);
}

// One provider C/T/P with the tariffs given (readable form), for damaged-file cases.
std::string OneProvider(const std::string& tariffs) {
  // Country C, town T and provider P are fixed, so callers find their tariff with FindTariff("C",
  // "T", "P", name).
  return "<p><c xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" COUNTRY=\"C\"/></l>"
         "<t xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" TOWN=\"T\"/></l>"
         "<v xmlns=\"1\" RATE=\"1\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" PROVIDER=\"P\"/></l><i/>" +
         tariffs + "</v></t></c></p>";
}

std::string TariffElement(const std::string& name, const std::string& type,
                          const std::string& children) {
  // LINK_TYPE picks the tariff kind. The children string is the whole content after the name, so a
  // test can leave out the parameter element.
  return "<f xmlns=\"1\" RATE=\"1\" LINK_TYPE=\"" + type +
         "\"><l xmlns=\"L\"><l xmlns=\"RUSSIAN\" TARIFF_NAME=\"" + name + "\"/></l>" + children +
         "</f>";
}

// Attributes shared by every complete channel parameter element. The tag is left open so each use
// appends its own counts and closes it.
const char* const kChannelParameters =
    "<x PVC_TYPE=\"0\" PORT1=\"0\" MTU=\"1492\" FLAG_STATIC_ROUTE_P=\"0\" "
    "PPPoE_pass_through=\"0\" WWW_ORVEK=\"0\" DONOTCHECK_INTCONN=\"0\"";

struct IncompleteCase {
  const char* tariff;
  const char* type;
  std::string children;
};

class IncompleteTariff : public SampleProviders,
                         public ::testing::WithParamInterface<IncompleteCase> {};

// A tariff or channel without its parameter element is a damaged file: the load fails with an
// error that names the tariff, and nothing reads past the missing element.
TEST_P(IncompleteTariff, FailsNamingTheTariff) {
  const IncompleteCase& c = GetParam();
  WriteEncoded("provider.xml", OneProvider(TariffElement(c.tariff, c.type, c.children)));
  TXMLProvider damaged(*state, *db, &box);
  platform::xml::XmlElement node;
  damaged.FindTariff("C", "T", "P", c.tariff, node);
  ASSERT_TRUE(node);
  try {
    // The type picks the reader: ADSL loads channels, WAN reads the WAN parameters, and anything
    // else reads the Wi-Fi uplink.
    if (std::string(c.type) == "ADSL")
      damaged.LoadChannels(node);
    else if (std::string(c.type) == "WAN")
      damaged.ReadWanParams(node);
    else
      damaged.ReadWifiUplink(node);
    ADD_FAILURE() << c.tariff << " loaded";
  } catch (const ConversionError& e) {
    // The message must quote the tariff name and mention the missing parameter element.
    EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.tariff + "\""), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("parameter element"), std::string::npos) << e.what();
  }
}

// In the ADSL row the first channel is complete and the second lacks its parameter element. The
// WAN and WIFI tariffs have no children at all.
INSTANTIATE_TEST_SUITE_P(
    Table, IncompleteTariff,
    ::testing::Values(IncompleteCase{"Канал", "ADSL",
                                     std::string("<a/><ch><l xmlns=\"L\"/>") + kChannelParameters +
                                         " SCRIPT_COUNT=\"0\" PARAMS_COUNT=\"0\"/></ch>"
                                         "<ch><l xmlns=\"L\"/></ch>"},
                      IncompleteCase{"Проводной", "WAN", ""}, IncompleteCase{"Эфир", "WIFI", ""}));

// The script and parameter counts are believed only as far as the lines present: a count far
// beyond them neither hangs the load nor fills memory.
TEST_F(SampleProviders, LineCountsStopAtTheLastLinePresent) {
  WriteEncoded(
      "provider.xml",
      OneProvider(TariffElement("F", "ADSL",
                                std::string("<a/><ch><l xmlns=\"L\"/>") + kChannelParameters +
                                    " SCRIPT_COUNT=\"2000000000\" SCRL_0=\"first\" SCRL_2=\"third\""
                                    " PARAMS_COUNT=\"-5\" PCRL_0=\"unused\"/></ch>")));
  TXMLProvider loaded(*state, *db);
  platform::xml::XmlElement node;
  loaded.FindTariff("C", "T", "P", "F", node);
  loaded.LoadChannels(node);
  ASSERT_EQ(loaded.ChannelList.size(), 1u);
  EXPECT_EQ(loaded.ChannelList[0]->ScriptLines, (std::vector<std::string>{"first", "", "third"}));
  EXPECT_TRUE(loaded.ChannelList[0]->ParamLines.empty());

  // With a count of 2, only indexes 0 and 1 are looked at. SCRL_1 is absent at the end, so nothing
  // is added for it, and SCRL_5 is never read. A PARAMS_COUNT of 3 with no lines present gives
  // none.
  WriteEncoded("provider.xml", OneProvider(TariffElement(
                                   "F", "ADSL",
                                   std::string("<a/><ch><l xmlns=\"L\"/>") + kChannelParameters +
                                       " SCRIPT_COUNT=\"2\" SCRL_0=\"only\" SCRL_5=\"past\""
                                       " PARAMS_COUNT=\"3\"/></ch>")));
  TXMLProvider counted(*state, *db);
  counted.FindTariff("C", "T", "P", "F", node);
  counted.LoadChannels(node);
  EXPECT_EQ(counted.ChannelList[0]->ScriptLines, std::vector<std::string>{"only"})
      << "entries past the count are not read";
  EXPECT_TRUE(counted.ChannelList[0]->ParamLines.empty());
}

}  // namespace
