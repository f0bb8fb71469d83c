/*
 * Checks account values before they reach a console line: trimming, the server rule, the host name
 * and address rule, the word rule and the missing-value rule. The Check* functions throw
 * CommandValueError for the set-ups, while the *Note functions turn the same findings into a
 * page's note. Note converts a byte index from a rule into a character of the QString and names it
 * through CharacterName. Both sides use the same break functions, so a page refuses what the
 * set-up refuses.
 */
#include "Ordana/steps/shared/AccountRules.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/StepServices.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

namespace accountrules {

namespace {

// The host name length limit, shared by ServerBreak and IsHostName.
constexpr std::size_t kHostNameMax = 253;

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// The caption's language text as a field name: the colon a caption may end with dropped.
QString FieldName(const StepServices& services, const QString& captionKey) {
  // For example "Login :" gives "Login".
  QString name = services.languageText(captionKey).trimmed();
  while (name.endsWith(':')) name.chop(1);
  return name.trimmed();
}

// The name of the character that starts character: a blank, a control character or the sign.
QString CharacterName(const StepServices& services, const QString& character) {
  const QChar c = character.at(0);
  // A blank is tested first, so only other space characters, such as a tab, are named as control
  // characters.
  if (c == ' ') return services.addedText(addedtexts::kCharBlank);
  if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
      c.isSpace())
    return services.addedText(addedtexts::kCharControl);
  return services.addedText(addedtexts::kCharSign).arg(character);
}

QString Note(const StepServices& services, const QString& field, const QString& value,
             std::optional<std::size_t> at) {
  if (!at) return {};
  // The index is a byte of the UTF-8 text; the character is the one that byte starts or is in.
  // The index is of a byte of the UTF-8 text, always the first of its character.
  const QString before = QString::fromUtf8(value.toUtf8().left(static_cast<qsizetype>(*at)));
  // The clamp keeps the index inside value; an empty value gives -1 and no note.
  const qsizetype index = std::min(before.size(), value.size() - 1);
  if (index < 0) return {};
  // A high surrogate takes its pair, so a character outside the BMP is named whole.
  const QString character = value.mid(index, value.at(index).isHighSurrogate() ? 2 : 1);
  return services.addedText(addedtexts::kAccountCharRefused)
      .arg(field, CharacterName(services, character));
}

}  // namespace

// Only blank, tab, CR and LF are dropped: "  user\r\n" gives "user".
std::string Trimmed(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::optional<std::size_t> ServerBreak(std::string_view server) {
  if (server.empty()) return std::nullopt;
  // A leading "-" is reported at 0 before any character check.
  if (server.front() == '-') return 0;
  for (std::size_t i = 0; i < server.size(); ++i)
    if (!IsHostCharacter(server[i])) return i;
  // Bad characters are reported first; only then does length count. A 260-character name of good
  // characters breaks at 253, the first one past the limit.
  if (server.size() > kHostNameMax) return kHostNameMax;
  return std::nullopt;
}

bool ServerFits(std::string_view server) { return !ServerBreak(server).has_value(); }

bool IsHostName(std::string_view text) {
  if (text.empty() || text.size() > kHostNameMax) return false;
  if (text.find_first_not_of("0123456789.") == std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view label =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label catches a leading, trailing or doubled dot: "a..b" fails here.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (const char c : label)
      if (!IsHostCharacter(c) || c == '.') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsHostOrAddress(std::string_view server) {
  if (const auto address = platform::net::Ipv4Address::Parse(server)) {
    const unsigned first = (*address)[0];
    return first != 0 && first != 127 && first < 224;
  }
  return IsHostName(server);
}

bool TunnelServerFits(std::string_view server) {
  return !server.empty() && ServerFits(server) && IsHostOrAddress(server);
}

void CheckTunnelServer(const std::string& server) {
  if (!TunnelServerFits(server))
    throw CommandValueError("the VPN server \"" + server + "\" is no address or host name");
}

std::optional<std::size_t> WordBreak(std::string_view value) {
  return devicetext::WordBreak(value);
}

void CheckWord(const std::string& what, std::string_view value) {
  const std::optional<std::size_t> at = WordBreak(value);
  if (!at) return;
  // The position in the message is one-based: a blank at index 3 is reported at character 4.
  const bool blank = value[*at] == ' ';
  throw CommandValueError("the " + what + " holds " + (blank ? "a blank" : "a control character") +
                          " at character " + std::to_string(*at + 1) +
                          ": its console line cannot carry it");
}

std::optional<std::string> MissingAccountValue(std::string_view login, std::string_view password) {
  // The login is trimmed and the password is not: a password of blanks counts as given here and is
  // then refused as holding a blank.
  if (Trimmed(login).empty()) return "login";
  if (password.empty()) return "password";
  return std::nullopt;
}

void CheckAccountGiven(std::string_view login, std::string_view password) {
  if (const std::optional<std::string> missing = MissingAccountValue(login, password))
    throw CommandValueError("the " + *missing +
                            " is empty: a connection that logs in is written with its account");
}

bool HoldsNonLatinLetter(const QString& text) {
  for (const QChar c : text)
    if (c.isLetter() && c.unicode() >= 0x80) return true;
  return false;
}

QString WordNote(const StepServices& services, const QString& captionKey, const QString& value) {
  // The value goes to the rule as UTF-8 bytes, and Note maps the byte index back to a character.
  return Note(services, FieldName(services, captionKey), value, WordBreak(value.toStdString()));
}

QString ServerNote(const StepServices& services, const QString& captionKey, const QString& value) {
  const std::string text = Trimmed(value.toStdString());
  const QString field = FieldName(services, captionKey);
  const QString note = Note(services, field, QString::fromStdString(text), ServerBreak(text));
  // A trimmed empty server has no note; a server of valid characters that is no host or address
  // gets the not-host note.
  if (!note.isEmpty() || text.empty() || IsHostOrAddress(text)) return note;
  return services.addedText(addedtexts::kServerNotHost).arg(field);
}

QString MissingNote(const StepServices& services, const QString& captionKey) {
  return MissingNoteOf(services, FieldName(services, captionKey));
}

QString MissingNoteOf(const StepServices& services, const QString& field) {
  return services.addedText(addedtexts::kAccountValueMissing).arg(field);
}

QString ControlNote(const StepServices& services, const QString& captionKey, const QString& value) {
  return ControlNoteOf(services, FieldName(services, captionKey), value);
}

QString ControlNoteOf(const StepServices& services, const QString& field, const QString& value) {
  return Note(services, field, value, platform::net::ControlCharacterAt(value.toStdString()));
}

}  // namespace accountrules
