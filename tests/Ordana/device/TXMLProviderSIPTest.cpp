// The SIP provider list: look-ups with their fallback, the combo lists, and bad numbers.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/store/TXMLProviderSIP.h"

#include <gtest/gtest.h>

namespace {

// Builds one self-closing provider element. Every other attribute is fixed, so a test varies only
// the id, parent, name, NUM_PP and PORT. A non-numeric port such as "x" makes the element fail to
// load.
std::string Provider(const std::string& id, const std::string& parent, const std::string& name,
                     const std::string& num, const std::string& port = "5060") {
  return "<p ID_SIP=\"" + id + "\" ID_SIP_PARENT=\"" + parent + "\" NAME_PROVIDER=\"" + name +
         "\" PORT=\"" + port + "\" PORT_PROXY=\"5060\" PORT_STUN=\"3478\" NUM_PP=\"" + num +
         "\" BETAMAX=\"false\"/>";
}

// DeviceFixture supplies Dir() and WriteEncoded, which place providersip.xml before each
// TXMLProviderSIP is built.
class SipList : public ::testing::Test, public DeviceFixture {};

TEST_F(SipList, LookUpsFallBackToTheFirstAndGiveNoneWhenEmpty) {
  WriteEncoded("providersip.xml", "<sips>" + Provider("10", "0", "Example SIP", "1") +
                                      Provider("20", "0", "Евросеть", "2") + "</sips>");
  TXMLProviderSIP sip(Dir());
  // Before Load the list is empty, so a look-up yields nullptr rather than the fallback.
  EXPECT_EQ(sip.GetByNumber(2), nullptr);  // not loaded yet
  sip.Load();
  ASSERT_EQ(sip.Providers.size(), 2u);
  EXPECT_EQ(sip.GetByNumber(2)->ID_SIP, 20);
  EXPECT_EQ(sip.GetById(20)->NUM_PP, 2);
  EXPECT_EQ(sip.GetByName("Евросеть")->ID_SIP, 20);
  // An unknown number, id or name falls back to the first provider in file order (ID_SIP 10 here).
  // These look-ups return non-null as long as at least one provider was loaded.
  EXPECT_EQ(sip.GetByNumber(99)->ID_SIP, 10);
  EXPECT_EQ(sip.GetById(99)->ID_SIP, 10);
  EXPECT_EQ(sip.GetByName("example sip")->ID_SIP, 10);  // exact names only; the first stands in

  WriteEncoded("providersip.xml", "<sips/>");
  TXMLProviderSIP empty(Dir());
  empty.Load();
  // With no providers there is nothing to fall back to, so each look-up gives nullptr.
  EXPECT_EQ(empty.GetByNumber(1), nullptr);
  EXPECT_EQ(empty.GetById(1), nullptr);
  EXPECT_EQ(empty.GetByName("x"), nullptr);
}

TEST_F(SipList, ComboListsAndSearch) {
  WriteEncoded("providersip.xml", "<sips>" + Provider("1", "0", "Example SIP", "1") +
                                      Provider("2", "0", "Евросеть", "2") +
                                      Provider("3", "5", "Other", "3") + "</sips>");
  TXMLProviderSIP sip(Dir());
  sip.Load();
  const auto names = [](const std::vector<ComboItem>& items) {
    std::vector<QString> texts;
    for (const auto& item : items) texts.push_back(item.Text);
    return texts;
  };
  // The model string decides which providers are listed. The longer string admits both parent-0
  // providers and the shorter one only the first. The parent-5 provider appears in neither.
  EXPECT_EQ(names(sip.FillCombo(0, "R-5300 TMV")),
            (std::vector<QString>{"Example SIP", "Евросеть"}));
  EXPECT_EQ(names(sip.FillCombo(0, "R-5300")), (std::vector<QString>{"Example SIP"}));
  EXPECT_EQ(sip.FillCombo(5, "R-5300").at(0).Payload.toInt(), 2);
  // Texts are matched without regard to case: "EXAMPLE sip" counts and yields 1. A list without
  // any match yields -1.
  EXPECT_EQ(sip.FindInCombo({"Other", "EXAMPLE sip"}, 1), 1);
  EXPECT_EQ(sip.FindInCombo({"Other"}, 1), -1);
}

TEST_F(SipList, ABadNumberStopsTheLoadKeepingWhatCameBefore) {
  WriteEncoded("providersip.xml", "<sips>" + Provider("1", "0", "A", "1") +
                                      Provider("2", "0", "B", "2", "x") +
                                      Provider("3", "0", "C", "3") + "</sips>");
  TXMLProviderSIP sip(Dir());
  // Load reads in file order and throws at the second element's port "x". The first provider stays
  // in Providers and the third is never reached.
  EXPECT_THROW(sip.Load(), ConversionError);
  EXPECT_EQ(sip.Providers.size(), 1u);
}

TEST_F(SipList, AMissingFileFailsNamingIt) {
  try {
    // The constructor itself opens the file, so construction throws before FAIL(). The error
    // message must name the missing file.
    TXMLProviderSIP sip(Dir());
    FAIL();
  } catch (const XmlFileError& e) {
    EXPECT_NE(std::string(e.what()).find("providersip.xml"), std::string::npos);
  }
}

}  // namespace
