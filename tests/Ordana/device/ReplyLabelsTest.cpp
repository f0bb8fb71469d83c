// Reply labels and constants, and what a parsed reply line does to the wizard state.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <gtest/gtest.h>

namespace {

std::string Database() {
  return "<devices><m xmlns=\"R-5300\"" + ModelAttributes() +
         "><lang xmlns=\"L\"/>"
         "<fw xmlns=\"V1\"><CONST xmlns=\"CONST\"><Cstate xmlns=\"ADSL state:\"/><Cinet "
         "xmlns=\"inet\"/>"
         "<Cdefault xmlns=\"inet\"/><CIPCP_opened xmlns=\"IPCP opened\"/><CLCP_stopped xmlns=\"LCP "
         "stopped\"/>"
         "</CONST></fw>"
         "<fw xmlns=\"V2\"><EXIT xmlns=\"EXIT\"><EXIT xmlns=\"exit\"/></EXIT></fw></m></devices>";
}

class ReplyTexts : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    WriteEncoded("device.xml", Database());
    InitReplyLabels();
    db = std::make_unique<TXMLDevice>(*state);
    state->Model = "R-5300";
    state->TargetFirmware = "V1";
    TDevice record;
    db->GetDevice("R-5300", record);  // loads the constants
  }
  std::unique_ptr<TXMLDevice> db;
};

TEST(ParseAdslState, Table) {
  const std::pair<const char*, int> cases[] = {{"05..", 0}, {"51", 5},   {"4", 4}, {"x9", 0},
                                               {"", 0},     {"x3 4", 3}, {"12", 1}};
  DeviceFixture f;
  for (const auto& [value, expected] : cases) {
    f.state->AdslState = 99;
    ParseAdslState(*f.state, value);
    EXPECT_EQ(f.state->AdslState, expected) << value;
  }
}

TEST_F(ReplyTexts, LabelsAndConstantsMapToTheState) {
  TDev device;
  state->CurrentDevice = &device;
  ParseReplyLine(*state, "RAS version            :", "V2.0");
  EXPECT_EQ(device.Firmware, "V2.0");
  ParseReplyLine(*state, "bootbase version       :", "B1");
  EXPECT_EQ(state->BootbaseVersion, "B1");
  ParseReplyLine(*state, "ADSL state:", "51");
  EXPECT_EQ(state->AdslState, 5);
  ParseReplyLine(*state, "IPCP opened", "");
  EXPECT_TRUE(state->IpcpOpened);
  // Two constants with one text: the earlier row (Cinet) decides, both set the gateway.
  ParseReplyLine(*state, "inet", "10.0.0.1");
  EXPECT_EQ(state->RouteGate, "10.0.0.1");
  ParseReplyLine(*state, "unknown", "x");
  state->CurrentDevice = nullptr;
}

TEST_F(ReplyTexts, ALoggedPairAfterASecretLabelIsMasked) {
  ParseReplyLine(*state, "Password :", "Isp-held-pw");
  const std::string log = ReadPlain("LOG.TXT");
  EXPECT_NE(log.find("Password : := *****"), std::string::npos) << log;
  EXPECT_EQ(log.find("Isp-held-pw"), std::string::npos) << log;
}

TEST_F(ReplyTexts, EmptyConstantsNeverMatch) {
  state->TargetFirmware = "V2";  // no CONST section: every constant empty
  TDevice record;
  db->GetDevice("R-5300", record);
  EXPECT_EQ(ReplyConstant("Cstate"), "");
  state->WlanChannel = "11";
  state->ChapLoginFailed = false;
  ParseReplyLine(*state, "", "whatever");
  EXPECT_EQ(state->WlanChannel, "11");  // Cdisplay would have set "6"
  EXPECT_FALSE(state->ChapLoginFailed);
  EXPECT_TRUE(GetDialFailureMasks().empty());  // an empty mask would match every reply
}

TEST_F(ReplyTexts, MaskListsFollowTheLoadedFirmware) {
  EXPECT_EQ(GetModemStateMasks(), std::vector<std::string>{"ADSL state:"});
  EXPECT_EQ(GetInetMasks(), std::vector<std::string>{"inet"});
  EXPECT_EQ(GetDialFailureMasks(), (std::vector<std::string>{"IPCP opened", "LCP stopped"}));
}

}  // namespace

namespace {

// Device replies as the diagnostics log them: a value after a password or key label is masked,
// whatever the wizard knows; everything else stays as the device sent it.
TEST(MaskSecretValues, MasksTheValueAfterEachSecretLabel) {
  const std::pair<std::string, std::string> cases[] = {
      {"PPP password     : Pr0v1der-pw\r\nADSL state: 51",
       "PPP password     : *****\r\nADSL state: 51"},
      {"Username = user@isp\nPassword = x\n", "Username = user@isp\nPassword = *****\n"},
      {"WPA-PSK key: s3cr3tkey", "WPA-PSK key: *****"},
      {"  WEP Key1 = 0123456789", "  WEP Key1 = *****"},
      {"ppp_password=abc def", "ppp_password=*****"},
      {"wlan_wpapsk=abcdefgh", "wlan_wpapsk=*****"},
      {"SNMP community : public", "SNMP community : *****"},
      {"WPS PIN : 12345670", "WPS PIN : *****"},
      {"label := Passphrase := long one", "label := Passphrase := *****"},
      {"Password (again) : twice", "Password (again) : *****"},
      {"PASSWD:x\r\rnext: 1", "PASSWD:*****\r\rnext: 1"},
      // Nothing to mask: no value, a longer word, no separator, or a separator too far on.
      {"Password:", "Password:"},
      {"Password: \r\n", "Password: \r\n"},
      {"monkey: 1\r\nkeyboard = us\r\nping: ok", "monkey: 1\r\nkeyboard = us\r\nping: ok"},
      {"sys password set", "sys password set"},
      {"key point of this long line goes on and on: 5",
       "key point of this long line goes on and on: 5"},
      {"", ""},
  };
  for (const auto& [reply, logged] : cases) EXPECT_EQ(MaskSecretValues(reply), logged) << reply;
}

}  // namespace
