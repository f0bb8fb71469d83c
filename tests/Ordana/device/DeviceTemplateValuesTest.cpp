// The page keys about the current device, against the sample model database.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TemplateValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CurrentDeviceKeys : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    CopySample("PROSHIVKA.INI");
    db = std::make_unique<TXMLDevice>(*state);
    device.IP = "192.168.1.1";
    device.Model = "R-5300";
    device.Firmware = "V2.0(AB.1) | 01/06/2009";
    device.Status = 0;
    db->GetDevice(device.Model, device.Device);
  }
  std::optional<QString> Value(const char* key) { return DeviceTemplateValue(*state, *db, key); }
  std::unique_ptr<TXMLDevice> db;
  TDev device;
};

TEST_F(CurrentDeviceKeys, NothingWithoutACurrentDevice) {
  EXPECT_EQ(Value("PRODUCT_MODEL"), std::nullopt);
  EXPECT_EQ(Value("MODEM_IP"), std::nullopt);
}

TEST_F(CurrentDeviceKeys, ModelFirmwareAndAddressOfTheCurrentDevice) {
  state->CurrentDevice = &device;
  EXPECT_EQ(Value("PRODUCT_MODEL"), QString("Orvek R-5300"));
  EXPECT_EQ(Value("PRODUCT_MODEL_SECOND"), QString("Orvek R-5300"));
  EXPECT_EQ(Value("RAS_VERSION"), QString("V2.0(AB.1) | 01/06/2009"));
  EXPECT_EQ(Value("RAS_VERSION_SECOND"), QString("V2.0(AB.1) | 01/06/2009"));
  // The firmware the device ran before an update, kept after the update changed the other.
  device.SearchFirmware = "V1.9(AB.1) | 01/01/2008";
  EXPECT_EQ(Value("RAS_VERSION_OLD"), QString("V1.9(AB.1) | 01/01/2008"));
  EXPECT_EQ(Value("CURRENT_IP_ADDRESS"), QString("192.168.1.1"));
  EXPECT_EQ(Value("DEVICE_FULL_NAME"), QString("Интернет-центр ADSL2+ R-5300"));
  // No Wi-Fi: the key matches nothing and shows "-".
  EXPECT_EQ(Value("SETUP_WLAN"), std::nullopt);
  EXPECT_EQ(Value("UNKNOWN_KEY"), std::nullopt);
}

// After a firmware transfer the device did not confirm, a page names its version as unknown and
// the version sent, not the one the record had before.
TEST_F(CurrentDeviceKeys, AnUnconfirmedFirmwareIsNamedUnknown) {
  state->CurrentDevice = &device;
  device.FirmwareUnconfirmed = "V3.0(AC.1) | 01/01/2010";
  for (const char* key : {"RAS_VERSION", "RAS_VERSION_SECOND"}) {
    const std::optional<QString> said = Value(key);
    ASSERT_TRUE(said.has_value()) << key;
    EXPECT_TRUE(said->startsWith("неизвестна")) << said->toStdString();
    EXPECT_TRUE(said->contains("V3.0(AC.1) | 01/01/2010")) << said->toStdString();
    EXPECT_FALSE(said->contains("V2.0")) << said->toStdString();
  }
}

// The failed update's page says what went to the device: an image that never went out, named as
// such, or files the device did not take; the web update's page says whether the device was
// reset to factory for its image, and where it is reached then.
TEST_F(CurrentDeviceKeys, TheFailedUpdateSaysWhatWentToTheDevice) {
  state->CurrentDevice = &device;
  const std::optional<QString> taken = Value("FIRMWARE_FAILURE");
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(*taken, "Устройство Orvek R-5300 не приняло файлы микропрограммы.");
  device.FirmwareNotSent = "V3.0(AC.1) | 01/01/2010";
  const std::optional<QString> notSent = Value("FIRMWARE_FAILURE");
  ASSERT_TRUE(notSent.has_value());
  EXPECT_EQ(*notSent,
            "Микропрограмма V3.0(AC.1) | 01/01/2010 не отправлена в устройство: ни один её "
            "файл не передан, и устройство осталось на прежней микропрограмме.");

  EXPECT_EQ(Value("FIRMWARE_RESET"),
            QString("Настройки устройства не сбрасывались и остались прежними."));
  device.ResetForFirmware = true;
  EXPECT_EQ(Value("FIRMWARE_RESET"),
            QString("Перед загрузкой настройки устройства сброшены к заводским: теперь оно "
                    "доступно по адресу 192.168.1.1 с заводским паролем."));
}

