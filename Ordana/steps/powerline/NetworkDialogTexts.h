#pragma once
// The texts of the powerline network dialog and its key page, each with its built-in Russian and
// English form (looked up quietly by key: a scenario file without them is no error).

#include "Ordana/engine/AddedTexts.h"

namespace networkdialog {

extern const AddedText kModeCaption;
extern const AddedText kNmkCaption;
extern const AddedText kKeysBox;
extern const AddedText kAddButton;
extern const AddedText kDeleteButton;
extern const AddedText kModeSecured;
extern const AddedText kModeOpen;  // %1: the default network password
extern const AddedText kModeOff;
extern const AddedText kAdaptersBox;
extern const AddedText kRefreshButton;
extern const AddedText kDialogNote;
// In place of the note while the typed key is refused: %1 and %2 its shortest and longest
// length, %3 the signs it may hold.
extern const AddedText kNmkAllowed;
// The third generation's secured network while the typed key is the default one (%1).
extern const AddedText kNmkIsDefault;
extern const AddedText kDeleteQuestion;  // %1: the key
extern const AddedText kDeleteFailed;    // the registry could not be written
extern const AddedText kCancelAnswer;
extern const AddedText kOkAnswer;
extern const AddedText kMissingAdapters;  // %1: the default network password
extern const AddedText kCloseAnswer;
extern const AddedText kUnregisteredAdapters;  // %1: the default network password
extern const AddedText kNoAnswer;
extern const AddedText kYesAnswer;
extern const AddedText kKeyCaption;
extern const AddedText kKeyNote;
extern const AddedText kKeyRegistered;
// Asked before the router's powerline part is switched off.
extern const AddedText kSwitchOffQuestion;

// The key page (TPW_ListDAK) back from the check that refused the default network password:
// %1 the password, %2 the caption of the field it is typed in.
extern const AddedText kKeyPageNmkIsDefault;

}  // namespace networkdialog
