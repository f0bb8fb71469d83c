/*
 * Serves the dial-code and routing pages with small decisions over the wizard state and the
 * dial-code list. A start place comes from a location or a picked country through the capital
 * table, and otherwise from location 203's place. Typed access and city codes are cleaned by
 * CheckTypedCode, and CheckAccessCodes and the note functions turn its results into page texts.
 * The plan's long-distance rules give prefixes through PlanAccessPrefixes, which RouteNote writes
 * into a note together with the chosen variant. Lists follow Russian collation, and the variant
 * box writes its choice into the plan as "_" plus the shown text.
 */
#include "Ordana/steps/dialplan/DialPages.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/DialExpansion.h"
#include "Ordana/steps/dialplan/TTelecomList.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/shared/LocationCountry.h"

namespace dialpages {

// CreateDialPlanStores makes the plan; a page that reaches it before then gets std::logic_error
// rather than a null dereference.
TVOGSIP& PlanOf(TSetup& state) {
  if (!state.VoipSip) throw std::logic_error("the dial plan (VoipSip) is not made");
  return *state.VoipSip;
}

// The table is searched in order and the first entry whose text appears in the reply wins: a reply
// holding "spVoicePSTN->dialingType = 1" gives 2, the plan's tone.
uint8_t DialTypeOfReply(std::string_view reply, uint8_t current) {
  // The console numbers them 0 auto, 1 tone, 2 pulse; the plan 0 auto, 1 pulse, 2 tone.
  static constexpr std::pair<std::string_view, uint8_t> kTypes[] = {
      {"spVoicePSTN->dialingType = 0", 0},
      {"spVoicePSTN->dialingType = 1", 2},
      {"spVoicePSTN->dialingType = 2", 1}};
  for (const auto& [text, type] : kTypes)
    if (reply.find(text) != std::string_view::npos) return type;
  return current;
}

namespace {

// A country's default place: its capital's area and city, as the dial-code database names them.
const Place kCapitals[] = {
    {"Беларусь", "Минская", "Минск"},
    {"Казахстан", "Населенные пункты республиканского подчинения", "Астана"},
    {"Россия", "Москва и населенные пункты с московскими номерами", "Москва (495)"},
    {"Украина", "Київ", "Київ"},
};

// A linear search by exact country name; a country outside the table gives null, which each caller
// turns into its own fallback.
const Place* CapitalOf(const QString& country) {
  for (const Place& place : kCapitals)
    if (place.country == country) return &place;
  return nullptr;
}

}  // namespace

Place PlaceOfLocation(int geoId) {
  const Place* capital = CapitalOf(locationcountry::CountryOfLocation(geoId));
  // There is no fallback to another country here: an uncovered location gives "---" in all three
  // fields.
  return capital ? *capital : Place{"---", "---", "---"};
}

bool ReadDialCodes(std::unique_ptr<TTelecomList>& list, const StepServices& services) {
  // list is replaced before reading, so after a failure it holds the new, unread list rather than
  // the earlier one.
  list = std::make_unique<TTelecomList>(DialCodesFileOf(*services.setup));
  list->LoadCountries();
  // An empty LastError after LoadCountries counts as success; the user sees the file name and the
  // error only when a message service is set.
  if (list->LastError().empty()) return true;
  if (services.messages)
    services.messages->Show(QString(), services.addedText(addedtexts::kDialCodesUnreadable)
                                           .arg(QString::fromStdString(list->FileName()),
                                                QString::fromStdString(list->LastError())));
  return false;
}

int UserLocation(const StepServices& services) {
  // A positive GeoNation in the state wins; with no such value and no registry the location is 0.
  if (services.setup && services.setup->GeoNation > 0) return services.setup->GeoNation;
  return services.registry ? GetGeoNation(*services.registry) : 0;
}

Place PresetPlace(int geoId) {
  const Place* capital = CapitalOf(locationcountry::CountryOfLocation(geoId));
  // An uncovered location falls back to location 203 through PlaceOfLocation, which gives "---" if
  // that location is uncovered too.
  return capital ? *capital : PlaceOfLocation(203);
}

Place PlaceOfCountry(const QString& country) {
  const Place* capital = CapitalOf(country);
  // This is the same fallback as PresetPlace, but from a country name, so a picked country outside
  // the table also lands on location 203's place.
  return capital ? *capital : PlaceOfLocation(203);
}

std::vector<qsizetype> SortedOrder(const QStringList& names) {
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  // The names themselves never move: indexes 0..n-1 are stable-sorted by the collator, so equal
  // names keep their input order; for {"б","а"} the result is {1,0}.
  std::vector<qsizetype> order(static_cast<std::size_t>(names.size()));
  std::iota(order.begin(), order.end(), qsizetype{0});
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    return collator.compare(names[a], names[b]) < 0;
  });
  return order;
}

