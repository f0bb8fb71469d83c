/*
 * Holds the program's built-in texts in two languages. Each AddedText pairs an identifier with a
 * Russian and an English wording. All gathers their addresses into one static table, which also
 * takes in texts defined with the desktop proxy code. BuiltInText picks one wording for a language
 * name: English only when the name, in any letter case, is English, and Russian for every other
 * name. Markers such as %1 are left in the returned text unchanged, for the caller to fill.
 */
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PcRouteResult.h"
#include "Ordana/engine/AdviceTexts.h"

#include "Ordana/engine/DesktopProxy.h"
#include "Ordana/engine/TXMLLang.h"

namespace addedtexts {

// The first string is the identifier the text goes by; it need not match the C++ name, and it
// stands as written. The second string holds the Russian wording and the third the English one, as
// their words show. BuiltInText chooses between those two fields only.
const AddedText kShowPassword{"cbSHOW_PASSWORD", "Показать пароль", "Show the password"};
// States the rule for a provider login and password: no "$" sign and no control characters. The
// text holds no check of its own; it only words the refusal.
const AddedText kLoginPasswordBadChar{
    "LoginPasswordBadChar", "Имя и пароль не могут содержать знак \"$\" и управляющие символы.",
    "The login and password cannot hold a \"$\" sign or control characters."};
// Has a twin below whose identifier differs only by the _NO_WIFI tail. The English wordings differ
// only in whether the Wi-Fi passwords are named among the archive's contents, so one text fits a
// device with Wi-Fi settings in its configuration and the other one without.
const AddedText kDiagArchiveNote{
    "laDIAGNOTE",
    "В архив попадут файлы конфигурации устройства (с паролями подключения к Интернету и "
    "Wi-Fi). Передавайте его только в службу поддержки.",
    "The archive will hold the device's configuration files (with the Internet and Wi-Fi "
    "passwords). Give it to support only."};
// Same note as the one above, with the Wi-Fi passwords left out of the list of what the archive
// holds.
const AddedText kDiagArchiveNoteNoWifi{
    "laDIAGNOTE_NO_WIFI",
    "В архив попадут файлы конфигурации устройства (с паролями подключения к Интернету). "
    "Передавайте его только в службу поддержки.",
    "The archive will hold the device's configuration files (with the Internet passwords). Give "
    "it to support only."};
// The first of four texts about the folder chosen for the diagnostics archive: the path does not
// exist, it is no folder, nothing can be written there, or nothing was chosen (kDiagPathEmpty,
// further down).
const AddedText kDiagPathMissing{"DiagPathMissing", "Такой папки нет. Выберите существующую папку.",
                                 "There is no such folder. Choose an existing folder."};
// For a path that exists but names something other than a folder, such as a file.
const AddedText kDiagPathNotFolder{"DiagPathNotFolder", "Это не папка. Выберите папку.",
                                   "This is not a folder. Choose a folder."};
// For an existing folder into which no file can be written.
const AddedText kDiagPathNotWritable{
    "DiagPathNotWritable", "В эту папку нельзя записать файл. Выберите другую папку.",
    "No file can be written in this folder. Choose another folder."};
// A warning about WEP as a protection, not a refusal of the key.
const AddedText kWlanWepWarning{"WLAN_WEP_WARNING", "Шифрование WEP устарело и не защищает сеть.",
                                "WEP encryption is outdated and does not protect the network."};
// Shown without markers, so it can stand alone where a list of networks would be.
const AddedText kWlanNoNetworks{"WLAN_NO_NETWORKS", "Беспроводные сети не обнаружены",
                                "No wireless networks were found"};
// A WPA key as the wording states it: a passphrase of 8 to 63 characters, or a raw key of 64 hex
// digits. The %1 marker takes the description of the allowed characters. kWlanKeyCharacters and
// kWlanKeyCharactersBlank are worded in the same Russian case, so either one reads right in that
// place.
const AddedText kWlanKeyRefusedWpa{"WLAN_KEY_REFUSED_WPA",
                                   "Ключ WPA: от 8 до 63 %1 или 64 цифры 0–9, A–F.",
                                   "A WPA key: 8 to 63 %1 or 64 digits 0-9, A-F."};
// The %1 marker takes the allowed key lengths and %2 an optional tail. Worked through with the
// pieces below: kWlanKeyLengthsOr with 5 and 13 gives "5/13", and kWlanKeyWepHex with "10/26"
// gives " or 10/26 digits 0-9, A-F". Together they read "A WEP key: 5/13 Latin characters or 10/26
// digits 0-9, A-F."
const AddedText kWlanKeyRefusedWep{"WLAN_KEY_REFUSED_WEP", "Ключ WEP: %1 латинских знаков%2.",
                                   "A WEP key: %1 Latin characters%2."};
// Describes the allowed characters when blanks are refused. It has no capital and no final stop,
// so it can sit inside another sentence.
const AddedText kWlanKeyCharacters{"WLAN_KEY_CHARACTERS",
                                   "латинских букв, цифр и знаков без пробелов",
                                   "Latin letters, digits and signs, no blank,"};
// Describes the allowed characters when blanks are allowed, except as the first or last character.
// Like its twin above, it is a fragment meant to sit mid-sentence.
const AddedText kWlanKeyCharactersBlank{
    "WLAN_KEY_CHARACTERS_BLANK",
    "латинских букв, цифр, знаков и пробелов (пробел — не первым и не последним)",
    "Latin letters, digits, signs and blanks (a blank never first or last)"};
// Begins with a blank, so it joins straight after the word "characters" when put into the %2 of
// kWlanKeyRefusedWep. When no hex form applies, %2 can be left empty and the sentence still reads
// whole. Its own %1 takes lengths counted in hex digits.
const AddedText kWlanKeyWepHex{"WLAN_KEY_WEP_HEX", " или %1 цифр 0–9, A–F",
                               " or %1 digits 0-9, A-F"};
// The same in both languages, because it only joins two numbers with a slash. For example, 5 and
// 13 give "5/13".
const AddedText kWlanKeyLengthsOr{"WLAN_KEY_LENGTHS_OR", "%1/%2", "%1/%2"};
// Names the form the server field must take: a host name made of Latin letters, digits, hyphens
// and dots, or an IP address. It asks for no port (so "vpn.example:1723" is refused as it stands)
// and for no blanks.
const AddedText kVpnServerRefused{
    "VPN_SERVER_REFUSED",
    "Адрес VPN-сервера не принят: введите имя сервера (латинские буквы, цифры, дефисы и точки) "
    "или IP-адрес, без порта и пробелов.",
    "The VPN server was not taken: type the server's name (Latin letters, digits, hyphens and "
    "dots) or its IP address, without a port or blanks."};
// For a character outside 0-9 and A-F in a MAC address; separators are not among the characters it
// names.
const AddedText kMacHexDigitsOnly{
    "MAC_HEX_DIGITS_ONLY", "В MAC-адресе допустимы только цифры 0-9 и латинские буквы A-F.",
    "A MAC address holds only the digits 0-9 and the Latin letters A-F."};
// In IEEE 802 addressing, the lowest bit of the first octet marks a group address. So
// 03:11:22:33:44:55 (first octet 03, odd) is a group address, while 02:11:22:33:44:55 (even) can
// be a device's.
const AddedText kMacGroupAddress{
    "MAC_GROUP_ADDRESS",
    "Первый байт нечётный: это групповой адрес, а не адрес устройства. Проверьте MAC-адрес по "
    "договору.",
    "The first octet is odd: this is a group address, not a device's. Check the MAC address of "
    "the contract."};
// For 00:00:00:00:00:00, an address that belongs to no device.
const AddedText kMacZeroAddress{
    "MAC_ZERO_ADDRESS",
    "Адрес из одних нулей не принадлежит ни одному устройству. Проверьте MAC-адрес по договору.",
    "An address of zeros alone is no device's. Check the MAC address of the contract."};
// A heading for a list of set-up commands the device refused. It says that the refused settings
// kept their old values while the others were written. It has no marker; the command lines and
// answers are meant to follow it.
const AddedText kRefusedSetupLines{
    "REFUSED_SETUP_LINES_NOTE",
    "Устройство не приняло эти команды настройки (ниже каждая команда с ответом устройства): "
    "эти параметры остались прежними, остальные записаны. Если что-то работает не так, "
    "передайте этот список в службу поддержки.",
    "The device did not take these set-up commands (below, each with the device's answer): "
    "these settings stayed as they were, the others were written. If something does not work "
    "as it should, give this list to support."};

// Names the line end and the tab as examples of the control characters a modem password may not
// hold.
const AddedText kModemPasswordBadChar{
    "ModemPasswordBadChar",
    "Пароль не может содержать управляющие символы (перевод строки, табуляцию).",
    "The password cannot hold control characters (a line end, a tab)."};
// Narrower than the other password rules: only Latin letters and digits, so signs are refused too.
const AddedText kDevicePasswordLatinOnly{
    "DevicePasswordLatinOnly", "Новый пароль может содержать только латинские буквы и цифры.",
    "The new password may hold Latin letters and digits only."};

// For an empty login field; its counterpart for an empty password is kLoginPasswordNoPassword,
// further down.
const AddedText kLoginPasswordNoLogin{"LoginPasswordNoLogin",
                                      "Введите имя пользователя, которое дал провайдер.",
                                      "Enter the user name your provider gave you."};
// Completes the set of four texts about the archive folder: nothing has been chosen yet.
const AddedText kDiagPathEmpty{"DiagPathEmpty", "Выберите папку для архива.",
                               "Choose a folder for the archive."};
// A fill-in word for a file-name slot, in lower case with no stop, shown before any diagnostics
// archive has been made.
const AddedText kDiagFileNameNone{"DIAG_FILENAME_NONE", "ещё не создавался", "none made yet"};
// A fill-in word for the Wi-Fi settings file slot, shown while no such file has been saved.
const AddedText kWlanFileNone{"WLAN_FILE_NONE", "не сохранялся", "not saved"};
// Ends with a blank, so a version number can follow it directly, as in "version 2.1".
const AddedText kTitleVersion{"TITLE_VERSION", "версия ", "version "};
const AddedText kTitleSetup{"TITLE_SETUP", "Настройка", "Set-up"};
const AddedText kWanMaskWrong{"WanMaskWrong", "Маска задана неправильно!", "The mask is wrong!"};
const AddedText kWanAddressNotHost{"WanAddressNotHost",
                                   "Этот IP-адрес не может быть адресом устройства.",
                                   "This IP address cannot be a device's."};
const AddedText kWanGateOutside{"WanGateOutside", "Шлюз должен быть другим адресом той же сети.",
                                "The gateway must be another address of this network."};
// For a form where any of the three values is missing. kWanAddressMaskIncomplete, further down, is
// the variant without a gateway.
const AddedText kWanAddressIncomplete{"WanAddressIncomplete",
                                      "Введите IP-адрес, маску подсети и основной шлюз.",
                                      "Type the IP address, the subnet mask and the gateway."};
const AddedText kReportSaveTitle{"SIP_REPORT_SAVE_TITLE", "Сохранение", "Save"};
// The %1 marker takes the archive's name and %2, on its own line after the "\n", the reason the
// save failed.
const AddedText kReportNotWritten{"SIP_REPORT_NOT_WRITTEN", "Не удалось сохранить архив %1.\n%2",
                                  "The archive %1 could not be saved.\n%2"};
// The %1 marker takes the source file, %2 the target and %3, after the line break, the reason the
// copy failed.
const AddedText kReportLogNotCopied{"SIP_REPORT_COPY_ERROR", "Не могу скопировать %1 в %2\n%3",
                                    "Cannot copy %1 to %2\n%3"};

const AddedText kRouteRepeated{"SROUTE_REPEATED",
                               "Не могу добавить маршрут %1/%2. Такой маршрут уже есть в списке.",
                               "Cannot add the route %1/%2. The list holds this route already."};
const AddedText kRouteNotNetwork{"SROUTE_NOT_NETWORK", "Маршрут %1 не соответствует маске %2!",
                                 "The route %1 does not match the mask %2!"};
// For a mask whose one bits are not all at the front, the same rule as kWanMaskWrong but worded
// for a static route.
const AddedText kRouteBadMask{"SROUTE_BAD_MASK", "Маска статического маршрута задана неверно!",
                              "The mask of the static route is not valid!"};
// For a route to the device's own home network, which the text says needs no route. The %1 marker
// takes that network.
const AddedText kRouteRefused{
    "SROUTE_REFUSED",
    "Маршрут %1 добавлять нельзя: это домашняя сеть устройства, компьютеры в ней доступны без "
    "маршрута.",
    "The route %1 cannot be added: it is the device's home network, whose computers are reached "
    "without a route."};
const AddedText kMacFormCaption{"laMAC", "MAC-адрес:", "MAC address:"};
// Gives an example MAC address in the colon form, so the user sees the expected layout of six
// pairs of hex digits.
const AddedText kMacFormNote{"laMAC_NOTE",
                             "Введите MAC-адрес, который был указан при заключении контракта с "
                             "провайдером. Например: 00:19:CB:00:00:01.",
                             "Enter the MAC address given in your contract with the provider. "
                             "For example: 00:19:CB:00:00:01."};

// The first of three values for a DMZ line in the result. It is switched on, and %1 takes the PC's
// address. The other two say it was left as it was, or could not be written because the device
// refuses it from the wizard.
const AddedText kWanDmzOn{"WAN_DMZ_ON", "включена для компьютера %1", "switched on for the PC %1"};
const AddedText kWanDmzLeft{"WAN_DMZ_LEFT", "не менялась", "not changed"};
const AddedText kWanDmzNotWritten{"WAN_DMZ_NOT_WRITTEN",
                                  "не включена: устройство не принимает её от мастера",
                                  "not switched on: the device does not take it from the wizard"};

// Summary values for the router's static routes. They cover routes not changed, old ones removed
// (listed in the %1 of kWanRoutesRemovedList), and no new ones written. All are lower-case
// fragments made to follow a caption.
const AddedText kWanRoutesNone{"WAN_ROUTES_NONE", "не менялись", "not changed"};
const AddedText kWanRoutesRemovedList{"WAN_ROUTES_REMOVED_LIST", "прежние удалены: %1",
                                      "the earlier ones removed: %1"};
const AddedText kWanRoutesNoneWritten{"WAN_ROUTES_NONE_WRITTEN", "новые не записаны",
                                      "none written"};
// A caption ending in a colon, after which the fixed WAN address values are meant to follow.
const AddedText kWanFixedWritten{"WAN_FIXED_WRITTEN",
                                 "Постоянный адрес порта WAN, записанный в устройство:",
                                 "The fixed WAN address written into the device:"};
// The router's own static routes were cleared and none written: routes it learns otherwise (from
// the provider's DHCP) are not its static ones, so the text says no more than that.
const AddedText kWanRoutesRemoved{"WAN_ROUTES_REMOVED", "прежние удалены, новые не записаны",
                                  "the earlier ones removed, none written"};
// Fill-in values for the NAT line of the result: switched on, or not changed.
const AddedText kWanNatOn{"WAN_NAT_ON", "включён", "switched on"};
const AddedText kWanNatLeft{"WAN_NAT_LEFT", "не менялся", "not changed"};
// The %1 marker takes the ports handed to the IPTV receiver. kIptvPortsNone is the wording for
// when none is.
const AddedText kIptvPortsSet{"IPTV_PORTS_SET", "Для ресивера IPTV назначено: %1.",
                              "Given to the IPTV receiver: %1."};
const AddedText kIptvPortsNone{
    "IPTV_PORTS_NONE",
    "Для IPTV не назначен ни один разъем: все разъемы служат домашней сети и Интернету.",
    "No port is given to IPTV: every port serves the home network and the Internet."};
// A value for a result line whose command got no answer from the device. It marks the setting as
// unknown rather than as written or refused.
const AddedText kWanValueUnconfirmed{"WAN_VALUE_UNCONFIRMED",
                                     "не подтверждено: устройство не ответило на команду",
                                     "not confirmed: the device did not answer its command"};
// A heading ending in a colon, for the lines built from the PC route texts that follow.
const AddedText kPcRoutesNote{"PC_ROUTES_NOTE", "Маршруты компьютера к сетям провайдера:",
                              "The PC's routes to the provider's networks:"};
// The %1 marker takes the network, %2 the gateway and %3 the name of the NetworkManager profile
// that now holds the route. The text tells the user the route stays after a restart.
const AddedText kPcRouteProfile{
    "PC_ROUTE_PROFILE",
    "%1 через %2: сохранён в профиле подключения NetworkManager «%3» и останется после "
    "перезагрузки.",
    "%1 via %2: saved in the NetworkManager connection profile \"%3\"; it stays after a "
    "restart."};
// The same markers as the profile text, with %3 taking where systemd-networkd keeps the setting.
const AddedText kPcRouteNetworkd{
    "PC_ROUTE_NETWORKD",
    "%1 через %2: сохранён в настройках systemd-networkd (%3) и останется после перезагрузки.",
    "%1 via %2: saved in the systemd-networkd settings (%3); it stays after a restart."};
// For a route added while neither network manager runs the adapter. It has only two markers and
// warns that the route lasts until the PC restarts.
const AddedText kPcRouteUntilRestart{
    "PC_ROUTE_UNTIL_RESTART",
    "%1 через %2: добавлен, но сетевым адаптером не управляет ни NetworkManager, ни "
    "systemd-networkd, поэтому маршрут действует до перезагрузки компьютера.",
    "%1 via %2: added, but neither NetworkManager nor systemd-networkd manages the adapter, so "
    "the route lasts until the PC restarts."};
// The markers come in a different order from the texts above: %1 the network, %2 the PC's existing
// route to it, and %3 the gateway whose route was not added.
const AddedText kPcRouteUsers{
    "PC_ROUTE_USERS",
    "%1: на компьютере уже есть свой маршрут к этой сети (%2). Он оставлен как есть, маршрут "
    "через %3 не добавлен.",
    "%1: the PC has its own route to this network (%2). It is kept as it is; the route via %3 "
    "is not added."};
// The %3 marker takes the reason the route was not added.
const AddedText kPcRouteNotAdded{"PC_ROUTE_NOT_ADDED", "%1 через %2: не добавлен (%3).",
                                 "%1 via %2: not added (%3)."};
// Advice and summary texts come in pairs: one that names Wi-Fi and one without it, so a device
// without Wi-Fi gets no mention of it. The "Menu" and "Device password" in the wording are the
// names of the buttons and items the user looks for.
const AddedText kAdvicePasswordAndWifi{
    "ADVICE_PASSWORD_WIFI",
    "Чтобы задать свой пароль устройства или настроить Wi-Fi, нажмите «Меню» и выберите «Пароль "
    "устройства».",
    "To set your own device password or set up Wi-Fi, press \"Menu\" and choose \"Device "
    "password\"."};
const AddedText kAdvicePassword{
    "ADVICE_PASSWORD",
    "Чтобы задать свой пароль устройства, нажмите «Меню» и выберите «Пароль устройства».",
    "To set your own device password, press \"Menu\" and choose \"Device password\"."};
// The two "unchanged" texts mirror the two advice texts above: with Wi-Fi and without it.
const AddedText kUnchangedPasswordAndWifi{
    "UNCHANGED_PASSWORD_WIFI", "Пароль устройства и сеть Wi-Fi эта настройка не меняла.",
    "This set-up changed neither the device password nor the Wi-Fi network."};
const AddedText kUnchangedPassword{"UNCHANGED_PASSWORD",
                                   "Пароль устройства эта настройка не меняла.",
                                   "This set-up did not change the device password."};

// Tells the user the device was restarted so the new password takes effect, and that the Internet
// through it is down for about a minute meanwhile.
const AddedText kRestartedForPassword{
    "PASSWORD_RESTART",
    "Чтобы новый пароль вступил в силу, мастер перезагрузил устройство: пока оно загружается "
    "(около минуты), подключения к Интернету через него нет.",
    "For the new password to take effect the wizard restarted the device: while it starts up "
    "(about a minute) there is no Internet connection through it."};

// Worded for the first failure SaveWlanSettingsFile reports, the desktop folder not being an
// existing folder. The %1 marker takes the folder.
const AddedText kWlanFileNoFolder{
    "WLAN_FILE_NO_FOLDER", "Файл с параметрами сети Wi-Fi не записан: папки «%1» нет.",
    "The file with the Wi-Fi settings was not written: there is no folder \"%1\"."};
// Worded for the second failure, the file not being writable in that folder. The %1 marker again
// takes the folder.
const AddedText kWlanFileNotWritten{
    "WLAN_FILE_NOT_WRITTEN",
    "Файл с параметрами сети Wi-Fi не записан: в папку «%1» нельзя записать файл.",
    "The file with the Wi-Fi settings was not written: no file can be written in the folder "
    "\"%1\"."};

// The stop texts form one exchange: the button, a question with Yes and No, a waiting line, and a
// closing line. The closing line says either that nothing was changed or that only what was sent
// before the stop was written.
const AddedText kStopButton{"STOP_ACTION", "Отмена", "Cancel"};
const AddedText kStopBack{"STOP_BACK", "Назад", "Back"};
// The question promises to stop only after the write under way finishes, so a stop never cuts a
// command off in the middle.
const AddedText kStopQuestion{
    "STOP_WRITE_QUESTION",
    "Идёт запись настроек в устройство. Остановить, как только начатая запись закончится?",
    "Settings are being written to the device. Stop once the write under way is done?"};
const AddedText kStopYes{"STOP_YES", "Да", "Yes"};
const AddedText kStopNo{"STOP_NO", "Нет", "No"};
const AddedText kStopWaiting{"STOP_WAITING",
                             "Остановка: дожидаемся конца начатой записи в устройство…",
                             "Stopping: the write under way is being finished…"};
const AddedText kStoppedUnchanged{"STOPPED_UNCHANGED",
                                  "Остановлено. В устройстве ничего не изменено.",
                                  "Stopped. Nothing was changed on the device."};
// For a stop after some writes: what went out before the stop was written, the rest was not.
const AddedText kStoppedPartWritten{
    "STOPPED_PART_WRITTEN",
    "Остановлено. Настройки, отправленные до остановки, записаны в устройство, остальные — нет.",
    "Stopped. The settings sent so far were written to the device, the rest were not."};
// The firmware variant of the stop question. It waits for both the upload and the restart before
// stopping.
const AddedText kFirmwareStopQuestion{
    "STOP_FIRMWARE_QUESTION",
    "Идёт загрузка микропрограммы в устройство. Остановить, когда загрузка и перезапуск "
    "закончатся?",
    "A firmware image is going to the device. Stop once the upload and the restart are done?"};
// The firmware stop results share markers: %1 takes the firmware that was sent and %2, where
// present, the firmware the device runs now.
const AddedText kStoppedFirmwareTaken{
    "STOPPED_FIRMWARE_TAKEN",
    "Остановлено. Устройство получило микропрограмму %1 и перезапустилось на ней.",
    "Stopped. The device took the firmware %1 and restarted on it."};
// For a device that got the firmware but did not confirm running it. It tells the user to leave
// the device on a few minutes and then check the version.
const AddedText kStoppedFirmwareUnconfirmed{
    "STOPPED_FIRMWARE_UNCONFIRMED",
    "Остановлено. Микропрограмма %1 отправлена в устройство, но устройство не подтвердило, что "
    "работает на ней. Не выключайте его несколько минут, затем проверьте версию.",
    "Stopped. The firmware %1 was sent to the device, but the device did not confirm that it runs "
    "it. Leave it on for a few minutes, then check its version."};
// Begins in lower case with "unknown:", so it can stand as the value of a version line rather than
// as a sentence of its own.
const AddedText kFirmwareUnconfirmed{
    "FIRMWARE_UNCONFIRMED",
    "неизвестна: микропрограмма %1 отправлена в устройство, но устройство не подтвердило, что "
    "работает на ней",
    "unknown: the firmware %1 was sent to the device, but the device did not confirm that it runs "
    "it"};
const AddedText kStoppedFirmwareRefused{
    "STOPPED_FIRMWARE_REFUSED",
    "Остановлено. Устройство не приняло микропрограмму %1 и работает на %2.",
    "Stopped. The device did not take the firmware %1 and runs %2."};
// The reset variants add that the settings were brought back to factory before the firmware
// outcome. They keep the same %1 and %2 as the plain ones.
const AddedText kStoppedResetFirmwareTaken{
    "STOPPED_RESET_FIRMWARE_TAKEN",
    "Остановлено. Настройки устройства сброшены к заводским, устройство получило микропрограмму "
    "%1 и перезапустилось на ней.",
    "Stopped. The device was reset to its factory settings, took the firmware %1 and restarted on "
    "it."};
const AddedText kStoppedResetFirmwareRefused{
    "STOPPED_RESET_FIRMWARE_REFUSED",
    "Остановлено. Настройки устройства сброшены к заводским; микропрограмму %1 оно не приняло и "
    "работает на %2.",
    "Stopped. The device was reset to its factory settings; it did not take the firmware %1 and "
    "runs %2."};
const AddedText kStoppedResetFirmwareUnconfirmed{
    "STOPPED_RESET_FIRMWARE_UNCONFIRMED",
    "Остановлено. Настройки устройства сброшены к заводским; микропрограмма %1 отправлена в "
    "устройство, но устройство не подтвердило, что работает на ней. Не выключайте его несколько "
    "минут, затем проверьте версию.",
    "Stopped. The device was reset to its factory settings; the firmware %1 was sent to it, but "
    "the device did not confirm that it runs it. Leave it on for a few minutes, then check its "
    "version."};
// The gateway variants add that the gateway's password is the factory one again after the restart.
const AddedText kStoppedGatewayFirmwareTaken{
    "STOPPED_GATEWAY_FIRMWARE_TAKEN",
    "Остановлено. Шлюз получил микропрограмму и перезапустился: он работает на %1, пароль шлюза "
    "снова заводской.",
    "Stopped. The gateway took the firmware and restarted: it runs %1, and its password is the "
    "factory one again."};
// For a stop before any firmware went out: %1 is the firmware not sent and %2 the earlier
// firmware, still running.
const AddedText kStoppedFirmwareNotSent{
    "STOPPED_FIRMWARE_NOT_SENT",
    "Остановлено. Микропрограмма %1 не отправлена в устройство, и оно работает на прежней "
    "микропрограмме %2.",
    "Stopped. The firmware %1 was not sent to the device, and it runs its earlier firmware %2."};
const AddedText kStoppedGatewayFirmwareRefused{
    "STOPPED_GATEWAY_FIRMWARE_REFUSED",
    "Остановлено. Шлюз перезапустился, но не принял микропрограмму %1: он работает на %2, пароль "
    "шлюза снова заводской.",
    "Stopped. The gateway restarted but did not take the firmware %1: it runs %2, and its password "
    "is the factory one again."};
// The same outcome without a stop: none of the firmware's files went out, and the device keeps its
// earlier firmware.
const AddedText kFirmwareNotSent{
    "FIRMWARE_NOT_SENT",
    "Микропрограмма %1 не отправлена в устройство: ни один её файл не передан, и устройство "
    "осталось на прежней микропрограмме.",
    "The firmware %1 was not sent to the device: none of its files went out, and the device keeps "
    "its earlier firmware."};
// The %1 marker takes the device that refused the firmware files.
const AddedText kFirmwareFilesNotTaken{"FIRMWARE_FILES_NOT_TAKEN",
                                       "Устройство %1 не приняло файлы микропрограммы.",
                                       "The device %1 did not take the firmware files."};
// The %1 marker takes the factory address at which the device is reached after its reset, with the
// factory password.
const AddedText kFirmwareResetForUpdate{
    "FIRMWARE_RESET_FOR_UPDATE",
    "Перед загрузкой настройки устройства сброшены к заводским: теперь оно доступно по адресу %1 "
    "с заводским паролем.",
    "Before the upload the device's settings were reset to factory: it is now reached at %1 with "
    "the factory password."};
const AddedText kFirmwareNotResetForUpdate{
    "FIRMWARE_NOT_RESET_FOR_UPDATE", "Настройки устройства не сбрасывались и остались прежними.",
    "The device's settings were not reset: they are as they were."};
// The %1 marker takes the firmware before the update and %2 the firmware now.
const AddedText kFirmwareUpdatedFromTo{
    "FIRMWARE_UPDATED_FROM_TO", "Микропрограмма устройства обновлена: до обновления %1, теперь %2.",
    "The device's firmware was updated: %1 before, %2 now."};

const AddedText kStopMenu{"STOP_MENU", "Меню", "Menu"};
// The restart variant of the stop question, for a restart after a reset or a mode switch.
const AddedText kRestartStopQuestion{
    "STOP_RESTART_QUESTION",
    "Устройство перезапускается после сброса или смены режима. Остановить, когда перезапуск "
    "закончится?",
    "The device is restarting after its reset or mode switch. Stop once the restart is over?"};
// The waiting lines match the three questions: the plain one (kStopWaiting) for a write, this one
// for firmware, and the one below for a restart.
const AddedText kStopWaitingFirmware{
    "STOP_WAITING_FIRMWARE",
    "Остановка: дожидаемся конца загрузки микропрограммы и перезапуска устройства…",
    "Stopping: the firmware upload and the device's restart are being finished…"};
const AddedText kStopWaitingRestart{"STOP_WAITING_RESTART",
                                    "Остановка: дожидаемся конца перезапуска устройства…",
                                    "Stopping: the device's restart is being finished…"};
// A lead sentence on its own, for a stop message assembled from other pieces.
const AddedText kStoppedLead{"STOPPED_LEAD", "Остановлено.", "Stopped."};
// The CHAIN texts are lower-case clauses with no final stop, worded to be joined into a list.
// kChainSoFar has a %1 marker that such a list fits, after a colon.
const AddedText kChainDeviceReset{"CHAIN_DEVICE_RESET",
                                  "устройство сброшено к заводским настройкам",
                                  "the device was reset to its factory settings"};
const AddedText kChainRouterReset{"CHAIN_ROUTER_RESET", "роутер сброшен к заводским настройкам",
                                  "the router was reset to its factory settings"};
const AddedText kChainGatewayReset{"CHAIN_GATEWAY_RESET", "шлюз сброшен к заводским настройкам",
                                   "the gateway was reset to its factory settings"};
const AddedText kChainAdapterReset{"CHAIN_ADAPTER_RESET", "адаптер сброшен к заводским настройкам",
                                   "the adapter was reset to its factory settings"};
// The password clauses come as four forms: device, router, gateway and adapter, matching the four
// reset clauses above.
const AddedText kChainDevicePassword{"CHAIN_DEVICE_PASSWORD", "пароль устройства заводской",
                                     "the device's password is the factory one"};
const AddedText kChainRouterPassword{"CHAIN_ROUTER_PASSWORD", "пароль роутера заводской",
                                     "the router's password is the factory one"};
const AddedText kChainGatewayPassword{"CHAIN_GATEWAY_PASSWORD", "пароль шлюза заводской",
                                      "the gateway's password is the factory one"};
const AddedText kChainAdapterPassword{"CHAIN_ADAPTER_PASSWORD", "пароль адаптера заводской",
                                      "the adapter's password is the factory one"};
const AddedText kChainGatewayRouterMode{"CHAIN_GATEWAY_ROUTER_MODE",
                                        "шлюз переведён в режим маршрутизатора",
                                        "the gateway was switched to router mode"};
const AddedText kChainGatewayBridgeMode{"CHAIN_GATEWAY_BRIDGE_MODE", "шлюз переведён в режим моста",
                                        "the gateway was switched to bridge mode"};
// The settings clauses come in three degrees: written, written only in part, and not written.
const AddedText kChainSettingsWritten{"CHAIN_SETTINGS_WRITTEN", "настройки записаны в устройство",
                                      "the settings were written to the device"};
const AddedText kChainSettingsPart{"CHAIN_SETTINGS_PART",
                                   "в устройство записана часть настроек, остальные — нет",
                                   "part of the settings was written to the device, the rest "
                                   "was not"};
const AddedText kChainSettingsNone{"CHAIN_SETTINGS_NONE", "настройки не записаны",
                                   "the settings were not written"};
// The Internet and telephony clauses have four outcomes: written but not checked, written and
// checked, written only in part, and not written. The "failed" forms, further down, add a check
// that ran and found no Internet or no registration.
const AddedText kChainInternetWritten{"CHAIN_INTERNET_WRITTEN",
                                      "подключение к Интернету записано, но не проверено",
                                      "the Internet connection was written but not checked"};
const AddedText kChainInternetChecked{"CHAIN_INTERNET_CHECKED",
                                      "подключение к Интернету записано и проверено",
                                      "the Internet connection was written and checked"};
const AddedText kChainInternetPart{"CHAIN_INTERNET_PART",
                                   "подключение к Интернету записано не полностью",
                                   "the Internet connection was written only in part"};
const AddedText kChainInternetNone{"CHAIN_INTERNET_NONE", "подключение к Интернету не записано",
                                   "no Internet connection was written"};
const AddedText kChainSipWritten{"CHAIN_SIP_WRITTEN",
                                 "учётная запись IP-телефонии записана, но не проверена",
                                 "the IP telephony account was written but not checked"};
const AddedText kChainSipChecked{"CHAIN_SIP_CHECKED",
                                 "учётная запись IP-телефонии записана и проверена",
                                 "the IP telephony account was written and checked"};
const AddedText kChainSipPart{"CHAIN_SIP_PART", "учётная запись IP-телефонии записана не полностью",
                              "the IP telephony account was written only in part"};
const AddedText kChainSipNone{"CHAIN_SIP_NONE", "учётная запись IP-телефонии не записана",
                              "no IP telephony account was written"};
// The uplink clauses take the Wi-Fi network's name as %1. The "written" form also says the router
// was restarted.
const AddedText kChainUplinkWritten{
    "CHAIN_UPLINK_WRITTEN",
    "роутер настроен как клиент сети Wi-Fi «%1» и перезапущен; подключение к Интернету через "
    "неё записано, но не проверено",
    "the router was made a client of the Wi-Fi network \"%1\" and restarted; the Internet "
    "connection over it was written but not checked"};
const AddedText kChainUplinkChecked{
    "CHAIN_UPLINK_CHECKED",
    "роутер настроен как клиент сети Wi-Fi «%1»; подключение к Интернету через неё записано и "
    "проверено",
    "the router was made a client of the Wi-Fi network \"%1\"; the Internet connection over it "
    "was written and checked"};
const AddedText kChainUplinkPart{
    "CHAIN_UPLINK_PART", "подключение роутера к сети Wi-Fi «%1» записано не полностью",
    "the router's connection to the Wi-Fi network \"%1\" was written only in part"};
// Unlike the other uplink clauses, it takes no network name.
const AddedText kChainUplinkNone{"CHAIN_UPLINK_NONE", "подключение через сеть Wi-Fi не записано",
                                 "no connection over Wi-Fi was written"};
// For an Internet connection that was written and checked, where the check found no Internet. This
// is distinct from the unchecked "written" form.
const AddedText kChainInternetFailed{
    "CHAIN_INTERNET_FAILED", "подключение к Интернету записано, но проверка не нашла Интернета",
    "the Internet connection was written, but its check found no Internet"};
const AddedText kChainSipFailed{
    "CHAIN_SIP_FAILED",
    "учётная запись IP-телефонии записана, но регистрация у оператора не прошла",
    "the IP telephony account was written, but its registration with the operator failed"};
const AddedText kChainUplinkFailed{
    "CHAIN_UPLINK_FAILED",
    "роутер настроен как клиент сети Wi-Fi «%1»; подключение к Интернету через неё записано, но "
    "проверка не нашла Интернета",
    "the router was made a client of the Wi-Fi network \"%1\"; the Internet connection over it "
    "was written, but its check found no Internet"};
// The %1 marker takes the device's new LAN address.
const AddedText kChainLanMoved{"CHAIN_LAN_MOVED", "адрес устройства в локальной сети изменён на %1",
                               "the device's LAN address was changed to %1"};
const AddedText kChainPasswordChanged{"CHAIN_PASSWORD_CHANGED", "пароль входа в устройство изменён",
                                      "the device's login password was changed"};
// Says the connection stays in the on-demand mode that the wizard's check set, so the user is not
// surprised by it.
const AddedText kChainNodeOnDemand{
    "CHAIN_NODE_ON_DEMAND",
    "подключение роутера к Интернету оставлено в режиме «по требованию», в котором его проверял "
    "мастер",
    "the router's Internet connection was left dialling on demand, as the wizard's check set it"};
// The %1 marker takes the router's removed routes.
const AddedText kChainRoutesRemoved{"CHAIN_ROUTES_REMOVED", "маршруты роутера удалены: %1",
                                    "the router's own routes were removed: %1"};
// The address clauses tell where the device will answer after its restart; %1 takes that address.
const AddedText kChainGatewayBridgeModeAt{
    "CHAIN_GATEWAY_BRIDGE_MODE_AT",
    "шлюз переведён в режим моста и перезапускается: он будет доступен по адресу %1",
    "the gateway was switched to bridge mode and restarts: it will answer at %1"};
const AddedText kChainGatewayRouterModeAt{
    "CHAIN_GATEWAY_ROUTER_MODE_AT",
    "шлюз переведён в режим маршрутизатора и перезапускается: он будет доступен по адресу %1",
    "the gateway was switched to router mode and restarts: it will answer at %1"};
const AddedText kChainEthernetRouterMode{
    "CHAIN_ETHERNET_ROUTER_MODE",
    "роутер переведён в режим Ethernet-маршрутизатора и больше не подключается к Интернету через "
    "сеть 4G",
    "the router was switched to the Ethernet router mode and no longer connects over 4G"};
const AddedText kChainWirelessBridgeAt{
    "CHAIN_WIRELESS_BRIDGE_AT",
    "роутер настроен как беспроводной мост и перезапускается: он будет доступен по адресу %1",
    "the router was set up as a wireless bridge and restarts: it will answer at %1"};
const AddedText kChainWifiRoleAt{
    "CHAIN_WIFI_ROLE_AT",
    "Wi-Fi роутера перенастроен, и роутер перезапускается: он будет доступен по адресу %1",
    "the router's Wi-Fi was set up anew and the router restarts: it will answer at %1"};
const AddedText kChainDeviceRestarted{"CHAIN_DEVICE_RESTARTED", "устройство перезапущено",
                                      "the device was restarted"};
// Tells the user the Wi-Fi radio was switched on for the survey and was left on.
const AddedText kChainRadioOnForSurvey{
    "CHAIN_RADIO_ON_FOR_SURVEY", "радиомодуль Wi-Fi роутера включён для обзора сетей и не выключен",
    "the router's Wi-Fi radio was switched on for the survey and not switched off"};
const AddedText kChainPowerlineOn{"CHAIN_POWERLINE_ON", "powerline-часть роутера включена",
                                  "the router's powerline part was switched on"};
// Says that switching the powerline part off cut the adapters off the network.
const AddedText kChainPowerlineOff{"CHAIN_POWERLINE_OFF",
                                   "powerline-часть роутера выключена: адаптеры отключены от сети",
                                   "the router's powerline part was switched off: the adapters "
                                   "are cut off the network"};
const AddedText kChainPowerlineRestarted{"CHAIN_POWERLINE_RESTARTED",
                                         "powerline-часть роутера перезапущена",
                                         "the router's powerline part was restarted"};
// Says that adapters without the new powerline password are cut off the network.
const AddedText kChainPowerlinePassword{
    "CHAIN_POWERLINE_PASSWORD",
    "сети powerline задан новый пароль: адаптеры без него отключены от сети",
    "the powerline network was given a new password: adapters without it are cut off the "
    "network"};
// The %1 marker takes the joined clauses above. The text warns that Menu does not undo what is
// listed.
const AddedText kChainSoFar{"CHAIN_SO_FAR",
                            "Уже сделано в этой настройке, и «Меню» этого не отменит: %1",
                            "Done in this set-up already, which Menu does not undo: %1"};
// A clause combining the password change and the restart that follows it, for one list item.
const AddedText kChainPasswordRestarted{
    "CHAIN_PASSWORD_RESTARTED", "пароль входа в устройство изменён, устройство перезапускается",
    "the device's login password was changed and the device is restarting"};

// The %1 marker takes the database, and %2, on its own line, the reason it could not be read. The
// text says the country and city lists stay empty.
const AddedText kDialCodesUnreadable{
    "DIAL_CODES_UNREADABLE",
    "Не удалось прочитать базу телефонных кодов %1:\n%2\nСписки стран и городов пусты.",
    "The dial-code database %1 could not be read:\n%2\nThe lists of countries and cities are "
    "empty."};
// The examples "8" and "10" show the user digits of the kind meant, one for long-distance and one
// for international calls.
const AddedText kAccessCodesNote{
    "VOGSIP_ACCESS_CODES_NOTE",
    "Укажите цифры, которые набираются перед междугородным номером (например, 8) и перед "
    "международным номером (например, 10).",
    "Type the digits dialled before a long-distance number (for example, 8) and before an "
    "international number (for example, 10)."};
const AddedText kSipProviderCaption{"laPROVIDER_SIP", "Оператор IP-телефонии", "SIP operator"};
// Captions ending in a colon, for the operator's contact fields.
const AddedText kSipWebCaption{"laSIP_WWW", "Сайт:", "Web site:"};
const AddedText kSipEmailCaption{"laSIP_EMAIL", "Эл. почта:", "E-mail:"};
const AddedText kSipPhoneCaption{"laSIP_PHONE", "Телефон:", "Phone:"};
// The %1 marker takes the operator's help desk contact.
const AddedText kSipHelpDesk{"SIP_HELP_DESK", "Справочная служба оператора: %1.",
                             "The operator's help desk: %1."};
const AddedText kSipRegDataLink{"SIP_GetRegDataRef", "Получить регистрационные данные",
                                "Get the registration data"};
const AddedText kSipRegDataNote{
    "SIP_GetRegDataRefNOTE",
    "Номер, имя и пароль для подключения можно получить на сайте оператора по ссылке.",
    "The number, name and password of the account can be had on the operator's site by the "
    "link."};
// The %1 marker takes the reason the list of SIP operators was not read.
const AddedText kSipProvidersUnread{
    "SIP_PROVIDERS_UNREAD", "Список операторов IP-телефонии (providersip.xml) не прочитан: %1",
    "The list of SIP operators (providersip.xml) was not read: %1"};
const AddedText kSipNumberCaption{"laPHONE", "SIP-номер", "SIP number"};
const AddedText kSipLoginCaption{"laSIP_LOGIN", "Имя (логин)", "User name (login)"};
const AddedText kSipPasswordCaption{"laSIP_PASSWORD", "Пароль", "Password"};
// This note and its twin below differ in whether a SIP number is among what the operator gave.
// That matches the two sets of captions: with the number, or with the name and password only.
const AddedText kSipAccountNote{"PhoneUserPassNote",
                                "SIP-номер, имя и пароль выдал ваш оператор IP-телефонии.",
                                "Your SIP operator gave you the SIP number, name and password."};
const AddedText kSipLogin2Caption{"laSIP_LOGIN2", "Имя (логин)", "User name (login)"};
const AddedText kSipPassword2Caption{"laSIP_PASSWORD2", "Пароль", "Password"};
const AddedText kSipAccount2Note{"PhoneUserPassNote2",
                                 "Имя и пароль выдал ваш оператор IP-телефонии.",
                                 "Your SIP operator gave you the name and password."};
const AddedText kSipDomainCaption{"laSIPDOMAIN", "SIP-домен", "SIP domain"};
// The two fax notes go together. The first says the fax box turns off the STUN server, which faxes
// do not pass through; the second warns that calls behind some routers may fail without it.
const AddedText kFaxNote1{
    "FAX_NOTE1",
    "Если через шлюз будут отправляться или приниматься факсы, отметьте это: тогда шлюз не будет "
    "использовать сервер STUN, через который факсы не проходят.",
    "If faxes will be sent or received over the gateway, tick the box: the gateway then does not "
    "use the STUN server, which faxes do not pass through."};
const AddedText kFaxNote2{"FAX_NOTE2",
                          "Без сервера STUN звонки за некоторыми маршрутизаторами могут не "
                          "проходить, поэтому отмечайте, только если факсы нужны.",
                          "Without the STUN server calls may fail behind some routers, so tick "
                          "the box only if you need faxes."};
const AddedText kFaxBox{"cbFAX", "Через шлюз будут отправляться факсы",
                        "Faxes will be sent over the gateway"};

// The codec texts pair a choice with its note: G.729 saves bandwidth, while G.711 sends the voice
// uncompressed and needs a faster connection.
const AddedText kCodecG729{"rbG729", "Сначала кодек G.729", "G.729 codec first"};
const AddedText kCodecG729Note{
    "rbG729_NOTE",
    "G.729 сжимает голос и занимает немного канала: подходит для медленного подключения.",
    "G.729 compresses the voice and needs little bandwidth: good for a slow connection."};
const AddedText kCodecG711{"rbG711", "Сначала кодек G.711", "G.711 codec first"};
const AddedText kCodecG711Note{
    "rbG711_NOTE", "G.711 передаёт голос без сжатия: звук лучше, но нужен быстрый канал.",
    "G.711 carries the voice uncompressed: better sound, but it needs a fast connection."};
// The gateway mode texts pair each mode's choice with its note. The NOW texts further down warn
// that switching modes restarts the gateway.
const AddedText kGatewayBridge{"rbVOG_rbBridge", "Режим моста", "Bridge mode"};
const AddedText kGatewayBridgeNote{
    "laVOGSIP_NOTE_BRIDGE",
    "Шлюз только передаёт телефонию, а к Интернету подключается другой маршрутизатор.",
    "The gateway only carries the calls; another router connects to the Internet."};
const AddedText kGatewayRouter{"rbVOG_rbRouter", "Режим маршрутизатора", "Router mode"};
const AddedText kGatewayRouterNote{
    "laVOGSIP_NOTE_ROUTER",
    "Шлюз сам подключается к Интернету и раздаёт его компьютерам своей сети.",
    "The gateway connects to the Internet itself and shares it with the computers of its "
    "network."};
const AddedText kGatewayNowBridge{
    "VOG_MODE_NOW_BRIDGE",
    "Сейчас шлюз работает в режиме моста. Переход в режим маршрутизатора перезагрузит шлюз.",
    "The gateway works in bridge mode now. Switching it to router mode restarts it."};
const AddedText kGatewayNowRouter{
    "VOG_MODE_NOW_ROUTER",
    "Сейчас шлюз работает в режиме маршрутизатора. Переход в режим моста перезагрузит шлюз.",
    "The gateway works in router mode now. Switching it to bridge mode restarts it."};
// For after the wizard took the gateway out of bridge mode: it now makes the Internet connection
// itself.
const AddedText kGatewayLeftBridge{
    "VOG_LEFT_BRIDGE",
    "Мастер вывел шлюз из режима моста: теперь шлюз работает как маршрутизатор и сам "
    "устанавливает подключение к Интернету.",
    "The wizard took the gateway out of bridge mode: it now works as a router and makes the "
    "Internet connection itself."};
const AddedText kNoFreeSubnet{"VOG_NO_FREE_SUBNET", "Не могу найти свободную подсеть!",
                              "Cannot find a free subnet!"};
// The %1 marker takes the connection state as the gateway reports it, shown in quotes and in the
// gateway's own words.
const AddedText kGatewayWanReported{"VOG_WAN_REPORTED", "Шлюз сообщает о подключении: «%1».",
                                    "The gateway reports its connection as \"%1\"."};
const AddedText kGatewayWanNotReported{"VOG_WAN_NOT_REPORTED",
                                       "Шлюз не сообщил, в каком состоянии его подключение.",
                                       "The gateway did not report the state of its connection."};
// The %1 marker takes the gateway's new address after its network was moved to a free subnet.
const AddedText kGatewayLanMoved{
    "VOG_LAN_MOVED",
    "Адрес, который выдал провайдер, оказался в сети компьютера и шлюза, и мастер перенёс сеть "
    "шлюза на свободную подсеть: теперь у шлюза адрес %1.",
    "The provider's address fell into the network of the PC and the gateway, so the wizard moved "
    "the gateway's network to a free subnet: the gateway's address is now %1."};
// The %1 marker takes the registration state the gateway reports, in quotes.
const AddedText kSipRegReported{"VOG_SIP_REG_REPORTED", "Шлюз сообщает: «%1».",
                                "The gateway reports \"%1\"."};
const AddedText kSipRegNotReported{"VOG_SIP_REG_NOT_REPORTED",
                                   "Шлюз не сообщил состояние регистрации.",
                                   "The gateway did not report its registration state."};
// The %1 marker takes the web interface's address, so the user can open it by hand when the
// browser fails to start.
const AddedText kWebNotOpened{
    "WebNotOpened",
    "Не удалось открыть браузер. Чтобы попасть в веб-интерфейс устройства, откройте в браузере "
    "адрес %1.",
    "The browser could not be opened. To reach the device's web interface, open %1 in a browser."};

const AddedText kHpavProtected{"laHQL_PW_STATUS_ON", "Ваша сеть HomePlug AV защищена.",
                               "Your HomePlug AV network is protected."};
const AddedText kHpavUnprotected{"laHQL_PW_STATUS_OFF", "Ваша сеть HomePlug AV незащищена.",
                                 "Your HomePlug AV network is not protected."};
// The %1 marker takes the standard key the network still uses. The text says that key must be
// changed to protect the network.
const AddedText kHpavUnprotectedNote{
    "laHQL_PW_STATUS_NOTE",
    "Сеть использует стандартный ключ %1. Чтобы защитить её от доступа через электропроводку, "
    "например из соседней квартиры, стандартный ключ необходимо сменить.",
    "The network uses the standard key %1. To protect it against access over the mains wiring, "
    "for example from a neighbouring flat, the standard key must be changed."};
const AddedText kHpavNoneFound{"laHQL_PW_NONE",
                               "Устройства HomePlug AV в вашей сети не обнаружены!",
                               "No HomePlug AV devices were found in your network!"};
// Says the devices must be plugged into the mains and added to the network before they can be
// found.
const AddedText kHpavNoneFoundNote{
    "laHQL_PW_NONE_NOTE",
    "Чтобы программа Routelynx обнаружила устройства HomePlug AV, они должны быть включены в "
    "электросеть и добавлены в вашу сеть HomePlug AV.",
    "For Routelynx to find HomePlug AV devices, they must be plugged into the mains and added to "
    "your HomePlug AV network."};
const AddedText kHpavFound{"laHQL_PW_FOUND",
                           "Устройства HomePlug AV обнаруженные в вашей сети HomePlug AV:",
                           "HomePlug AV devices found in your HomePlug AV network:"};
// A column caption for the list of MAC addresses of the devices found.
const AddedText kHpavMacColumn{"sgMAC_LIST_MAC", "MAC-адрес", "MAC address"};
const AddedText kHpavByWizard{"rbHQL_PW_WIZARD", "Настроить сеть HomePlug AV с помощью Routelynx",
                              "Set up the HomePlug AV network with Routelynx"};
// The two choices for setting up the network: with the program itself, or with the ENCRYPT buttons
// on the devices.
const AddedText kHpavByButtons{"rbHQL_PW_ENCRYPT",
                               "Настроить сеть HomePlug AV при помощи кнопок \"ENCRYPT\"",
                               "Set up the HomePlug AV network with the \"ENCRYPT\" buttons"};

// The %1 marker takes the field's name and %2 the character refused. kCharBlank, kCharControl and
// kCharSign are worded to fill %2 in both languages.
const AddedText kAccountCharRefused{
    "AccountCharRefused", "Поле «%1» не может содержать %2: устройство не примет такую команду.",
    "The field \"%1\" cannot hold %2: the device would not take the command."};
const AddedText kServerNotHost{"ServerNotHost", "Поле «%1»: это не IP-адрес и не имя сервера.",
                               "The field \"%1\" holds neither an IP address nor a server name."};
const AddedText kCharBlank{"CharBlank", "пробел", "a blank"};
// A fill-in for %2, naming the line end as an example of a control character.
const AddedText kCharControl{"CharControl", "управляющий символ (например, перевод строки)",
                             "a control character (a line end, say)"};
// A fill-in for %2 whose own %1 takes the refused character, so "$" reads as the character "$".
const AddedText kCharSign{"CharSign", "знак «%1»", "the character \"%1\""};
// A warning rather than a refusal: non-Latin letters often mean the wrong keyboard layout.
const AddedText kPasswordNonLatin{
    "PasswordNonLatin",
    "В пароле есть нелатинские буквы. Проверьте раскладку клавиатуры: пароль провайдера "
    "обычно латинский.",
    "The password holds non-Latin letters. Check the keyboard layout: a provider's password is "
    "usually Latin."};
const AddedText kLoginPasswordNoPassword{"LoginPasswordNoPassword",
                                         "Введите пароль, который дал провайдер.",
                                         "Enter the password your provider gave you."};

// Shown when the two password fields agree, as a positive confirmation.
const AddedText kPasswordsMatch{"PasswordsMatch", "Пароли совпадают", "The passwords match"};
const AddedText kFileListFolder{"FileListFolder", "Папка", "Folder"};
const AddedText kFileListFile{"FileListFile", "Файл", "File"};
// The %1 marker takes a file type, as in "ZIP file".
const AddedText kFileListFileOf{"FileListFileOf", "Файл %1", "%1 file"};

// The first of seven gateway WAN states. The four texts headed "What to do" further down give the
// advice that follows them.
const AddedText kGatewayWanIdle{"VOG_WAN_IDLE", "Шлюз ещё не начал подключаться к провайдеру.",
                                "The gateway has not begun to connect to the provider yet."};
const AddedText kGatewayWanNoServer{
    "VOG_WAN_NO_SERVER",
    "Шлюз не нашёл сервер провайдера: на его запрос подключения никто не ответил.",
    "The gateway found no server of the provider: nobody answered its request to connect."};
const AddedText kGatewayWanLoginRefused{"VOG_WAN_LOGIN_REFUSED",
                                        "Провайдер не принял имя пользователя или пароль.",
                                        "The provider did not accept the user name or password."};
const AddedText kGatewayWanNoAnswer{
    "VOG_WAN_NO_ANSWER", "Сервер провайдера не отвечает на запрос подключения.",
    "The provider's server does not answer the request to connect."};
const AddedText kGatewayWanConnecting{"VOG_WAN_CONNECTING", "Шлюз ещё подключается к провайдеру.",
                                      "The gateway is still connecting to the provider."};
// For an address from the provider inside the gateway's own home network. kGatewayWanAdviceAddress
// is the advice worded for this case.
const AddedText kGatewayWanSameSubnet{
    "VOG_WAN_SAME_SUBNET",
    "Провайдер выдал шлюзу адрес из домашней сети шлюза: с таким адресом шлюз не выходит в "
    "Интернет.",
    "The provider gave the gateway an address inside the gateway's home network: with it the "
    "gateway does not reach the Internet."};
// Covers any state the wizard has no text for.
const AddedText kGatewayWanUnknown{"VOG_WAN_UNKNOWN", "Мастер не знает такого состояния шлюза.",
                                   "The wizard does not know this state of the gateway."};
// Advice for a connection still on its way: press Next, and the check will wait for the
// connection.
const AddedText kGatewayWanAdviceWait{
    "VOG_WAN_ADVICE_WAIT",
    "Что делать: нажмите «Далее», чтобы проверить подключение: проверка подождёт подключения и "
    "покажет, где оно прерывается.",
    "What to do: press \"Next\" to check the connection: the check waits for it and shows where "
    "it breaks."};
// Advice for a refused login: go back and check the name and password, including the keyboard
// layout and the letter case.
const AddedText kGatewayWanAdviceLogin{
    "VOG_WAN_ADVICE_LOGIN",
    "Что делать: нажмите «Назад» и проверьте имя пользователя и пароль по договору (раскладку "
    "клавиатуры и регистр букв). Если они верны, нажмите «Далее»: проверка подождёт "
    "подключения.",
    "What to do: press \"Back\" and check the user name and password against the contract (the "
    "keyboard layout and the letter case). If they are right, press \"Next\": the check waits "
    "for the connection."};
// Advice for a provider that does not answer: check the cable in the WAN port, then check again or
// call the provider's support.
const AddedText kGatewayWanAdviceProvider{
    "VOG_WAN_ADVICE_PROVIDER",
    "Что делать: проверьте, что кабель провайдера вставлен в порт WAN шлюза, и нажмите «Далее», "
    "чтобы проверить подключение ещё раз. Если провайдер так и не ответит, позвоните в его "
    "службу поддержки.",
    "What to do: check that the provider's cable is plugged into the gateway's WAN port and press "
    "\"Next\" to check the connection again. If the provider still does not answer, call its "
    "support line."};
const AddedText kGatewayWanAdviceAddress{
    "VOG_WAN_ADVICE_ADDRESS",
    "Что делать: нажмите «Далее», чтобы проверить подключение ещё раз. Если Интернет не "
    "заработает, попросите провайдера выдать шлюзу адрес из другой сети.",
    "What to do: press \"Next\" to check the connection again. If the Internet does not work, "
    "ask the provider to give the gateway an address in another network."};
// The %1 marker takes a route's network and %2 its gateway.
const AddedText kDeviceRouteVia{"DEVICE_ROUTE_VIA", "%1 через %2", "%1 via %2"};
// The %1 marker takes a route list row, in quotes, that the wizard cannot read.
const AddedText kDeviceRouteUnread{"DEVICE_ROUTE_UNREAD",
                                   "«%1» (строка списка маршрутов, которую мастер не может "
                                   "прочитать)",
                                   "\"%1\" (a row of the route list the wizard cannot read)"};
// The variant of kWanAddressIncomplete without a gateway.
const AddedText kWanAddressMaskIncomplete{"WanAddressMaskIncomplete",
                                          "Введите IP-адрес и маску подсети.",
                                          "Type the IP address and the subnet mask."};
const AddedText kPcAddressNotHost{"PcAddressNotHost",
                                  "Этот IP-адрес не может быть адресом компьютера.",
                                  "This IP address cannot be a computer's."};
// The %1 marker takes the name of the empty field.
const AddedText kAccountValueMissing{"AccountValueMissing", "Заполните поле «%1».",
                                     "Fill in «%1»."};
// The identifier reads IpNumberRange, not the C++ name. The %1 marker takes the value, %2 the
// lowest allowed and %3 the highest. Filled with 300, 0 and 255, the English reads "300 is not
// valid here. Type a number from 0 to 255."
const AddedText kAddressNumberRange{
    "IpNumberRange", "%1 - неверное значение. Укажите число в диапазоне от %2 до %3.",
    "%1 is not valid here. Type a number from %2 to %3."};
// The %1 marker takes the position of the empty number in the address, from 1 to 4. For example,
// "Number 3 of the address is empty".
const AddedText kAddressNumberEmpty{"IpNumberEmpty",
                                    "Не заполнено %1-е число адреса: укажите все четыре числа.",
                                    "Number %1 of the address is empty: type all four numbers."};
const AddedText kWanDnsNotAddress{"WanDnsNotAddress", "Адрес DNS-сервера задан неправильно.",
                                  "A DNS server's address is not valid."};
const AddedText kWanAddressInLan{"WanAddressInLan",
                                 "Этот адрес — из домашней сети устройства (%1).",
                                 "This address is in the device's home network (%1)."};
// The %1 marker takes the character refused in an adapter key, which the text says holds only A to
// Z.
const AddedText kDakLettersOnly{
    "laHQL_PW2_DAK_LETTERS",
    "Ключ адаптера состоит только из латинских букв (A–Z), символа «%1» в нём быть не может.",
    "A DAK code holds Latin letters (A–Z) only, never «%1»."};

// Returns a read-only view of the table below. Its size is the number of addresses listed, and
// entry order is the order they are written in.
std::span<const AddedText* const> All() {
  // A function-local static, built once on the first call and kept for the program's life, so the
  // span handed out stays valid. It stores addresses, not copies, so reading through it always
  // sees the texts themselves. A text defined above reaches All only when its address is also
  // written into this list, and texts from the desktopproxy namespace are listed alongside this
  // file's own.
  static const AddedText* const all[] = {// clang-format off
      &kDeviceRouteVia, &kDeviceRouteUnread,
      &kShowPassword,    &kLoginPasswordBadChar, &kDiagArchiveNote, &kDiagArchiveNoteNoWifi,
      &kDiagPathMissing, &kDiagPathNotFolder,    &kDiagPathNotWritable,
      &kWlanWepWarning,  &kModemPasswordBadChar, &kLoginPasswordNoLogin,
      &kDiagPathEmpty,   &kDiagFileNameNone,     &kWlanFileNone, &kTitleVersion,
      &kTitleSetup,
      &kWlanNoNetworks,  &kWlanKeyRefusedWpa,    &kWlanKeyRefusedWep, &kVpnServerRefused,
      &kWlanKeyCharacters, &kWlanKeyCharactersBlank, &kWlanKeyWepHex, &kWlanKeyLengthsOr,
      &kMacHexDigitsOnly, &kMacGroupAddress, &kMacZeroAddress, &kRefusedSetupLines,
      &kRouteRepeated, &kRouteNotNetwork, &kRouteBadMask, &kRouteRefused,
      &kWanMaskWrong, &kWanDmzOn, &kWanDmzLeft, &kWanDmzNotWritten,
      &kWanRoutesNone, &kWanFixedWritten, &kWanRoutesRemovedList, &kWanRoutesNoneWritten,
      &kWanRoutesRemoved, &kWanNatOn, &kWanNatLeft, &kIptvPortsSet, &kIptvPortsNone,
      &kWanValueUnconfirmed,
      &kPcRoutesNote, &kPcRouteProfile, &kPcRouteNetworkd, &kPcRouteUntilRestart, &kPcRouteUsers,
      &kPcRouteNotAdded, &kAdvicePasswordAndWifi, &kAdvicePassword,
      &kUnchangedPasswordAndWifi, &kUnchangedPassword, &kRestartedForPassword,
      &desktopproxy::kDirectConnectionOn, &desktopproxy::kDirectConnectionOff,
      &desktopproxy::kDirectConnectionNone, &desktopproxy::kDirectConnectionGnomeKept,
      &desktopproxy::kDirectConnectionKdeKept,
      &kReportSaveTitle, &kReportNotWritten, &kReportLogNotCopied,
      &kMacFormCaption, &kMacFormNote, &kWlanFileNoFolder, &kWlanFileNotWritten,
      &kStopButton, &kStopBack, &kStopQuestion, &kStopYes, &kStopNo, &kStopWaiting,
      &kStoppedUnchanged, &kStoppedPartWritten,
      &kFirmwareStopQuestion, &kStoppedFirmwareTaken, &kStoppedFirmwareUnconfirmed,
      &kStoppedFirmwareRefused, &kStoppedResetFirmwareTaken, &kStoppedResetFirmwareRefused,
      &kStoppedResetFirmwareUnconfirmed, &kStoppedGatewayFirmwareTaken,
      &kStoppedFirmwareNotSent, &kStoppedGatewayFirmwareRefused, &kFirmwareNotSent,
      &kFirmwareFilesNotTaken, &kFirmwareResetForUpdate, &kFirmwareNotResetForUpdate,
      &kFirmwareUnconfirmed,
      &kFirmwareUpdatedFromTo,
      &kStopMenu, &kRestartStopQuestion, &kStopWaitingFirmware, &kStopWaitingRestart,
      &kStoppedLead, &kChainDeviceReset, &kChainRouterReset, &kChainGatewayReset,
      &kChainAdapterReset, &kChainDevicePassword, &kChainRouterPassword, &kChainGatewayPassword,
      &kChainAdapterPassword, &kChainGatewayRouterMode, &kChainGatewayBridgeMode,
      &kChainSettingsWritten, &kChainSettingsPart, &kChainSettingsNone, &kChainInternetWritten,
      &kChainInternetChecked, &kChainInternetPart, &kChainInternetNone, &kChainSipWritten,
      &kChainSipChecked, &kChainSipPart, &kChainSipNone, &kChainUplinkWritten,
      &kChainUplinkChecked, &kChainUplinkPart, &kChainUplinkNone, &kChainInternetFailed,
      &kChainSipFailed, &kChainUplinkFailed, &kChainLanMoved,
      &kChainPasswordChanged, &kChainPasswordRestarted, &kChainNodeOnDemand,
      &kChainRoutesRemoved, &kChainSoFar, &kChainDeviceRestarted, &kChainGatewayBridgeModeAt, &kChainGatewayRouterModeAt,
      &kChainEthernetRouterMode, &kChainWirelessBridgeAt, &kChainWifiRoleAt,
      &kChainRadioOnForSurvey, &kChainPowerlineOn, &kChainPowerlineOff,
      &kChainPowerlineRestarted, &kChainPowerlinePassword,
      &kSipProviderCaption, &kSipWebCaption, &kSipEmailCaption, &kSipPhoneCaption, &kSipHelpDesk,
      &kSipRegDataLink, &kSipRegDataNote, &kSipProvidersUnread, &kSipNumberCaption,
      &kSipLoginCaption, &kSipPasswordCaption, &kSipAccountNote, &kSipLogin2Caption,
      &kSipPassword2Caption, &kSipAccount2Note, &kSipDomainCaption,
      &kDialCodesUnreadable, &kAccessCodesNote, &kFaxNote1, &kFaxNote2, &kFaxBox,
      &kCodecG729, &kCodecG729Note, &kCodecG711, &kCodecG711Note,
      &kGatewayBridge, &kGatewayBridgeNote, &kGatewayRouter, &kGatewayRouterNote,
      &kGatewayNowBridge, &kGatewayNowRouter, &kGatewayLeftBridge,
      &kNoFreeSubnet, &kGatewayWanReported, &kGatewayWanNotReported, &kGatewayLanMoved,
      &kSipRegReported, &kSipRegNotReported,
      &kWebNotOpened,
      &kHpavProtected, &kHpavUnprotected, &kHpavUnprotectedNote, &kHpavNoneFound,
      &kHpavNoneFoundNote, &kHpavFound, &kHpavMacColumn, &kHpavByWizard, &kHpavByButtons,
      &kAccountCharRefused, &kServerNotHost, &kCharBlank, &kCharControl, &kCharSign, &kPasswordNonLatin,
      &kLoginPasswordNoPassword, &kPasswordsMatch, &kFileListFolder, &kFileListFile,
      &kFileListFileOf, &kDevicePasswordLatinOnly, &kWanAddressIncomplete,
      &kWanAddressNotHost, &kWanGateOutside,
      &kGatewayWanIdle, &kGatewayWanNoServer, &kGatewayWanLoginRefused, &kGatewayWanNoAnswer,
      &kGatewayWanConnecting, &kGatewayWanSameSubnet, &kGatewayWanUnknown,
      &kGatewayWanAdviceWait, &kGatewayWanAdviceLogin, &kGatewayWanAdviceProvider,
      &kGatewayWanAdviceAddress,
      &kWanAddressMaskIncomplete, &kPcAddressNotHost, &kAccountValueMissing,
      &kAddressNumberRange, &kAddressNumberEmpty, &kWanDnsNotAddress, &kWanAddressInLan,
      &kDakLettersOnly};
  // clang-format on
  return all;
}

}  // namespace addedtexts

// Upper-cases the language name before the comparison, so "english", "English" and "ENGLISH" all
// choose the English wording. Any other name, such as "Russian" or "en", chooses the Russian one.
// The chosen string is decoded as UTF-8 into the QString returned.
QString BuiltInText(const AddedText& text, const std::string& language) {
  return QString::fromUtf8(QString::fromStdString(language).toUpper() == "ENGLISH" ? text.english
                                                                                   : text.russian);
}

// Reads CurrentLanguage at each call, so a change of language takes effect on the next text asked
// for.
QString BuiltInText(const AddedText& text) { return BuiltInText(text, CurrentLanguage); }
