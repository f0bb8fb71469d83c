#pragma once
// One transition of a step (a button, menu item, radio button or a named
// outcome of an action) and the list of them, in scenario order.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TransKind : uint8_t {
  kTransNone = 0,
  kTransButton = 1,
  kTransMenuItem = 2,
  kTransRadioButton = 4,
};

struct TTransList {
  int32_t Id = 0;
  int32_t NumPP = 0;
  uint8_t TransType = kTransButton;
  std::string NameTrans;  // outcome or button name, compared case-sensitively
  int32_t TargetId = 0;
  QString Caption;  // current language
  QString Note;
};

struct TTrans {
  std::vector<TTransList> Items;

  // The target of the first transition of that name; 0 when there is none.
  int32_t Target(std::string_view name) const {
    for (const TTransList& t : Items)
      if (t.NameTrans == name) return t.TargetId;
    return 0;
  }
};
