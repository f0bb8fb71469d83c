// What a chain did to the device, as the steps mark it, and the last words a stop or the
// window's close take from it: one table of marks and the words they come to.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"

namespace {

QString Russian(const AddedText& text) { return BuiltInText(text, "RUSSIAN"); }

struct WordsCase {
  const char* name;
  std::function<void(ChainRecord&)> marks;
  // What a close on a page says (empty: nothing owed), then a stop.
  const char* said;
  const char* stopped;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ChainWordsFrom : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ChainWordsFrom, TheRecordOfTheMarks) {
  const WordsCase& c = GetParam();
  ChainRecord record;
  c.marks(record);
  EXPECT_EQ(ClosingWords(record, Russian, false).shown, QString::fromUtf8(c.said));
  EXPECT_EQ(ChainLastWords(record, Russian, true).shown, QString::fromUtf8(c.stopped));
}

const WordsCase kWords[] = {
    {"Nothing", [](ChainRecord&) {}, "", "Остановлено. В устройстве ничего не изменено."},
    // A switch that moves the device names where it answers now, and absorbs the settings before.
    {"GatewaySwitchedToBridgeModeAtItsManagementAddress",
     [](ChainRecord& r) {
       r.ChangeBegins();
       r.ChangeEnds(true);
       r.ModeSwitched(addedtexts::kChainGatewayBridgeModeAt, ChainDevice::Gateway, std::nullopt,
                      {"192.168.5.1"});
     },
     "Шлюз переведён в режим моста и перезапускается: он будет доступен по адресу 192.168.5.1.",
     "Остановлено. Шлюз переведён в режим моста и перезапускается: он будет доступен по адресу "
     "192.168.5.1."},
    {"RouterResetBeforeItsInternet",
     [](ChainRecord& r) { r.Reset(ChainDevice::Router, ChainWrite::Internet); },
     "Роутер сброшен к заводским настройкам; подключение к Интернету не записано.",
     "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету не записано."},
    // The MAC clone and other lines on the way to the connection are the connection's.
    {"RouterResetThenItsInternetWritten",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Router, ChainWrite::Internet);
       r.WriteBegins(ChainWrite::Settings);
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
     },
     "Роутер сброшен к заводским настройкам; подключение к Интернету записано, но не проверено.",
     "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету записано, но не "
     "проверено."},
    {"GatewayLeftBridgeModeAndGotItsInternet",
     [](ChainRecord& r) {
       r.WriteBegins(ChainWrite::Settings);  // the codecs and the idle time, before
       r.ModeSwitched(true, ChainWrite::Internet);
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
     },
     "Шлюз переведён в режим маршрутизатора; подключение к Интернету записано, но не проверено.",
     "Остановлено. Шлюз переведён в режим маршрутизатора; подключение к Интернету записано, но не "
     "проверено."},
    {"GatewayLeftBridgeModeOnly",
     [](ChainRecord& r) { r.ModeSwitched(true, ChainWrite::Internet); },
     "Шлюз переведён в режим маршрутизатора; подключение к Интернету не записано.",
     "Остановлено. Шлюз переведён в режим маршрутизатора; подключение к Интернету не записано."},
    {"GatewaySipAccountCheckedAfterTheConnection",
     [](ChainRecord& r) {
       r.WriteBegins(ChainWrite::SipAccount);
       r.Written(ChainWrite::SipAccount);
       r.Checked();
     },
     "Учётная запись IP-телефонии записана и проверена.",
     "Остановлено. Учётная запись IP-телефонии записана и проверена."},
    {"AdapterResetWithItsAccountOnItsFactoryPassword",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Adapter, ChainWrite::SipAccount);
       r.WriteBegins(ChainWrite::SipAccount);
       r.Written(ChainWrite::SipAccount);
       r.FactoryPassword(true);
     },
     "Адаптер сброшен к заводским настройкам; учётная запись IP-телефонии записана, но не "
     "проверена; пароль адаптера заводской.",
     "Остановлено. Адаптер сброшен к заводским настройкам; учётная запись IP-телефонии записана, "
     "но не проверена; пароль адаптера заводской."},
    {"AdapterCheckedAndGivenItsOwnPassword",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Adapter, ChainWrite::SipAccount);
       r.WriteBegins(ChainWrite::SipAccount);
       r.Written(ChainWrite::SipAccount);
       r.FactoryPassword(true);
       r.Checked();
       r.FactoryPassword(false);
     },
     "Адаптер сброшен к заводским настройкам; учётная запись IP-телефонии записана и проверена.",
     "Остановлено. Адаптер сброшен к заводским настройкам; учётная запись IP-телефонии записана и "
     "проверена."},
    // The survey's switch to client mode is the uplink's.
    {"UplinkWrittenWholeAndRestarted",
     [](ChainRecord& r) {
       r.WriteBegins(ChainWrite::Settings);
       r.WriteBegins(ChainWrite::WifiUplink, {"ExampleNet"});
       r.StopCutTheAction();  // the stop came with the last batch: the step marks it whole
       r.Written(ChainWrite::WifiUplink);
     },
     "Роутер настроен как клиент сети Wi-Fi «ExampleNet» и перезапущен; подключение к Интернету "
     "через неё записано, но не проверено.",
     "Остановлено. Роутер настроен как клиент сети Wi-Fi «ExampleNet» и перезапущен; подключение "
     "к Интернету через неё записано, но не проверено."},
    {"AConnectionCutShort", [](ChainRecord& r) { r.WriteBegins(ChainWrite::Internet); },
     "Подключение к Интернету записано не полностью.",
     "Остановлено. Подключение к Интернету записано не полностью."},
    {"OtherSettingsWhole",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.WriteBegins(ChainWrite::Settings);
     },
     "Настройки записаны в устройство.", "Остановлено. Настройки записаны в устройство."},
    {"OtherSettingsCutByTheStop",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.WriteBegins(ChainWrite::Settings);
       r.StopCutTheAction();
     },
     "В устройство записана часть настроек, остальные — нет.",
     "Остановлено. В устройство записана часть настроек, остальные — нет."},
    // A stop in a later action cuts nothing of an earlier one.
    {"OtherSettingsOfAnEarlierAction",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.WriteBegins(ChainWrite::Settings);
       r.ActionStarts();
       r.StopCutTheAction();
     },
     "Настройки записаны в устройство.", "Остановлено. Настройки записаны в устройство."},
    {"FirmwareTaken",
     [](ChainRecord& r) { r.Firmware(addedtexts::kStoppedFirmwareTaken, {"V1.20(FN.0)"}); },
     "Устройство получило микропрограмму V1.20(FN.0) и перезапустилось на ней.",
     "Остановлено. Устройство получило микропрограмму V1.20(FN.0) и перезапустилось на ней."},
    {"FirmwareThenTheConnection",
     [](ChainRecord& r) {
       r.Firmware(addedtexts::kStoppedFirmwareTaken, {"V1.20(FN.0)"});
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
     },
     "Устройство получило микропрограмму V1.20(FN.0) и перезапустилось на ней. Подключение к "
     "Интернету записано, но не проверено.",
     "Остановлено. Устройство получило микропрограмму V1.20(FN.0) и перезапустилось на ней. "
     "Подключение к Интернету записано, но не проверено."},
    {"ATransferThatChangedNothing",
     [](ChainRecord& r) { r.Firmware(addedtexts::kStoppedUnchanged, {}); }, "",
     "Остановлено. В устройстве ничего не изменено."},
    // A reset erases what the chain wrote before it.
    {"AResetAfterAConnection",
     [](ChainRecord& r) {
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
       r.Reset(ChainDevice::Router, ChainWrite::Internet);
     },
     "Роутер сброшен к заводским настройкам; подключение к Интернету не записано.",
     "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету не записано."},
    {"AMainMenuStartsANewChain",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Router, ChainWrite::Internet);
       r.PageShown(true);
     },
     "", "Остановлено. В устройстве ничего не изменено."},
    // The result page told it: a close there owes nothing, a stop later still says it.
    {"ThePageAfterTheCheckTellsTheResult",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Router, ChainWrite::Internet);
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
       r.Checked();
       r.PageShown(false);
     },
     "",
     "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету записано и "
     "проверено."},
    {"APageBeforeTheCheckTellsNothing",
     [](ChainRecord& r) {
       r.ModeSwitched(true, ChainWrite::Internet);
       r.PageShown(false);
     },
     "Шлюз переведён в режим маршрутизатора; подключение к Интернету не записано.",
     "Остановлено. Шлюз переведён в режим маршрутизатора; подключение к Интернету не записано."},
    // Settings written after the told result are said again, beside it.
    {"SettingsAfterTheToldResult",
     [](ChainRecord& r) {
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
       r.Checked();
       r.PageShown(false);
       r.WriteBegins(ChainWrite::Settings);
     },
     "Подключение к Интернету записано и проверено; настройки записаны в устройство.",
     "Остановлено. Подключение к Интернету записано и проверено; настройки записаны в "
     "устройство."},
    // The line sender's marks: a list is in part from its first line out until it ends whole.
    {"AListUnderWay",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.ChangeBegins();
     },
     "В устройство записана часть настроек, остальные — нет.",
     "Остановлено. В устройство записана часть настроек, остальные — нет."},
    {"AListThatEndedWhole",
     [](ChainRecord& r) {
       r.ChangeBegins();
       r.ChangeEnds(true);
     },
     "Настройки записаны в устройство.", "Остановлено. Настройки записаны в устройство."},
    // A later whole list does not make an earlier cut one whole.
    {"AListCutThenAnotherWhole",
     [](ChainRecord& r) {
       r.ChangeBegins();
       r.ChangeEnds(false);
       r.ActionStarts();
       r.ChangeBegins();
       r.ChangeEnds(true);
     },
     "В устройство записана часть настроек, остальные — нет.",
     "Остановлено. В устройство записана часть настроек, остальные — нет."},
    // What the chain awaited after its reset was written and told: settings written later in the
    // chain (the router's Wi-Fi after its Internet) are said beside it.
    {"SettingsAfterTheAwaitedWriteWasTold",
     [](ChainRecord& r) {
       r.Reset(ChainDevice::Router, ChainWrite::Internet);
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
       r.Checked();
       r.PageShown(false);
       r.ActionStarts();
       r.ChangeBegins();
     },
     "Роутер сброшен к заводским настройкам; подключение к Интернету записано и проверено; в "
     "устройство записана часть настроек, остальные — нет.",
     "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету записано и "
     "проверено; в устройство записана часть настроек, остальные — нет."},
    // A page the chain goes on from (NEXT) tells no held act nor other settings.
    {"APageTheChainGoesOnFromTellsNoHeldAct",
     [](ChainRecord& r) {
       r.Holds(addedtexts::kChainLanMoved, {"192.168.0.1"});
       r.PageShown(false, true);
     },
     "Адрес устройства в локальной сети изменён на 192.168.0.1.",
     "Остановлено. Адрес устройства в локальной сети изменён на 192.168.0.1."},
    {"APageTheChainEndsOnTellsTheHeldAct",
     [](ChainRecord& r) {
       r.Holds(addedtexts::kChainLanMoved, {"192.168.0.1"});
       r.PageShown(false, true);
       r.PageShown(false, false);
     },
     "", "Остановлено. Адрес устройства в локальной сети изменён на 192.168.0.1."},
    {"APageTheChainGoesOnFromTellsNoOtherSettings",
     [](ChainRecord& r) {
       r.ChangeBegins();
       r.ChangeEnds(true);
       r.PageShown(false, true);
     },
     "Настройки записаны в устройство.", "Остановлено. Настройки записаны в устройство."},
    // The held act names what its own action's lines did; it comes again with its latest value.
    {"AHeldActSpeaksForItsOwnLines",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.ChangeBegins();
       r.ChangeEnds(true);
       r.Holds(addedtexts::kChainLanMoved, {"192.168.0.1"});
       r.ActionStarts();
       r.Holds(addedtexts::kChainLanMoved, {"192.168.10.1"});
     },
     "Адрес устройства в локальной сети изменён на 192.168.10.1.",
     "Остановлено. Адрес устройства в локальной сети изменён на 192.168.10.1."},
    {"SettingsOfAnEarlierActionStayBesideAHeldAct",
     [](ChainRecord& r) {
       r.ActionStarts();
       r.ChangeBegins();
       r.ChangeEnds(true);
       r.ActionStarts();
       r.Holds(addedtexts::kChainPasswordChanged);
     },
     "Настройки записаны в устройство; пароль входа в устройство изменён.",
     "Остановлено. Настройки записаны в устройство; пароль входа в устройство изменён."},
    // A named write speaks for the settings on its way, a held act beside it does not.
    {"AConnectionAfterTheLanMove",
     [](ChainRecord& r) {
       r.Holds(addedtexts::kChainLanMoved, {"192.168.0.1"});
       r.ActionStarts();
       r.ChangeBegins();
       r.ChangeEnds(true);
       r.WriteBegins(ChainWrite::Internet);
       r.Written(ChainWrite::Internet);
     },
     "Адрес устройства в локальной сети изменён на 192.168.0.1; подключение к Интернету "
     "записано, но не проверено.",
     "Остановлено. Адрес устройства в локальной сети изменён на 192.168.0.1; подключение к "
     "Интернету записано, но не проверено."},
};

