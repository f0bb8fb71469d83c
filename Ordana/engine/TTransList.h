#pragma once
// One transition of a step (a button, menu item, radio button or a named
// outcome of an action) and the list of them, in scenario order.

#include <QString>
#include <cstdint>
#include <string>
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
};