void SortNames(QStringList& names) {
  QStringList sorted;
  for (const qsizetype i : SortedOrder(names)) sorted << names[i];
  names = sorted;
}

std::string VariantOf(const std::string& plan) {
  // The cut is at the first underscore only: "X_Y_Z" gives "Y_Z", and a name ending in "_" gives
  // an empty variant.
  const std::size_t cut = plan.find('_');
  return cut == std::string::npos ? plan : plan.substr(cut + 1);
}

void ListPlanVariants(QComboBox& box, QLabel* caption, const std::vector<std::string>& plans,
                      TVOGSIP& plan) {
  // The box is cleared first so no entry of a previous country stays, even when the box ends up
  // hidden.
  box.clear();
  const bool shown = plans.size() >= 2;
  box.setVisible(shown);
  if (caption) caption->setVisible(shown);
  if (!shown) {
    // With one plan or none there is nothing to choose, so a variant left from a previous country
    // must not reach the plan.
    plan.PlanVariant.clear();
    return;
  }
  QStringList names;
  for (const std::string& name : plans) names << QString::fromStdString(VariantOf(name));
  SortNames(names);
  box.addItems(names);
  // Index 1 is the second name in collation order; it exists because at least two names were
  // added.
  box.setCurrentIndex(1);
  // Writes the preselected variant into the plan at once, so the plan holds it even if the user
  // never touches the box.
  TakePlanVariant(box, plan);
}

void TakePlanVariant(const QComboBox& box, TVOGSIP& plan) {
  // An empty box (index -1) leaves the plan's variant unchanged; otherwise "_" goes back in front,
  // the form VariantOf cuts off.
  if (box.currentIndex() >= 0) plan.PlanVariant = "_" + box.currentText().toStdString();
}

TypedCode CheckTypedCode(std::string_view typed) {
  TypedCode checked{std::string(typed), 0};
  // Only blanks and dashes are removed: "8-10" becomes "810", and " - " becomes empty, which gives
  // result 1.
  std::erase(checked.code, ' ');
  std::erase(checked.code, '-');
  int32_t value = 0;
  if (checked.code.empty())
    checked.result = 1;
  else if (!dialplan::ParseDigits(checked.code, value))
    checked.result = 2;
  return checked;
}

bool CityCodeTooLong(const QString& country, const QString& typed) {
  QString digits = typed;
  // Only blanks are removed, so dashes count: "495 12" is five digits, too long for Belarus but
  // not for Russia.
  digits.remove(QLatin1Char(' '));
  const bool longCodes =
      country == QStringLiteral("Россия") || country == QStringLiteral("Казахстан");
  return digits.size() > (longCodes ? 5 : 4);
}

int32_t CheckAccessCodes(std::string& longDistance, std::string& international) {
  const TypedCode longCode = CheckTypedCode(longDistance);
  const TypedCode worldCode = CheckTypedCode(international);
  // Both fields get their cleaned text back even when a check fails. The long-distance fault is
  // reported first, and the international result is shifted by 2, so "8" with "" gives 3.
  longDistance = longCode.code;
  international = worldCode.code;
  if (longCode.result != 0) return longCode.result;  // 1 empty, 2 wrong
  if (worldCode.result != 0) return worldCode.result + 2;
  return 0;
}

