#pragma once
// The Internet result page's words on the device password and, for a model with Wi-Fi, its
// Wi-Fi network: what the set-up left unchanged and what to do next (defined with the other
// added texts, AddedTexts.cpp).

#include "Ordana/engine/AddedTexts.h"

namespace addedtexts {

extern const AddedText kAdvicePasswordAndWifi;
extern const AddedText kAdvicePassword;
extern const AddedText kUnchangedPasswordAndWifi;
extern const AddedText kUnchangedPassword;

}  // namespace addedtexts
