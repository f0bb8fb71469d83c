#pragma once
// The Internet result page's advice on the device password and, for a model with Wi-Fi, its
// Wi-Fi network (defined with the other added texts, AddedTexts.cpp).

#include "Ordana/engine/AddedTexts.h"

namespace addedtexts {

extern const AddedText kAdvicePasswordAndWifi;
extern const AddedText kAdvicePassword;

}  // namespace addedtexts