QString AccessCodeNote(int32_t check) {
  // The texts follow CheckAccessCodes' numbering 1 to 4; 0 or any other value gives an empty note.
  switch (check) {
    case 1:
      return QStringLiteral("Код выхода на межгород не задан!");
    case 2:
      return QStringLiteral("Код выхода на межгород задан неверно!");
    case 3:
      return QStringLiteral("Международный код не задан!");
    case 4:
      return QStringLiteral("Международный код задан неверно!");
    default:
      return {};
  }
}

QString CityCodeNote(int32_t check) {
  // The texts follow CheckTypedCode's results; 0 or any other value gives an empty note.
  switch (check) {
    case 1:
      return QStringLiteral("Телефонный код не задан!");
    case 2:
      return QStringLiteral("Телефонный код задан неверно!");
    default:
      return {};
  }
}

AccessPrefixes PlanAccessPrefixes(const std::vector<TRuleRec>& rules) {
  AccessPrefixes prefixes;
  for (const TRuleRec& rule : rules) {
    if (rule.Rtype != kRuleLong) continue;
    std::string digits;
    // Digits are collected up to the first character that is neither a digit nor an angle bracket:
    // "<8>10x." gives "810", which fills international because it holds "."; "8xxxxxxxxxx" gives
    // "8" for long distance.
    for (const char c : rule.Rule) {
      if (c == '<' || c == '>') continue;
      if (c < '0' || c > '9') break;
      digits += c;
    }
    if (digits.empty()) continue;
    std::string& prefix =
        rule.Rule.find('.') != std::string::npos ? prefixes.international : prefixes.longDistance;
    // A later rule never overwrites a prefix already found, so rule order decides.
    if (prefix.empty()) prefix = digits;
  }
  return prefixes;
}

QString RouteNote(QString text, const std::string& planVariant, const AccessPrefixes& prefixes) {
  const std::string variant = VariantOf(planVariant);
  const bool variantIsPrefix =
      !variant.empty() &&
      std::all_of(variant.begin(), variant.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::string longDistance = prefixes.longDistance;
  std::string international = prefixes.international;
  // A digit-only variant such as "0" becomes the long-distance prefix, while one like
  // "Сокращённый" never does and "8" stands. International then appends "10" to "8" and "0" to
  // anything else, so variant "0" gives "00".
  if (longDistance.empty()) longDistance = variantIsPrefix ? variant : "8";
  if (international.empty()) international = longDistance + (longDistance == "8" ? "10" : "0");
  // The part the two share is dialled first, then the rest after a tone: "8-10", "0-0".
  std::size_t shared = 0;
  // Counts the shared leading characters but always leaves at least one international character
  // after the cut: "8" with "810" gives "8-10", and "0" with "00" gives "0-0". With nothing shared
  // there is no dash.
  while (shared < longDistance.size() && shared + 1 < international.size() &&
         international[shared] == longDistance[shared])
    ++shared;
  if (shared > 0) international.insert(shared, "-");
  // Only the first occurrence of each placeholder is replaced; a text without it comes back
  // unchanged.
  const auto replaceFirst = [&text](const QString& placeholder, const std::string& value) {
    if (const qsizetype at = text.indexOf(placeholder); at >= 0)
      text.replace(at, placeholder.size(), QString::fromStdString(value));
  };
  replaceFirst(QStringLiteral("[D1]"), longDistance);
  replaceFirst(QStringLiteral("[D2]"), international);
  return text;
}

QString CityTitleLine(const TCityRec& city) {
  QString name = QString::fromStdString(city.Name);
  // The name is cut at its first "(" and trailing blanks are dropped: "Москва (495)" becomes
  // "Москва".
  if (const qsizetype bracket = name.indexOf(QLatin1Char('(')); bracket >= 0) {
    name.truncate(bracket);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  }
  // For code "495" with further code "499" this gives "\n(Москва, телефонный код: 495, 499)"; the
  // leading newline makes it the title's second line.
  QString line =
      "\n(" + name + QStringLiteral(", телефонный код: ") + QString::fromStdString(city.CityCode);
  for (const std::string& code : city.Codes) line += ", " + QString::fromStdString(code);
  return line + ")";
}

}  // namespace dialpages
