/*
 * Holds the built-in texts of the powerline network dialog, its add page and its key page as
 * constant AddedText values, each a lookup key with a Russian and an English form. The
 * placeholders %1 to %3 are filled in where a text is shown, so a changed text must keep the same
 * numbered placeholders in both of its forms.
 */
#include "Ordana/steps/powerline/NetworkDialogTexts.h"

namespace networkdialog {

const AddedText kModeCaption{"laHQL_PW2_MODE", "Режим сети", "Network mode"};
const AddedText kNmkCaption{"laHQL_PW2_NMK", "Пароль сети", "Network key (NMK)"};
const AddedText kKeysBox{"gbHQL_PW2_DAK", "Зарегистрированные устройства (ключи адаптеров)",
                         "Registered devices (DAK codes)"};
const AddedText kAddButton{"sbHQL_PW2_ADD_DAK", "Добавить", "Add"};
const AddedText kDeleteButton{"sbHQL_PW2_DEL_DAK", "Удалить", "Delete"};
// The three mode choices. In the steps, the wizard state's HpavMode is 0 for the secured network,
// 1 for the open one that keeps the default password, and 2 for the switched-off part.
const AddedText kModeSecured{"cbHQL_PW2_MODE_SECURED", "Защищённая сеть (ключ назначаете вы)",
                             "Secured network (you choose the key)"};
// Because %1 is filled with the default password, the choice shows the very key an open network
// keeps using.
const AddedText kModeOpen{"cbHQL_PW2_MODE_OPEN", "Открытая сеть (ключ %1)",
                          "Open network (key %1)"};
const AddedText kModeOff{"cbHQL_PW2_MODE_OFF", "Отключить", "Switch off"};
const AddedText kAdaptersBox{"gbHQL_PW2_MAC", "Обнаруженные устройства (MAC-адреса)",
                             "Devices found (MAC addresses)"};
const AddedText kRefreshButton{"sbHQL_PW2_REFRESH", "Обновить", "Refresh"};
// Shown while the typed values are accepted; kNmkAllowed or kNmkIsDefault takes its place when the
// password is refused.
const AddedText kDialogNote{
    "laHQL_PW2_MES",
    "Зарегистрируйте устройства HomePlug AV, добавив ключи адаптеров, выберите режим сети и "
    "введите пароль сети.",
    "Register your HomePlug AV devices by adding their DAK codes, choose the network mode and "
    "type the network key NMK."};
const AddedText kNmkAllowed{
    "HQL_PW2_NMK_ALLOWED",
    "Пароль сети: от %1 до %2 знаков, латинские буквы, цифры и знаки %3, без пробелов.",
    "A network key holds %1 to %2 characters: Latin letters, digits and the signs %3, no "
    "blanks."};
// Refuses the default password as a secured key, since every device shares it, and points to the
// open-network choice as the other way on.
const AddedText kNmkIsDefault{
    "HQL_PW3_NMK_DEFAULT",
    "Ключ «%1» есть на всех устройствах HomePlug AV и сеть не защищает: введите свой ключ или "
    "выберите открытую сеть.",
    "The key «%1» is on every HomePlug AV device and protects nothing: type a key of your own or "
    "choose the open network."};
// Asked before a registered key leaves the list; when the removal cannot be stored, kDeleteFailed
// follows and the device stays listed.
const AddedText kDeleteQuestion{
    "HQL_PW2_DEL_DAK_ASK", "Удалить устройство с ключом %1 из списка зарегистрированных устройств?",
    "Remove the device with the DAK code %1 from the list of registered devices?"};
const AddedText kDeleteFailed{
    "HQL_PW2_DEL_DAK_FAILED",
    "Не удалось удалить устройство из списка: параметры мастера не записываются. Устройство "
    "осталось в списке.",
    "The device could not be removed from the list: the wizard's settings cannot be written. The "
    "device stays listed."};
const AddedText kCancelAnswer{"HQL_PW2_CANCEL", "Отмена", "Cancel"};
const AddedText kOkAnswer{"HQL_PW2_OK", "OK", "OK"};
// Holds the user back while a registered key has no adapter among the devices found: they either
// bring the adapter up and press Refresh, or delete its key.
const AddedText kMissingAdapters{
    "HQL_PW2_MISSING",
    "Некоторые зарегистрированные устройства не обнаружены. Проверьте правильность подключения "
    "всех Powerline-адаптеров, убедитесь, что их индикаторы %1 горят зеленым светом и нажмите "
    "кнопку \"Обновить\". Если вы больше не используете некоторые из ранее зарегистрированных "
    "устройств, удалите их ключи из списка, чтобы продолжить.",
    "Some registered devices were not found. Check that all powerline adapters are plugged in, "
    "that their %1 lights are green, and press \"Refresh\". If you no longer use some of the "
    "devices registered earlier, delete their DAK codes from the list to go on."};
const AddedText kCloseAnswer{"HQL_PW2_CLOSE", "Закрыть", "Close"};
// Asked before a new network key goes out, because adapters whose key is not registered lose the
// network once the key changes.
const AddedText kUnregisteredAdapters{
    "HQL_PW2_UNREGISTERED",
    "Вы зарегистрировали все свои устройства %1? После смены ключа незарегистрированные "
    "устройства будут недоступны в вашей сети. Продолжить настройку?",
    "Have you registered all your %1 devices? After the key changes, unregistered devices will "
    "be cut off from your network. Go on with the set-up?"};
const AddedText kNoAnswer{"HQL_PW2_NO", "Нет", "No"};
const AddedText kYesAnswer{"HQL_PW2_YES", "Да", "Yes"};
// Caption and note of the add page: the adapter being registered must be on and within reach,
// since its key is sent through the router's powerline part.
const AddedText kKeyCaption{"laHQL_PW2_DAK", "Ключ:", "Key:"};
const AddedText kKeyNote{"laHQL_PW2_DAK_NOTE",
                         "Регистрируемое устройство должно быть включено и находиться в зоне "
                         "действия сети HomePlug AV, построенной на базе роутера.",
                         "The device you register must be switched on and within reach of the "
                         "HomePlug AV network built on the Internet centre."};
// Shown when the typed key is already listed; the key step refuses such a key again on its own,
// comparing both keys in upper case.
const AddedText kKeyRegistered{"laHQL_PW2_DAK_TWICE", "Такой ключ уже есть в списке.",
                               "This DAK code is in the list already."};
// Switching off cuts every adapter, a set-top box among them, so this is asked before the
// switch-off is sent.
const AddedText kSwitchOffQuestion{
    "HQL_PW_OFF_QUESTION",
    "Выключить сеть powerline? Все адаптеры сети, в том числе приставка IP-телевидения через "
    "powerline, потеряют связь с роутером.",
    "Switch the powerline network off? Every adapter of the network, an IPTV set-top box over "
    "powerline among them, loses its link to the router."};

// Unlike kNmkIsDefault, this text offers no open network, only a password of the user's own.
const AddedText kKeyPageNmkIsDefault{
    "PW_NMK_DEFAULT",
    "«%1» — общий пароль всех устройств HomePlug AV, он сеть не защищает: введите в поле «%2» "
    "свой пароль.",
    "«%1» is the password of every HomePlug AV device and protects nothing: type your own in "
    "«%2»."};

}  // namespace networkdialog