// The SIP adapter's result page says whether its console still takes the factory password (the
// password page skipped on an adapter that had it) or the user's own.
TEST_F(CurrentDeviceKeys, TheSipAdaptersPasswordIsNamedFactoryOrOwn) {
  state->CurrentDevice = &device;
  state->FactoryPassword = "6381";
  for (const auto& [password, factory] : std::initializer_list<std::pair<const char*, bool>>{
           {"6381", true}, {"Adapt3r", false}, {"", false}, {"63810", false}}) {
    device.Password = password;
    const std::optional<QString> said = Value("SIP_ADAPTER_PASSWORD");
    ASSERT_TRUE(said.has_value()) << password;
    EXPECT_EQ(said->contains("заводской."), factory) << said->toStdString();
    EXPECT_EQ(said->contains("«Пароль устройства»"), factory) << said->toStdString();
    EXPECT_EQ(said->contains("вашим паролем"), !factory) << said->toStdString();
    EXPECT_FALSE(said->contains(password) && *password) << "no password on the page";
  }
}

// The result page's advice, and what it says the set-up left unchanged, name Wi-Fi only for a
// model that has it.
TEST_F(CurrentDeviceKeys, TheMenuAdviceNamesWifiOnlyForAModelWithWifi) {
  state->CurrentDevice = &device;
  for (const int wifi : {0, 1}) {
    device.Device.NUM_WIFI = wifi;
    const std::optional<QString> advice = Value("MENU_ADVICE");
    ASSERT_TRUE(advice.has_value());
    EXPECT_TRUE(advice->contains("«Пароль устройства»")) << advice->toStdString();
    EXPECT_EQ(advice->contains("Wi-Fi"), wifi > 0) << advice->toStdString();
    const std::optional<QString> unchanged = Value("UNCHANGED_SETTINGS");
    ASSERT_TRUE(unchanged.has_value());
    EXPECT_TRUE(unchanged->startsWith("Пароль устройства")) << unchanged->toStdString();
    EXPECT_EQ(unchanged->contains("Wi-Fi"), wifi > 0) << unchanged->toStdString();
  }
}

