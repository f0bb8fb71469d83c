#pragma once
// The records of the dial-code database and the gateway's dial rules. Texts are UTF-8; the
// records are plain values, so whoever keeps a chosen record keeps its own copy.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TCountryRec {
  std::string Name;
  int32_t CountryCode = 0;
};

struct TAreaRec {
  std::string Name;
};

struct TCityRec {
  std::string Name;
  std::string CityCode;
  std::vector<std::string> Codes;  // the city's further codes, in file order
};

// Where a call goes (Pr_route, Sec_route).
enum DialRoute : uint8_t { kRouteDrop = 0, kRoutePstn = 1, kRouteSip = 2 };

// The kind of a rule (Rtype): the file's words give 0, 1, 2, 5 and 6.
enum DialRuleKind : uint8_t {
  kRuleConst = 0,
  kRuleLocal = 1,
  kRuleLong = 2,
  kRuleOff = 3,           // switched off by the expansion; ignored everywhere after
  kRulePlayer = 4,        // added by the dial-rule player
  kRuleLocalShorter = 5,  // local, kept only while the city code is shorter than the further code
  kRuleLocalNotShorter = 6,  // local, kept only while it is not
};

struct TRuleRec {
  std::string Rule;  // the number pattern; after the expansion, the candidate number
  uint8_t Pr_route = kRouteDrop;
  std::string Pr_subst;  // digits put in front of the number on the primary route
  uint8_t Sec_route = kRouteDrop;
  std::string Sec_subst;
  uint8_t Rtype = kRuleConst;
  std::string AreaName;
  std::string NotAreaName;
  // Filled by the dial-rule player only.
  std::string Pattern;
  std::string PrefixPattern;
  int32_t StripCount = 0;
};

// A list of records with a cursor, as the pages walk them.
template <class Record>
class RecordList {
 public:
  void Reset() { cursor_ = 0; }
  bool AtEnd() const { return cursor_ >= items_.size(); }
  void Next() {
    if (!AtEnd()) ++cursor_;
  }
  // Throws std::out_of_range at the end of the list.
  const Record& Current() const { return items_.at(cursor_); }
  Record& Current() { return items_.at(cursor_); }

  void Clear() {
    items_.clear();
    cursor_ = 0;
  }
  void Add(Record record) { items_.push_back(std::move(record)); }
  std::size_t Count() const { return items_.size(); }
  const std::vector<Record>& Items() const { return items_; }
  std::vector<Record>& Items() { return items_; }

 private:
  std::vector<Record> items_;
  std::size_t cursor_ = 0;
};