INSTANTIATE_TEST_SUITE_P(Marks, ChainWordsFrom, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChainRecord, TheLogTakesTheWordsInEnglish) {
  ChainRecord record;
  record.Reset(ChainDevice::Router, ChainWrite::Internet);
  EXPECT_EQ(ChainLastWords(record, Russian, true).logged,
            "Stopped. The router was reset to its factory settings; no Internet connection was "
            "written.");
}

// What a page said of the device before a reset, a mode switch, a transfer or a held act no
// longer holds; a write leaves it true (the page of the values written).
TEST(ChainRecord, OnlyAResetSwitchTransferOrHeldActMakesThePageBeforeUntrue) {
  ChainRecord record;
  record.WriteBegins(ChainWrite::Internet);
  record.Written(ChainWrite::Internet);
  record.ChangeBegins();
  record.ChangeEnds(true);
  EXPECT_FALSE(record.ChangedSincePage());
  record.Holds(addedtexts::kChainLanMoved, {"192.168.0.1"});
  EXPECT_TRUE(record.ChangedSincePage());
  record.PageShown(false);
  EXPECT_FALSE(record.ChangedSincePage());
  record.Reset(ChainDevice::Adapter, ChainWrite::SipAccount);
  EXPECT_TRUE(record.ChangedSincePage());
  record.PageShown(false);
  EXPECT_FALSE(record.ChangedSincePage());
  record.Firmware(addedtexts::kStoppedFirmwareTaken, {"V2"});
  EXPECT_TRUE(record.ChangedSincePage());
}

}  // namespace