// Every value a device fills into a page, through the page's own fill: the device's text shows
// as the characters it sent (tags and a link escaped), never as markup.
TEST_F(CurrentDeviceKeys, EveryValueADeviceFillsInShowsAsText) {
  const std::string markup =
      "V2.0(AB.1)<b>X</b><a href=\"http://example.invalid/\">Y</a><h1>Z</h1> | 01/06/2009";
  const QString escaped = HtmlEscape(QString::fromStdString(markup));
  using Fill = std::function<void(TDev&, TSetup&, const std::string&)>;
  const struct {
    const char* key;
    Fill fill;
  } cases[] = {
      {"RAS_VERSION", [](TDev& d, TSetup&, const std::string& m) { d.Firmware = m; }},
      {"RAS_VERSION_SECOND", [](TDev& d, TSetup&, const std::string& m) { d.Firmware = m; }},
      {"RAS_VERSION_OLD", [](TDev& d, TSetup&, const std::string& m) { d.SearchFirmware = m; }},
      {"RAS_VERSION", [](TDev& d, TSetup&, const std::string& m) { d.FirmwareUnconfirmed = m; }},
      {"FIRMWARE_FAILURE", [](TDev& d, TSetup&, const std::string& m) { d.FirmwareNotSent = m; }},
      {"FIRMWARE_FAILURE",
       [](TDev& d, TSetup&, const std::string& m) {
         d.Model = m;
         d.Device = TDevice{};
       }},
      {"FIRMWARE_RESET",
       [](TDev& d, TSetup&, const std::string& m) {
         d.ResetForFirmware = true;
         d.IP = m;
       }},
      {"FIRMWARE_UPDATED",
       [](TDev& d, TSetup& s, const std::string& m) {
         s.FirmwareUpdatedFrom = "V1.0(AA.1) | 01/01/2008";
         d.Firmware = m;
       }},
      {"PRODUCT_MODEL",
       [](TDev& d, TSetup&, const std::string& m) {
         d.Model = m;
         d.Device = TDevice{};
       }},
      {"DEVICE_FULL_NAME",
       [](TDev& d, TSetup&, const std::string& m) {
         d.IP = m;
         d.Status = 50;
       }},
      {"CURRENT_IP_ADDRESS", [](TDev& d, TSetup&, const std::string& m) { d.IP = m; }},
      {"MODEM_IP", [](TDev& d, TSetup&, const std::string& m) { d.IP = m; }},
      {"SIP_PHONE_IP", [](TDev& d, TSetup&, const std::string& m) { d.IP = m; }},
      {"NOT_SUPPORTED_DEVICE_IP",
       [](TDev& d, TSetup& s, const std::string& m) {
         d.IP.clear();
         s.UnsupportedDeviceIp = m;
       }},
      // What the device answered, kept in the wizard state for the pages.
      {"GATEWAY_WAN_STATE", [](TDev&, TSetup& s, const std::string& m) { s.GatewayWanState = m; }},
      {"SIP_REG_STATE", [](TDev&, TSetup& s, const std::string& m) { s.SipRegState = m; }},
      {"WLAN_CHANNEL", [](TDev&, TSetup& s, const std::string& m) { s.WlanChannel = m; }},
      {"WAN_IP", [](TDev&, TSetup& s, const std::string& m) { s.ResultWanIp = m; }},
      {"WAN_DNS_1", [](TDev&, TSetup& s, const std::string& m) { s.ResultDns1 = m; }},
      {"WAN_MAC", [](TDev&, TSetup& s, const std::string& m) { s.WanMac = m; }},
      {"ROUTER_ROUTES",
       [](TDev&, TSetup& s, const std::string& m) {
         s.RouterRoutesShown = {TDeviceRoute{m, "10.0.0.1"}};
       }},
      {"WAN_ROUTES",
       [](TDev&, TSetup& s, const std::string& m) {
         s.ResultRoutesRemoved = {TDeviceRoute{m, "10.0.0.1"}};
       }},
      {"REFUSED_SETUP_LINES",
       [](TDev&, TSetup& s, const std::string& m) { s.RefusedSetupLines = {m}; }},
      {"HPAV_NMK", [](TDev&, TSetup& s, const std::string& m) { s.Nmk = m; }},
      {"HQL_PW_DEV", [](TDev&, TSetup& s, const std::string& m) { s.PowerlineDevices = {m}; }},
  };
  // Each case's device starts as the fixture's; each key reads only the state it fills.
  for (const auto& c : cases) {
    TDev shown = device;
    TSetup& s = *state;
    s.CurrentDevice = &shown;
    c.fill(shown, s, markup);
    TemplateSources sources;
    sources.deviceValue = [this](const QString& key) { return Value(key.toUtf8().constData()); };
    const QString value = FillTemplate(s, c.key, sources);
    EXPECT_TRUE(value.contains(escaped)) << c.key << ": " << value.toStdString();
    for (const char* tag : {"<b>", "<a ", "<h1>"})
      EXPECT_FALSE(value.contains(tag)) << c.key << ": " << value.toStdString();
  }
  state->CurrentDevice = nullptr;
}

TEST_F(CurrentDeviceKeys, AModelUnknownToTheDatabaseShowsTheDevicesOwnText) {
  device.Model = "X-9";
  device.Device = TDevice{};
  state->CurrentDevice = &device;
  EXPECT_EQ(Value("PRODUCT_MODEL"), QString("X-9"));
  EXPECT_TRUE(Value("DEVICE_FULL_NAME")->startsWith("IP: 192.168.1.1, "));
  device.Status = 50;
  EXPECT_TRUE(Value("DEVICE_FULL_NAME")->startsWith("IP: 192.168.1.1, "));
}

}  // namespace
